/*
 * Pins the text SiglaDaUF gives for numeric unit codes, once by a table of known and unknown codes
 * and once by a sweep that counts the distinct answers.
 */
#include "nfe/formatacao/siglas_uf.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nfe {
namespace {

TEST(SiglaDaUF, KnownCodesGiveTheAbbreviationOthersNothing) {
  const struct {
    int codigo;
    const char* sigla;
  } casos[] = {
      {35, "SP"}, {11, "RO"}, {12, "AC"}, {17, "TO"}, {21, "MA"}, {27, "AL"},
      {29, "BA"}, {31, "MG"}, {33, "RJ"}, {41, "PR"}, {43, "RS"}, {50, "MS"},
      {52, "GO"}, {53, "DF"}, {0, ""},    {10, ""},   {18, ""},   {20, ""},
      {34, ""},   {54, ""},   {-35, ""},  {3535, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(SiglaDaUF(c.codigo), c.sigla) << c.codigo;
}

// The 27 units each have one code below 100 and two distinct capital letters.
TEST(SiglaDaUF, TwentySevenDistinctUnits) {
  std::set<std::string> siglas;
  // Starting at -1 takes in a negative code and zero. Codes without a unit are skipped, so only
  // the final count notices a missing one.
  for (int codigo = -1; codigo < 100; ++codigo) {
    const std::string sigla = SiglaDaUF(codigo);
    if (sigla.empty()) continue;
    // Fatal, because the next check reads both letters by index.
    ASSERT_EQ(sigla.size(), 2u) << codigo;
    EXPECT_TRUE(sigla[0] >= 'A' && sigla[0] <= 'Z' && sigla[1] >= 'A' && sigla[1] <= 'Z') << codigo;
    EXPECT_TRUE(siglas.insert(sigla).second) << sigla << " twice";
  }
  EXPECT_EQ(siglas.size(), 27u);
}

}  // namespace
}  // namespace nfe
