// Padding and cutting of text to a fixed number of characters, as printed forms need
// (invoice number, series, masked identifiers). Text is UTF-8: widths count code
// points, and no routine ever splits a multi-byte character.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

// The text padded on the left with `preenchimento` up to `largura` characters, or,
// when it already has `largura` characters or more, its first `largura` characters
// (a longer text loses its end). A width of 0 or less gives the empty text. A fill
// value that is not a Unicode scalar value is written as U+FFFD.
std::string PreencherEsquerda(std::string_view texto, int largura, char32_t preenchimento);

// As PreencherEsquerda, padding on the right.
std::string PreencherDireita(std::string_view texto, int largura, char32_t preenchimento);

// The text without its leading "0" characters, keeping at least its last character:
// "000" gives "0", "0012" gives "12", "" gives "".
std::string RemoverZerosEsquerda(std::string_view texto);

}  // namespace nfe
