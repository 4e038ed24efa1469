// Small text routines shared by reading and printing. Text is UTF-8 throughout;
// where a rule counts characters of human text it counts code points, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nfe/base/tipos_valor.h"

namespace nfe {

// True when the text has no characters; blanks count as content.
inline bool TextoVazio(std::string_view texto) { return texto.empty(); }
inline bool TextoPreenchido(std::string_view texto) { return !texto.empty(); }

// The characters '0' to '9' of the text, in order; everything else dropped.
std::string ApenasDigitos(std::string_view texto);

// Aparar for a text that starts or ends with a blank.
std::string_view ApararBordas(std::string_view texto);
// The text without blanks and control characters (bytes <= 0x20) at either end.
// The result views the argument's storage. Most texts trimmed are fields already
// trimmed: those cost two looks, here.
inline std::string_view Aparar(std::string_view texto) {
  if (texto.empty() || (static_cast<unsigned char>(texto.front()) > 0x20 &&
                        static_cast<unsigned char>(texto.back()) > 0x20)) {
    return texto;
  }
  return ApararBordas(texto);
}

// A decimal number written with "." or "," as the separator, whatever the locale
// (the process locale is never consulted): optional sign, digits with at most one
// separator, optional exponent; blanks and control characters around it ignored.
// Thousands separators are not accepted ("1.234,56" fails). Raises EConvertError
// "'<text>' is not a valid floating point value" otherwise.
double TextoParaDecimal(std::string_view texto);

// padrao when the text is empty or not a number as TextoParaDecimal reads it; never
// raises.
double TextoParaDecimalPadrao(std::string_view texto, double padrao);

// cur(TextoParaDecimalPadrao(texto, 0)): an amount as the model stores it. Amounts
// of up to four decimals and fifteen digits, nearly all of an invoice's, are read
// straight into the scaled integer, which is what the double would round to.
cur TextoParaMoeda(std::string_view texto);

// Number of code points of a UTF-8 text (a byte that starts no sequence counts as
// one character, so malformed text still has a length).
std::size_t ContarCaracteres(std::string_view texto);

// The first n code points of the text (the whole text when it is shorter); never
// cuts a character in half. The result views the argument's storage.
std::string_view PrimeirosCaracteres(std::string_view texto, std::size_t n);

}  // namespace nfe
