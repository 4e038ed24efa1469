/*
 * Checks how a date and time number becomes text: mask letters are replaced by its fields, and
 * other characters are copied. FormatarDataHoraBR uses the whole value, FormatarDataBR only its
 * day, and an empty mask selects the usual layout of each. Momento builds the values from calendar
 * fields with the encoders of data_hora.h. A value outside the years 1 to 9999 gives empty text
 * and no error.
 */
#include "nfe/formatacao/formatacao_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "nfe/base/data_hora.h"

namespace nfe {
namespace {

dt Momento(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  // Joined with CombinarDataHora and not with +, because dates before 30/12/1899 are negative and
  // need the time subtracted.
  return CombinarDataHora(CodificarData(ano, mes, dia), CodificarHora(hora, minuto, segundo));
}

struct Caso {
  dt valor;
  const char* mascara;
  const char* saida;
};

TEST(FormatarDataHoraBR, FormatsByMaskLetters) {
  const dt marco = Momento(2018, 3, 2, 14, 5, 9);
  // Minutes are n, since m is the month in either case. A single letter prints without padding, so
  // D/M/YY gives 2/3/18, and YY keeps the last two digits of the year.
  const Caso casos[] = {
      {marco, "", "02/03/2018 14:05:09"},
      {marco, "DD/MM/YYYY hh:nn:ss", "02/03/2018 14:05:09"},
      {marco, "dd/mm/yyyy HH:NN:SS", "02/03/2018 14:05:09"},  // letters in any case
      {marco, "hh:nn", "14:05"},
      {marco, "YYYY-MM-DD", "2018-03-02"},
      {marco, "D/M/YY", "2/3/18"},
      {marco, "h:n:s", "14:5:9"},
      {marco, "«hh»", "«14»"},  // other characters, multi-byte too, are copied
      {Momento(2018, 12, 31, 23, 59, 59), "", "31/12/2018 23:59:59"},
      {Momento(2000, 2, 29), "", "29/02/2000 00:00:00"},
      {0, "", "30/12/1899 00:00:00"},
      {Momento(1850, 7, 4, 6, 30, 0), "", "04/07/1850 06:30:00"},  // before day 0
      {Momento(1, 1, 1), "DD/MM/YYYY", "01/01/0001"},
      {Momento(9999, 12, 31, 23, 59, 59), "", "31/12/9999 23:59:59"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatarDataHoraBR(c.mascara, c.valor), c.saida)
        << c.valor << " '" << c.mascara << "'";
  }
}

TEST(FormatarDataBR, PrintsTheDateOnly) {
  // The time is cleared, not just left out: a mask that asks for hh:nn prints 00:00 for 14:05. The
  // day of -1.25 is -1; rounding down to -2 would print 28/12/1899.
  const Caso casos[] = {
      {Momento(2018, 3, 2, 14, 5, 9), "", "02/03/2018"},
      {Momento(2018, 3, 2, 23, 59, 59), "", "02/03/2018"},
      {Momento(2018, 3, 2, 14, 5, 9), "DD/MM/YYYY hh:nn", "02/03/2018 00:00"},
      {0, "", "30/12/1899"},
      {-1.25, "", "29/12/1899"},  // 06:00 of the day before day 0
      {Momento(1850, 7, 4, 18, 0, 0), "", "04/07/1850"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatarDataBR(c.mascara, c.valor), c.saida) << c.valor << " '" << c.mascara << "'";
  }
}

TEST(FormatarDataHoraBR, ValuesOutsideTheCalendarGiveEmptyText) {
  // NaN fails every comparison, and 1e300 does not fit an integer day, so both must be stopped
  // before any conversion. The last two lie one day past each end of the calendar.
  const dt invalidos[] = {
      std::numeric_limits<dt>::quiet_NaN(),
      std::numeric_limits<dt>::infinity(),
      -std::numeric_limits<dt>::infinity(),
      1e300,
      -1e300,
      Momento(9999, 12, 31) + 1,
      Momento(1, 1, 1) - 1,
  };
  for (dt valor : invalidos) {
    EXPECT_EQ(FormatarDataHoraBR("", valor), "") << valor;
    EXPECT_EQ(FormatarDataBR("", valor), "") << valor;
  }
}

}  // namespace
}  // namespace nfe
