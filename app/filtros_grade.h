// The compact row of filters under the search edit: issuer, recipient (a CNPJ/CPF or
// part of the name) and the emission dates from and to. It narrows whatever the search
// edit shows; empty fields narrow nothing, so the search edit alone works as before.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "archive/selecao_notas.h"

class QLineEdit;
class QWidget;

namespace app {

class FiltrosGrade {
 public:
  // Creates the four edits on `pai`; `aoMudar` runs whenever Criterios() changes (a
  // date counts once it is a whole valid date or empty again).
  FiltrosGrade(QWidget* pai, std::function<void()> aoMudar);

  // Places the row with its top-left at (x, y), `largura` wide, `altura` high.
  void Posicionar(int x, int y, int largura, int altura);

  archive::SelecaoNotas Criterios() const { return criterios_; }

  // Tab goes from `anterior` through the row, left to right.
  void OrdemDeTab(QWidget* anterior) const;

 private:
  void Reler();

  QLineEdit* emitente_;
  QLineEdit* destinatario_;
  QLineEdit* de_;
  QLineEdit* ate_;
  std::function<void()> aoMudar_;
  archive::SelecaoNotas criterios_;
};

// "dd/mm/aaaa" (or with one-digit day and month) as a date; nothing when the text is
// not a whole valid date.
std::optional<QDate> LerDataDigitada(const QString& texto);

}  // namespace app
