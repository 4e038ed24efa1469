#include "app/validador_maiusculas.h"

namespace app {

QValidator::State ValidadorMaiusculas::validate(QString& entrada, int& posicao) const {
  // Some letters grow when upper-cased (ß becomes SS): the cursor moves by what the
  // text before it became, not by the old count.
  posicao = static_cast<int>(entrada.left(posicao).toUpper().size());
  entrada = entrada.toUpper();
  return Acceptable;
}

}  // namespace app
