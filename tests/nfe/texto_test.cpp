/*
 * Checks on short literal inputs that digit extraction leaves ASCII digits alone in their order,
 * and that emptiness is a question of length, so a lone space counts as filled.
 */
#include "nfe/texto.h"

#include <gtest/gtest.h>

namespace nfe {
namespace {

TEST(ApenasDigitos, KeepsDigitsInOrderAndDropsEverythingElse) {
  struct Caso {
    const char* entrada;
    const char* saida;
  };
  const Caso casos[] = {
      {"12.345.678/0001-95", "12345678000195"},
      {"", ""},
      {"-1 a,2 ç", "12"},
      {"NFe3518", "3518"},
  };
  for (const auto& c : casos) EXPECT_EQ(ApenasDigitos(c.entrada), c.saida) << c.entrada;
}

TEST(TextoVazio, BlanksAreContent) {
  EXPECT_TRUE(TextoVazio(""));
  EXPECT_FALSE(TextoVazio(" "));
  EXPECT_TRUE(TextoPreenchido(" "));
}

}  // namespace
}  // namespace nfe
