/*
 * Pins down how cur keeps an amount: a 64-bit integer of ten-thousandths, so 2.5 is held as 25000.
 * Doubles go in and are read back through Escalado, while DeEscalado feeds ParaTexto directly,
 * which checks text apart from rounding.
 */
#include "nfe/base/tipos_valor.h"

#include "nfe/base/erros.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace nfe {
namespace {

TEST(Cur, StoringADoubleRoundsToFourDecimalsHalfToEven) {
  struct Caso {
    double valor;
    std::int64_t escalado;
  };
  // Scaled, 0.00015 is 1.5 and 0.00025 is 2.5: both go to the even 2, while 0.00005 goes to 0.
  const Caso casos[] = {
      {1.23456, 12346},
      {-1.23456, -12346},
      {0.00005, 0},
      {0.00015, 2},
      {0.00025, 2},
      {2.5, 25000},
      {1e-9, 0},
      {123456789.1234, 1234567891234},
      {-0.00015, -2},
      // The largest quantity of the layout (11 digits and 4 decimals) is no tie.
      {99999999999.9999, 999999999999999},
      {-99999999999.9999, -999999999999999},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(cur(c.valor).Escalado(), c.escalado) << c.valor;
  }
}

TEST(Cur, ValuesBeyondItsRangeRaiseAConversionError) {
  // 1e15 would scale to 1e19, past the 64-bit limit of about 9.22e18; -9e14 still fits.
  for (double v : {1e15, -1e15, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(cur{v}, EConvertError) << v;
  }
  EXPECT_EQ(cur(-9e14).Escalado(), -9000000000000000000);
}

TEST(Cur, TextIsExactWithoutTrailingZeros) {
  struct Caso {
    std::int64_t escalado;
    const char* texto;
  };
  // The smallest integer has no positive counterpart, so its sign cannot simply be flipped before
  // printing.
  const Caso casos[] = {
      {0, "0"},           {10000, "1"},        {12346, "1.2346"},   {-5000, "-0.5"},
      {1, "0.0001"},      {-1, "-0.0001"},     {1234567891234, "123456789.1234"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(cur::DeEscalado(c.escalado).ParaTexto(), c.texto);
  }
}

}  // namespace
}  // namespace nfe
