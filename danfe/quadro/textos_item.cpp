/*
 * Two stateless functions turn print settings into item text choices.
 */
#include "danfe/quadro/textos_item.h"

namespace danfe {

std::string QuebraLinha(bool quebraLinhaEmDetalhamentoEspecifico) {
  return quebraLinhaEmDetalhamentoEspecifico ? "\r\n" : " - ";
}

double ManterDesPro(bool imprimirDescPorc, double desconto, double valorBruto) {
  if (!imprimirDescPorc) return desconto;
  // A discount of 5 on a gross value of 200 gives 2.5.
  if (desconto > 0 && valorBruto > 0) return desconto * 100 / valorBruto;
  return 0;
}

}  // namespace danfe
