// The check of a document's XML signatures: each invoice's (XML-DSig enveloped in
// NFe, naming infNFe by its Id) and, in an nfeProc, the authoriser's on protNFe
// (naming infProt). The key is the certificate the signature carries; whether that
// certificate is trusted is the chain's question, answered only against authorities
// the user gives.
#pragma once

#include <stdexcept>
#include <string_view>

#include "assinatura/autoridades.h"
#include "assinatura/resultado.h"

namespace assinatura {

// The text is not XML.
class ErroDocumento : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One result per NFe element of the document, in document order (none for a document
// without one), checking the bytes exactly as given. With autoridades, the chain of
// each valid signature is checked at the signing time the document states (dhEmi,
// dEmi, dhRecbto), or now when it states none. Raises ErroDocumento. Safe to call
// from several threads at once.
ResultadosDocumento VerificarDocumento(std::string_view xml, const Autoridades* autoridades = nullptr);

}  // namespace assinatura
