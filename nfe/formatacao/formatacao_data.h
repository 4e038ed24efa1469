// Dates and times as the DANFE prints them: "/" between date parts and ":" between
// time parts on every computer. No locale is read or changed, so the routines are
// pure and safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "nfe/base/tipos_valor.h"

namespace nfe {

// The date and time of a day count formatted by a mask whose letters are not case
// sensitive: "DD" day, "MM" month, "hh" hour (00 to 23), "nn" minutes, "ss" seconds,
// each with two digits, "YYYY" year with four; the single letters "D", "M", "H", "N",
// "S" print without a leading zero and "YY" prints the year's last two digits. Every
// other character is copied as it stands. An empty mask means "DD/MM/YYYY hh:nn:ss".
// A zero value is day 0 of the scale and prints 30/12/1899; callers that want
// nothing for a missing date test for zero first. A value that is not a date of the
// years 1 to 9999 (including NaN and infinities) gives the empty text.
std::string FormatarDataHoraBR(std::string_view mascara, dt valor);

// As FormatarDataHoraBR on the date part only (the time of day is dropped); an empty
// mask means "DD/MM/YYYY".
std::string FormatarDataBR(std::string_view mascara, dt valor);

}  // namespace nfe
