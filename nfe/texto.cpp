/*
 * Keeps a text's ASCII digits; bytes of multi-byte UTF-8 characters never match.
 */
#include "nfe/texto.h"

namespace nfe {

std::string ApenasDigitos(std::string_view texto) {
  std::string digitos;
  digitos.reserve(texto.size());
  for (char c : texto) {
    if (c >= '0' && c <= '9') digitos += c;
  }
  return digitos;
}

}  // namespace nfe
