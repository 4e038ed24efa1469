// What a check of one invoice reads as: a first line with the key and the verdict a
// script can read (queltra-cli verificar prints it; the window shows it per row), and
// indented lines of the certificate behind a valid signature.
#pragma once

#include <string>

#include "assinatura/resultado.h"

namespace assinatura {

// "<key> válida" (or "inválida: <motivo>", "sem assinatura"; a valid one that reads
// otherwise than it was signed says where, on that line: "<key> válida (o texto lido
// difere do assinado: xProd mostra "&#201;" onde a assinatura lê "É")") and, for a valid one,
// the holder, the validity, the CNPJ and the chain, each on an indented line; then
// the same for the protocol, as "<key> protocolo ...", when the document has one.
// Every line ends in "\n".
std::string TextoDaVerificacao(const ResultadoNFe& resultado);

// True when the invoice's or the protocol's signature is invalid.
bool AlgumaInvalida(const ResultadoNFe& resultado);

}  // namespace assinatura
