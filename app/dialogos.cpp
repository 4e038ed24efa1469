#include "app/dialogos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
    if (!escolhidas.isEmpty() && !QFileInfo::exists(escolhidas.first())) {
      const QString pasta = QDir::toNativeSeparators(escolhidas.first());
      const auto resposta = QMessageBox::question(
          this, kTitulo, QStringLiteral("A pasta %1 não existe. Deseja criá-la?").arg(pasta));
      if (resposta != QMessageBox::Yes) return;
      if (!QDir().mkpath(escolhidas.first())) {
        QMessageBox::warning(this, kTitulo,
                             QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
        return;
      }
    }
    QFileDialog::accept();
  }
};

}  // namespace

void DialogosPadrao::Mensagem(QWidget* pai, Icone icone, const QString& texto) {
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

}  // namespace app
