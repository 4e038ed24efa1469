/*
 * Keeps the criteria in step with four line edits. Each text change leads to Reler, which reads
 * all four fields again, colours the dates and calls aoMudar_ only when the resulting criteria
 * differ from the stored ones. The edits are owned by the parent widget and held here as plain
 * pointers, while their connections capture this object, so it must stay alive as long as those
 * edits can change.
 */
#include "app/filtros_grade.h"

#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace app {

namespace {

// Compares just the four members that Reler fills. A criterion added to this row must be added
// here too, or a change in it would not reach aoMudar_.
bool MesmosCriterios(const archive::SelecaoNotas& a, const archive::SelecaoNotas& b) {
  return a.emitente == b.emitente && a.destinatario == b.destinatario && a.de == b.de && a.ate == b.ate;
}

}  // namespace

std::optional<QDate> LerDataDigitada(const QString& texto) {
  // The anchors demand a whole date: "5/3/2024" gives day 5, month 3, year 2024, while "05/03/202"
  // gives nothing.
  static const QRegularExpression kData(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
  const QRegularExpressionMatch partes = kData.match(texto.trimmed());
  if (!partes.hasMatch()) return std::nullopt;
  const QDate data(partes.captured(3).toInt(), partes.captured(2).toInt(), partes.captured(1).toInt());
  // The pattern checks only digits and slashes; the calendar is checked here, so "31/02/2024"
  // matches above and is turned down now.
  if (!data.isValid()) return std::nullopt;
  return data;
}

FiltrosGrade::FiltrosGrade(QWidget* pai, std::function<void()> aoMudar) : aoMudar_(std::move(aoMudar)) {
  auto campo = [pai, this](const char* nome, const QString& dica, const QString& ajuda) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setPlaceholderText(dica);
    edit->setToolTip(ajuda);
    edit->setClearButtonEnabled(true);
    // With pai as the context, the connection ends when either the edit or pai is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, pai, [this] { Reler(); });
    return edit;
  };
  emitente_ = campo("edtEmitente", QStringLiteral("Emitente"),
                    QStringLiteral("CNPJ ou CPF do emitente (ou o seu início), ou parte do nome"));
  destinatario_ = campo("edtDestinatario", QStringLiteral("Destinatário"),
                        QStringLiteral("CNPJ, CPF ou id estrangeiro do destinatário (ou o seu "
                                       "início), ou parte do nome"));
  de_ = campo("edtDe", QStringLiteral("De"),
              QStringLiteral("Emitidas a partir deste dia (dd/mm/aaaa)"));
  ate_ = campo("edtAte", QStringLiteral("Até"),
               QStringLiteral("Emitidas até este dia, inclusive (dd/mm/aaaa)"));
  // Only what a date can hold is typed into the date fields.
  for (QLineEdit* data : {de_, ate_}) {
    // Each later part is optional, so every stage of typing is acceptable: "", "05", "05/",
    // "05/03/20". A stricter pattern could block a date before it is complete.
    data->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}(/[0-9]{0,2}(/[0-9]{0,4})?)?")), data));
    data->setMaxLength(10);
  }
}

void FiltrosGrade::Posicionar(int x, int y, int largura, int altura) {
  // Names get the room; a date needs ten digits' width and its clear button.
  const int espaco = 4;
  // The sample is one character longer than a full date, which leaves some slack in any font.
  const int larguraData = de_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 24;
  // The names share what two dates and three gaps leave. With largura 800 and dates 100 wide, each
  // name gets (800 - 200 - 12) / 2 = 294, and the fields start at x, x + 298, x + 596 and x + 700,
  // ending at x + 800. The minimum of 40 takes precedence over largura.
  const int larguraNome = std::max(40, (largura - 2 * larguraData - 3 * espaco) / 2);
  emitente_->setGeometry(x, y, larguraNome, altura);
  destinatario_->setGeometry(x + larguraNome + espaco, y, larguraNome, altura);
  de_->setGeometry(x + 2 * (larguraNome + espaco), y, larguraData, altura);
  ate_->setGeometry(x + 2 * (larguraNome + espaco) + larguraData + espaco, y, larguraData, altura);
}

void FiltrosGrade::OrdemDeTab(QWidget* anterior) const {
  for (QWidget* proximo : {static_cast<QWidget*>(emitente_), static_cast<QWidget*>(destinatario_),
                           static_cast<QWidget*>(de_), static_cast<QWidget*>(ate_)}) {
    // setTabOrder links one pair at a time, so each field becomes the predecessor of the next.
    QWidget::setTabOrder(anterior, proximo);
    anterior = proximo;
  }
}

void FiltrosGrade::Reler() {
  archive::SelecaoNotas novos;
  // Blank text counts as no criterion, and trimming means that a space typed at the end of a name
  // does not count as a change.
  auto texto = [](const QLineEdit* edit) -> std::optional<QString> {
    const QString t = edit->text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
  };
  novos.emitente = texto(emitente_);
  novos.destinatario = texto(destinatario_);
  // A date being typed narrows nothing until it is whole; one that is whole but not a
  // day of the calendar shows in red and narrows nothing either.
  for (auto [edit, data] : {std::pair{de_, &novos.de}, std::pair{ate_, &novos.ate}}) {
    *data = LerDataDigitada(edit->text());
    const bool invalida = edit->text().size() == 10 && !*data;
    QPalette cores = edit->palette();
    // The normal colour comes from the parent, because the edit's own palette may still hold the
    // red of an earlier reading.
    cores.setColor(QPalette::Text, invalida ? Qt::red : edit->parentWidget()->palette().color(QPalette::Text));
    edit->setPalette(cores);
  }
  // Typing "0", "05", "05/" into an empty date field leaves the criteria as they were, so the
  // callback does not run for each key.
  if (MesmosCriterios(novos, criterios_)) return;
  // Stored before the callback, so that aoMudar_ already gets the new values from Criterios().
  criterios_ = std::move(novos);
  if (aoMudar_) aoMudar_();
}

}  // namespace app
