/*
 * Picks the label from the character count alone, without checking the number, and leaves its
 * punctuation to MascaraCNPJCPF.
 */
#include "danfe/quadro/documento_impresso.h"

#include "nfe/base/texto.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe {

std::string TrataDocumento(std::string_view documento) {
  if (documento.empty()) return {};
  const char* prefixo = nfe::ContarCaracteres(documento) == 14 ? " CNPJ: " : " CPF: ";
  return prefixo + nfe::MascaraCNPJCPF(documento);
}

}  // namespace danfe
