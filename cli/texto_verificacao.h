// What `verificar` writes for one invoice: a first line with the key and the verdict
// a script can read, and indented lines of the certificate behind a valid signature.
#pragma once

#include <string>

#include "assinatura/resultado.h"

namespace cli {

// "<key> válida" (or "inválida: <motivo>", "sem assinatura") and, for a valid one,
// the holder, the validity, the CNPJ and the chain, each on an indented line; then
// the same for the protocol, as "<key> protocolo ...", when the document has one.
// Every line ends in "\n".
std::string TextoDaVerificacao(const assinatura::ResultadoNFe& resultado);

// True when the invoice's or the protocol's signature is invalid.
bool AlgumaInvalida(const assinatura::ResultadoNFe& resultado);

}  // namespace cli
