/*
 * Pins the number form of a date and time: whole days counted from 30/12/1899, with the time as a
 * fraction of a day. The date and clock encoders are tested on their own first. CombinarDataHora
 * then joins their results, and DecodificarDataHora must give the same seven fields back. The last
 * two tests cover what a plain sum or truncation gets wrong: values below zero and times that
 * round up to midnight.
 */
#include "nfe/base/data_hora.h"

#include <gtest/gtest.h>

#include <tuple>

#include "nfe/base/erros.h"

namespace nfe {
namespace {

TEST(CodificarData, CountsDaysFromThe30thOfDecember1899) {
  struct Caso {
    int ano, mes, dia;
    double dias;
  };
  // 1900 is no leap year, so 1 March is 2 + 31 + 28 = 61. The years 1 and 9999 are the ends of the
  // accepted range, which the next test steps over.
  const Caso casos[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},  {1900, 1, 1, 2},
      {1900, 3, 1, 61},     {1899, 12, 29, -1}, {2018, 5, 2, 43222},
      {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(CodificarData(c.ano, c.mes, c.dia), c.dias) << c.ano << "-" << c.mes << "-" << c.dia;
  }
}

TEST(CodificarData, RaisesForDatesThatDoNotExist) {
  struct Caso {
    int ano, mes, dia;
  };
  const Caso casos[] = {{2019, 2, 29}, {1900, 2, 29}, {2018, 4, 31}, {2018, 13, 1},
                        {2018, 0, 1},  {2018, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& c : casos) {
    try {
      CodificarData(c.ano, c.mes, c.dia);
      // Reached only when nothing was raised. An exception of another type passes the catch below
      // and fails the test as well.
      ADD_FAILURE() << c.ano << "-" << c.mes << "-" << c.dia;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
  }
}

TEST(CodificarHora, IsTheFractionOfADay) {
  EXPECT_EQ(CodificarHora(0, 0, 0), 0);
  EXPECT_EQ(CodificarHora(12, 0, 0), 0.5);
  EXPECT_EQ(CodificarHora(6, 0, 0), 0.25);
  // The last millisecond of a day of 86400000. This fraction has no exact binary form, so a few
  // units of rounding are allowed, while 0.5 and 0.25 above are exact.
  EXPECT_DOUBLE_EQ(CodificarHora(23, 59, 59, 999), 86399999.0 / 86400000.0);
}

TEST(CodificarHora, RaisesOutsideTheClock) {
  struct Caso {
    int h, m, s, ms;
  };
  const Caso casos[] = {{24, 0, 0, 0}, {-1, 0, 0, 0},   {0, 60, 0, 0},
                        {0, 0, 60, 0}, {0, 0, 0, 1000}, {0, 0, -1, 0}};
  for (const auto& c : casos) {
    try {
      CodificarHora(c.h, c.m, c.s, c.ms);
      ADD_FAILURE() << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to time encode");
    }
  }
}

TEST(DecodificarDataHora, GivesBackWhatWasEncoded) {
  const DataHoraPartes casos[] = {
      {1899, 12, 30, 0, 0, 0, 0},     {2018, 5, 2, 14, 30, 0, 0},      {1899, 12, 29, 6, 0, 0, 0},
      {1, 1, 1, 0, 0, 1, 0},          {9999, 12, 31, 23, 59, 59, 999}, {2000, 2, 29, 12, 0, 0, 500},
      {1850, 7, 14, 18, 45, 30, 250}, {1970, 1, 1, 0, 0, 0, 1},
  };
  // Milliseconds must survive even at the largest day number: near 2958465 neighbouring doubles
  // are about 0.04 ms apart, so rounding to the nearest millisecond still finds 999.
  for (const auto& c : casos) {
    const dt valor = CombinarDataHora(CodificarData(c.ano, c.mes, c.dia),
                                      CodificarHora(c.hora, c.minuto, c.segundo, c.milissegundo));
    const DataHoraPartes p = DecodificarDataHora(valor);
    EXPECT_EQ(std::tie(p.ano, p.mes, p.dia, p.hora, p.minuto, p.segundo, p.milissegundo),
              std::tie(c.ano, c.mes, c.dia, c.hora, c.minuto, c.segundo, c.milissegundo))
        << c.ano << "-" << c.mes << "-" << c.dia << " " << c.hora << ":" << c.minuto;
  }
}

// On a negative day the fraction is subtracted, -1 - 0.25 = -1.25, where a plain sum would give
// -0.75.
TEST(DecodificarDataHora, NegativeValuesCountTheTimeForwardFromMidnight) {
  // -1.25 is the day before day 0 at six in the morning, not at six in the evening.
  EXPECT_EQ(CombinarDataHora(-1, 0.25), -1.25);
  const DataHoraPartes p = DecodificarDataHora(-1.25);
  EXPECT_EQ(std::tie(p.ano, p.mes, p.dia, p.hora), std::make_tuple(1899, 12, 29, 6));
}

TEST(DecodificarDataHora, RoundingToTheNextMidnightMovesTheDay) {
  // 1e-10 of a day is about 0.009 ms, so the time rounds to a full 24 hours. That has to carry
  // into day 2 and not show as hour 24.
  const DataHoraPartes depois = DecodificarDataHora(1.9999999999);
  EXPECT_EQ(std::tie(depois.ano, depois.mes, depois.dia, depois.hora, depois.milissegundo),
            std::make_tuple(1900, 1, 1, 0, 0));
  // Below zero the carry goes away from zero: the value rounds to -2, which is 28/12/1899.
  const DataHoraPartes antes = DecodificarDataHora(-1.9999999999);
  EXPECT_EQ(std::tie(antes.ano, antes.mes, antes.dia, antes.hora),
            std::make_tuple(1899, 12, 28, 0));
}

}  // namespace
}  // namespace nfe
