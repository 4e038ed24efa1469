/*
 * Runs modal Qt dialogs, so a call returns only after the user has answered. The export question
 * hands over to the folder picker or to a save dialog, depending on the button clicked, and a
 * cancel at either stage comes back as nullopt. The folder picker is a QFileDialog whose accept()
 * is extended to create a missing folder, so a path returned by it has gone through that check.
 * Chosen paths leave here with native separators.
 */
#include "app/dialogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

const QString kTitulo = QStringLiteral("Atenção");

// The folder dialog lets the user type a folder that does not exist yet; confirming
// such a folder asks first and then creates it, instead of refusing it.
class DialogoPasta final : public QFileDialog {
 public:
  DialogoPasta(QWidget* pai, const QString& inicio) : QFileDialog(pai, QString(), inicio) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    // The toolkit's own dialog: a native one would not let us create the folder.
    setOption(QFileDialog::DontUseNativeDialog, true);
  }

  void accept() override {
    const QStringList escolhidas = selectedFiles();
    // A folder that exists goes straight to the base class; only a missing one leads to the
    // question.
    if (!escolhidas.isEmpty() && !QFileInfo::exists(escolhidas.first())) {
      const QString pasta = QDir::toNativeSeparators(escolhidas.first());
      const auto resposta = QMessageBox::question(
          this, kTitulo, QStringLiteral("A pasta %1 não existe. Deseja criá-la?").arg(pasta));
      // Returning without the base accept() keeps the dialog open, so the user can correct the
      // typed name. The failure branch below relies on the same.
      if (resposta != QMessageBox::Yes) return;
      // mkpath also creates missing parents: for a/b/c with only a present, both b and c are made.
      if (!QDir().mkpath(escolhidas.first())) {
        QMessageBox::warning(this, kTitulo,
                             QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
        return;
      }
    }
    // The base class refuses a directory that does not exist, so it has to run after the folder
    // was made.
    QFileDialog::accept();
  }
};

}  // namespace

void DialogosPadrao::Mensagem(QWidget* pai, Icone icone, const QString& texto) {
  // Informacao has no test of its own: it is what remains when neither line below applies.
  QMessageBox::Icon icon = QMessageBox::Information;
  if (icone == Icone::Aviso) icon = QMessageBox::Warning;
  if (icone == Icone::Erro) icon = QMessageBox::Critical;
  QMessageBox caixa(icon, kTitulo, texto, QMessageBox::Ok, pai);
  caixa.exec();
}

void DialogosPadrao::Erro(QWidget* pai, const QString& texto) {
  QMessageBox caixa(QMessageBox::Critical, QCoreApplication::applicationName(), texto,
                    QMessageBox::Ok, pai);
  caixa.exec();
}

std::optional<QString> DialogosPadrao::EscolherPasta(QWidget* pai, const QString& inicio) {
  DialogoPasta dialogo(pai, inicio);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QDir::toNativeSeparators(dialogo.selectedFiles().first());
}

std::optional<DestinoExportacao> DialogosPadrao::EscolherDestinoExportacao(QWidget* pai,
                                                                          const QString& inicio) {
  QMessageBox caixa(QMessageBox::Question, kTitulo,
                    QStringLiteral("Exportar o XML das notas selecionadas para:"),
                    QMessageBox::NoButton, pai);
  // Both buttons carry AcceptRole, so the role cannot tell them apart. The pointers are kept to
  // compare with clickedButton() after exec().
  QPushButton* pasta = caixa.addButton(QStringLiteral("Uma &pasta…"), QMessageBox::AcceptRole);
  QPushButton* zip = caixa.addButton(QStringLiteral("Um arquivo &zip…"), QMessageBox::AcceptRole);
  caixa.addButton(QMessageBox::Cancel);
  caixa.setDefaultButton(pasta);
  caixa.exec();
  if (caixa.clickedButton() == pasta) {
    if (std::optional<QString> escolhida = EscolherPasta(pai, inicio)) {
      return DestinoExportacao{*escolhida, false};
    }
    // Cancelling the folder picker ends the whole export question; the user is not taken back to
    // the first box.
    return std::nullopt;
  }
  // Cancel, Escape and closing the box all end here.
  if (caixa.clickedButton() != zip) return std::nullopt;
  // An existing zip is never replaced (the export says so): the dialog need not ask.
  QString arquivo = QFileDialog::getSaveFileName(
      pai, QStringLiteral("Exportar para o arquivo zip"), inicio,
      QStringLiteral("Arquivo zip (*.zip)"), nullptr, QFileDialog::DontConfirmOverwrite);
  if (arquivo.isEmpty()) return std::nullopt;
  // The suffix is added unless present in any case: "notas" becomes "notas.zip", "notas.ZIP"
  // stays, and "notas.xml" becomes "notas.xml.zip".
  if (!arquivo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".zip");
  return DestinoExportacao{QDir::toNativeSeparators(arquivo), true};
}

void DialogosPadrao::Relatorio(QWidget* pai, const QString& titulo, const QString& texto) {
  QDialog dialogo(pai);
  dialogo.setWindowTitle(titulo);
  // The widgets made with new are children of the dialog on the stack and are deleted with it when
  // this method returns.
  auto* caixaTexto = new QPlainTextEdit(texto, &dialogo);
  caixaTexto->setReadOnly(true);
  caixaTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report's indented lines line up in a fixed-width face.
  caixaTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, &dialogo);
  // Close has the reject role, so its click arrives as rejected(), not accepted().
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialogo);
  layout->addWidget(caixaTexto);
  layout->addWidget(botoes);
  dialogo.resize(760, 420);
  dialogo.exec();
}

}  // namespace app
