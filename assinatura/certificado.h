// Reading the signer's X.509 certificate from the signature: the holder, the validity
// and the CNPJ an ICP-Brasil e-CNPJ certificate carries.
#pragma once

#include <openssl/x509.h>

#include <string>
#include <string_view>

#include "assinatura/recursos.h"
#include "assinatura/resultado.h"

namespace assinatura {

// The OID of the otherName in subjectAltName that holds the holder's CNPJ.
inline constexpr const char* kOidCNPJ = "2.16.76.1.3.3";

// The certificate of an X509Certificate element's base64 text (line breaks and blanks
// allowed); null when the text is no base64 or the bytes are no DER certificate.
Certificado509 CertificadoDoBase64(std::string_view base64);

// The holder's CN, the validity and the CNPJ: the otherName's when present, else the
// one the CN ends with (":<CNPJ>"), else none.
Certificado DadosDoCertificado(X509* certificado);

}  // namespace assinatura
