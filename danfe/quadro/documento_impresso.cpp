/*
 * Labels a masked tax number by its length, with a neutral label for one that cannot be masked.
 */
#include "danfe/quadro/documento_impresso.h"

#include "nfe/base/texto.h"
#include "nfe/formatacao/mascaras.h"

namespace danfe {

std::string TrataDocumento(std::string_view documento) {
  if (documento.empty()) return {};
  const std::string impresso = nfe::MascaraCNPJCPF(documento);
  // Must come before the length test, which calls anything but 14 characters a CPF.
  if (!nfe::DocumentoMascaravel(documento)) return " CNPJ / CPF: " + impresso;
  return (nfe::ContarCaracteres(documento) == 14 ? " CNPJ: " : " CPF: ") + impresso;
}

}  // namespace danfe
