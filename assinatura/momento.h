// The moment a document says it was signed at, for checking the certificate chain as
// it stood then: an invoice expired long ago was still signed by a valid certificate.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace assinatura {

// "AAAA-MM-DDThh:mm:ss" with an offset ("-03:00") or "Z" (layouts 3.10 and 4.00:
// dhEmi, dhRecbto), or a bare "AAAA-MM-DD" (layout 2.00's dEmi), taken as noon in
// Brasília so that a certificate valid on that day is valid at that moment. Nothing
// for any other text. A time without offset is taken as Brasília's (-03:00).
std::optional<std::chrono::sys_seconds> MomentoDoTexto(std::string_view texto);

}  // namespace assinatura
