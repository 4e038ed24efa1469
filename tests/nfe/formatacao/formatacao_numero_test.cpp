#include "nfe/formatacao/formatacao_numero.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace nfe {
namespace {

struct Caso {
  double valor;
  const char* mascara;
  const char* saida;
};

TEST(FormatarNumeroBR, FormatsWithBrazilianSeparators) {
  const Caso casos[] = {
      {1234567.891, ",0.00", "1.234.567,89"},
      {0.5, "", "0,50"},
      {1234.5, "0.00", "1234,50"},
      {2, ",0.000", "2,000"},
      {1234, "000,000,000", "000.001.234"},
      {0.125, "#0.00", "0,13"},
      {-1234.5, "", "-1.234,50"},
      {1234567.891, "", "1.234.567,89"},
      {0, "", "0,00"},
      {999.995, "", "1.000,00"},  // the carry reaches a new group
      {123456789012.34, ",0.00", "123.456.789.012,34"},
      {12345, "0", "12345"},  // all integer digits, beyond the placeholders
      {12345, ",0", "12.345"},
      {7, "0.0000", "7,0000"},
      {1e-7, "0.00", "0,00"},
      {0.0000051, "0.00000", "0,00001"},
      {1e20, ",0", "100.000.000.000.000.000.000"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatarNumeroBR(c.mascara, c.valor), c.saida) << c.valor << " '" << c.mascara << "'";
  }
}

TEST(FormatarNumeroBR, RoundsTheDecimalValueHalfAwayFromZero) {
  // 2.675 and 1.005 are slightly below the half as doubles; the printed value is the
  // decimal the user typed, so they round up.
  const Caso casos[] = {
      {2.675, "0.00", "2,68"},
      {-2.675, "0.00", "-2,68"},
      {1.005, "0.00", "1,01"},
      {0.5, "0", "1"},
      {-0.5, "0", "-1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {2.4999, "0", "2"},
      {0.0449, "0.0", "0,0"},
      {1.45, "0.0", "1,5"},
      {9.9999, ",0.000", "10,000"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatarNumeroBR(c.mascara, c.valor), c.saida) << c.valor << " '" << c.mascara << "'";
  }
}

TEST(FormatarNumeroBR, NegativeRoundingToZeroHasNoSign) {
  EXPECT_EQ(FormatarNumeroBR("0.00", -0.001), "0,00");
  EXPECT_EQ(FormatarNumeroBR("0.00", -0.0), "0,00");
}

TEST(FormatarNumeroBR, OptionalAndLiteralMaskCharacters) {
  const Caso casos[] = {
      {1.5, "0.##", "1,5"},
      {1, "0.##", "1"},  // no decimals left: no comma either
      {1.25, "0.0#", "1,25"},
      {1.2, "0.0#", "1,2"},
      {0.5, "#.00", ",50"},
      {0, "#", ""},
      {5, "###0", "5"},
      {1234, "R$ ,0.00", "R$ 1.234,00"},
      {-3, "R$ ,0.00", "-R$ 3,00"},
      {12.5, "0.00 kg", "12,50 kg"},
      {123, "0-0", "12-3"},  // extra digits go to the first placeholder
      {45, "abc", "abc"},    // no placeholder: the mask is printed as it stands
      {7, "0.00;(0.00)", "7,00"},
      {12.5, ".00", "12,50"},
      {25, "0º", "25º"},  // multi-byte literals pass through whole
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormatarNumeroBR(c.mascara, c.valor), c.saida) << c.valor << " '" << c.mascara << "'";
  }
}

TEST(FormatarNumeroBR, NonFiniteValuesDoNotFail) {
  EXPECT_EQ(FormatarNumeroBR("", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatarNumeroBR("", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatarNumeroBR("", -std::numeric_limits<double>::infinity()), "-INF");
  const std::string maior = FormatarNumeroBR("0", std::numeric_limits<double>::max());
  EXPECT_EQ(maior.size(), 309u);
  EXPECT_EQ(maior.substr(0, 5), "17976");
  EXPECT_EQ(FormatarNumeroBR("0.00", std::numeric_limits<double>::denorm_min()), "0,00");
}

TEST(FormatarNumeroBR, IgnoresTheProcessLocale) {
  // A program that switched to a comma-decimal locale must neither change our output
  // nor have its setting touched by us.
  const char* antes = std::setlocale(LC_NUMERIC, nullptr);
  const std::string salvo = antes ? antes : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale installed";
  }
  const std::string ativo = std::setlocale(LC_NUMERIC, nullptr);
  EXPECT_EQ(FormatarNumeroBR(",0.00", 1234.5), "1.234,50");
  EXPECT_EQ(FormatarNumeroBR("0.00", 2.675), "2,68");
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), ativo);
  std::setlocale(LC_NUMERIC, salvo.c_str());
}

TEST(MascaraDecimais, BuildsMasksForDecimalCounts) {
  const struct {
    std::int16_t casas;
    bool comMilhar;
    const char* saida;
  } casos[] = {
      {2, true, ",0.00"}, {4, true, ",0.0000"}, {3, false, "0.000"},
      {0, true, "0"},     {-1, true, "0"},      {1, false, "0.0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(MascaraDecimais(c.casas, c.comMilhar), c.saida) << c.casas << " " << c.comMilhar;
  }
  // The masks it builds format as the DANFE expects.
  EXPECT_EQ(FormatarNumeroBR(MascaraDecimais(4, true), 1234.56785), "1.234,5679");
  EXPECT_EQ(FormatarNumeroBR(MascaraDecimais(0, true), 1234.5), "1235");
}

}  // namespace
}  // namespace nfe
