// Searching XML text for a tag. A tag starts with "<", which comes every twenty bytes
// or so, so a search that looks for the pattern's first byte stops at every tag. Here
// eight bytes at a time are tested for a pair of the pattern's bytes at once ("/N" of
// "</NFe>", "<t" of "<total"), which is rare, and only those places are compared.
#pragma once

#include <cstddef>
#include <string_view>

namespace nfe {

// The first position at or after de where texto[i] == a and texto[i + 1], with bit 5
// set when dobrar (which folds an ASCII letter to lower case), equals b; npos when
// there is none.
std::size_t BuscarPar(std::string_view texto, std::size_t de, char a, char b, bool dobrar = false);

// texto.find(padrao, de), faster for tag patterns.
std::size_t BuscarTexto(std::string_view texto, std::string_view padrao, std::size_t de = 0);

}  // namespace nfe
