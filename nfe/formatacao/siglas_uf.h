// Two-letter abbreviations of the Brazilian federative units, keyed by their IBGE code
// (the code that opens an access key and fills every cUF field).
#pragma once

#include <string>

namespace nfe {

// "SP" for 35, "DF" for 53: the 27 units from 11 (RO) to 53 (DF). Any other code gives
// the empty text.
std::string SiglaDaUF(int codigoUF);

}  // namespace nfe
