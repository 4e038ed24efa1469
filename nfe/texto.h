// Small text routines shared by reading and printing. Text is UTF-8 throughout.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

// True when the text has no characters; blanks count as content.
inline bool TextoVazio(std::string_view texto) { return texto.empty(); }
inline bool TextoPreenchido(std::string_view texto) { return !texto.empty(); }

// The characters '0' to '9' of the text, in order; everything else dropped.
std::string ApenasDigitos(std::string_view texto);

}  // namespace nfe
