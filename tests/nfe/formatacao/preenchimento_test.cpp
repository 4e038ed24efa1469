#include "nfe/formatacao/preenchimento.h"

#include <gtest/gtest.h>

namespace nfe {
namespace {

struct CasoPreencher {
  const char* texto;
  int largura;
  char32_t preenchimento;
  const char* esquerda;
  const char* direita;
};

TEST(Preencher, PadsShortTextAndCutsTheEndOfLongText) {
  const CasoPreencher casos[] = {
      {"12", 3, U'0', "012", "120"},
      {"1234567890", 9, U'0', "123456789", "123456789"},
      {"123", 3, U'0', "123", "123"},
      {"", 2, U' ', "  ", "  "},
      {"abc", 0, U'0', "", ""},
      {"abc", -4, U'0', "", ""},
      // Widths count characters, not bytes: "São" is three characters in four bytes.
      {"São", 5, U'.', "..São", "São.."},
      {"São", 2, U'.', "Sã", "Sã"},
      {"ÉÉÉ", 1, U'x', "É", "É"},
      // A multi-byte fill character is written whole.
      {"1", 3, U'º', "ºº1", "1ºº"},
      // A fill value that is no character at all becomes U+FFFD rather than bad bytes.
      {"1", 2, char32_t{0xD800},
       "\xEF\xBF\xBD"
       "1",
       "1\xEF\xBF\xBD"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(PreencherEsquerda(c.texto, c.largura, c.preenchimento), c.esquerda)
        << c.texto << " " << c.largura;
    EXPECT_EQ(PreencherDireita(c.texto, c.largura, c.preenchimento), c.direita)
        << c.texto << " " << c.largura;
  }
}

TEST(RemoverZerosEsquerda, KeepsAtLeastTheLastCharacter) {
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"000", "0"}, {"0012", "12"}, {"", ""}, {"0", "0"}, {"100", "100"}, {"0a0", "a0"},
  };
  for (const auto& c : casos) EXPECT_EQ(RemoverZerosEsquerda(c.entrada), c.saida) << c.entrada;
}

}  // namespace
}  // namespace nfe
