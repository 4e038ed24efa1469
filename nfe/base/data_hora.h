// Dates and times as day counts (dt): whole days since 30 December 1899 plus the
// time of day as a fraction. Days before that date are negative, and the fraction of
// a negative value still counts forward from midnight (-1.25 is 29 Dec 1899 06:00).
#pragma once

#include "nfe/base/tipos_valor.h"

namespace nfe {

// The day count of a calendar date (years 1 to 9999). Raises EConvertError
// "Invalid argument to date encode" for a date that does not exist.
dt CodificarData(int ano, int mes, int dia);

// The fraction of a day of a clock time (0:00:00.000 to 23:59:59.999). Raises
// EConvertError "Invalid argument to time encode" outside those ranges.
dt CodificarHora(int hora, int minuto, int segundo, int milissegundo = 0);

// A date (from CodificarData) at a time of day (from CodificarHora). Plain addition
// is wrong for dates before 30 December 1899, whose time counts away from zero.
dt CombinarDataHora(dt data, dt hora);

struct DataHoraPartes {
  int ano, mes, dia, hora, minuto, segundo, milissegundo;
};

// The calendar fields of a day count, rounded to the millisecond; 0 decodes to
// 1899-12-30 00:00:00.000. Meaningful for years 1 to 9999.
DataHoraPartes DecodificarDataHora(dt valor);

}  // namespace nfe
