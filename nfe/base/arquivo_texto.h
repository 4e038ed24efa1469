// Small file helpers: folder paths as the configuration stores them, and reading a
// stream's bytes into text without any conversion.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace nfe {

// The path trimmed of blanks and control characters, with a "\" appended when it is
// not empty and does not end in one; a blank path gives the empty text.
std::string ComBarraFinal(std::string_view caminho);

// Up to quantidade bytes from the stream's current position, byte for byte; the
// result is shorter when the stream ends first (the stream then has eof and fail set).
std::string LerTextoDoFluxo(std::istream& fluxo, std::size_t quantidade);

}  // namespace nfe
