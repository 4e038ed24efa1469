/*
 * Copies text in one pass, replacing control characters with visible backslash sequences.
 */
#include "nfe/base/escape_controles.h"

namespace nfe {

std::string EscaparControles(std::string_view texto) {
  std::string escapado;
  escapado.reserve(texto.size());
  for (const char c : texto) {
    // Where char is signed, UTF-8 bytes would be negative and fail the test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      escapado += c;
    } else if (c == '\n') {
      escapado += "\\n";
    } else if (c == '\r') {
      escapado += "\\r";
    } else if (c == '\t') {
      escapado += "\\t";
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      escapado += "\\x";
      escapado += kHex[byte >> 4];
      escapado += kHex[byte & 0xf];
    }
  }
  return escapado;
}

}  // namespace nfe
