// Small choices an item line's texts depend on: the separator between the specific
// details of its description, and whether its discount prints as a percentage.
#pragma once

#include <string>

namespace danfe {

// A line break ("\r\n") when each specific detail goes on a line of its own,
// otherwise " - ".
std::string QuebraLinha(bool quebraLinhaEmDetalhamentoEspecifico);

// The discount as it prints: as given, or, with imprimirDescPorc, as a percentage of
// the gross value (0 when either is not above zero, so a free item divides nothing).
double ManterDesPro(bool imprimirDescPorc, double desconto, double valorBruto);

}  // namespace danfe
