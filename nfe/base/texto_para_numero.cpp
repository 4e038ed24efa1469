/*
 * Parses integers by hand, digit by digit, and builds the texts of the conversion errors; the
 * parser reports each failure through ErroInteiroInvalido, which never returns.
 */
#include "nfe/base/texto_para_numero.h"

#include <string>

#include "nfe/base/erros.h"

namespace nfe {

std::int32_t TextoParaInteiro(std::string_view texto) {
  std::size_t i = 0;
  const std::size_t n = texto.size();
  while (i < n && texto[i] == ' ') ++i;
  bool negativo = false;
  if (i < n && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
  // Catches empty text, blanks alone and a lone sign.
  if (i == n) ErroInteiroInvalido(texto);
  // Accumulate the magnitude in 64 bits; more than ten significant digits overflow.
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    const char c = texto[i];
    if (c < '0' || c > '9') ErroInteiroInvalido(texto);
    magnitude = magnitude * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit value from overflowing, however long the text.
    // The limit is 2147483648 because "-2147483648" is valid; the same digits without the minus
    // pass here and fail the check on valor.
    if (magnitude > 2147483648LL) ErroInteiroInvalido(texto);
  }
  const std::int64_t valor = negativo ? -magnitude : magnitude;
  if (valor > 2147483647LL) ErroInteiroInvalido(texto);
  return static_cast<std::int32_t>(valor);
}

void ErroInteiroInvalido(std::string_view texto) {
  throw EConvertError("'" + std::string(texto) + "' is not a valid integer value");
}

void ErroDecimalInvalido(std::string_view texto) {
  throw EConvertError("'" + std::string(texto) + "' is not a valid floating point value");
}

void ErroConversaoValor(std::string_view de, std::string_view para) {
  throw EConvertError("Could not convert variant of type (" + std::string(de) + ") into type (" +
                      std::string(para) + ")");
}

}  // namespace nfe
