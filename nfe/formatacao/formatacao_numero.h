// Money, quantities and rates as the DANFE prints them: comma for decimals and dot
// for thousands on every computer. No locale is read or changed, so the routines are
// pure and safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nfe {

// The value formatted by a number mask with Brazilian separators. The mask has one
// section made of "0" (digit that always prints), "#" (digit printed only when
// significant), the first "." (where the decimal comma goes; the placeholders after
// it give the count of decimals), "," before that point (group the integer part in
// threes with ".") and any other character, copied as it stands. An empty mask means
// ",0.00". The value is rounded to the mask's decimals on its shortest decimal form
// (the digits that read back as the same double), halves away from zero, so 2.675
// gives "2,68". The integer part prints all its digits even beyond the placeholders;
// a negative value that does not round to zero gets a leading "-". Text after a ";"
// (further sections) is ignored. Not-a-number and infinities print "NAN", "INF" and
// "-INF".
std::string FormatarNumeroBR(std::string_view mascara, double valor);

// A number mask for a count of decimals: "0" when the count is below 1, otherwise
// "," (only when `comMilhar`) then "0." then one "0" per decimal: (2, true) gives
// ",0.00" and (3, false) gives "0.000".
std::string MascaraDecimais(std::int16_t casas, bool comMilhar);

}  // namespace nfe
