// Access keys of 2026 hold letters in the issuer's CNPJ, so their Code 128 leaves set
// C for those places. libzint chooses the sets; these tests read its bars back to say
// which, and that the symbol is never longer than the hybrid C/A rule of the joint
// technical note (start in C; a letter or the last digit of an odd run goes in A; in A
// a run of four or more digits goes back to C).
#include <gtest/gtest.h>

#include <string>

#include "danfe/motor/barcode.h"
#include "danfe/motor/leitura_code128.h"

namespace danfe::motor {
namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Symbol characters, start included, of the note's C/A rule for the data.
int SimbolosDaRegraCA(const std::string& dados) {
  int simbolos = 1;  // start C
  bool emC = true;
  std::size_t i = 0;
  const auto corrida = [&](std::size_t de) {
    std::size_t fim = de;
    while (fim < dados.size() && Digito(dados[fim])) ++fim;
    return fim - de;
  };
  while (i < dados.size()) {
    const std::size_t digitos = corrida(i);
    if (emC) {
      if (digitos >= 2) {
        simbolos += static_cast<int>(digitos / 2);
        i += digitos / 2 * 2;
      } else {
        ++simbolos;  // code A
        emC = false;
      }
    } else if (digitos >= 4) {
      if (digitos % 2 == 1) {  // the first digit in A, the even rest in C
        ++simbolos;
        ++i;
      }
      ++simbolos;  // code C
      emC = true;
    } else {
      ++simbolos;
      ++i;
    }
  }
  return simbolos;
}

TEST(Code128DaChave, TheNotesOwnExampleFollowsItsRule) {
  // 105, 52, 25, 101, A, B, 99, 83: the note ends in C, which costs what 8 and 3 in A do.
  EXPECT_EQ(SimbolosDaRegraCA("5225AB83"), 8);
  const auto leitura = teste::LerCode128(EncodeCode128("5225AB83"));
  ASSERT_TRUE(leitura);
  EXPECT_EQ(leitura->dados, "5225AB83");
  EXPECT_EQ(static_cast<int>(leitura->simbolos.size()), 8);
}

TEST(Code128DaChave, ReadsBackAsTheKeyInSetsCAndBNeverLongerThanTheCARule) {
  const struct {
    const char* chave;
    int modulos;  // 0: not fixed here
  } casos[] = {
      {"35240612345678000190550010000012341000012345", 277},  // digits only: set C
      {"522507PC3D315K000193550010000000011000000018", 0},
      {"261808PC3D315K000193550010000016871192213336", 0},
      {"12345612ABC34501DE35550010000000011000000018", 0},
      {"350101WWWWWWWWWWWW00195500100000000110000000", 0},   // twelve letters
      {"3501011A2B3C4D5E6F00195500100000000110000000", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const std::string chave = c.chave;
    const Code128 codigo = EncodeCode128(QByteArray::fromStdString(chave));
    const auto leitura = teste::LerCode128(codigo);
    ASSERT_TRUE(leitura);
    EXPECT_EQ(leitura->dados, chave);
    EXPECT_EQ(leitura->simbolos.front(), 105);  // start C
    // libzint 2.11 cannot be told to use set A; it puts the letters in set B, whose
    // characters for digits and capitals are those of A, so the width is the same.
    EXPECT_FALSE(leitura->usaA);
    const bool letras = chave.find_first_not_of("0123456789") != std::string::npos;
    EXPECT_EQ(leitura->usaB, letras);
    EXPECT_LE(static_cast<int>(leitura->simbolos.size()), SimbolosDaRegraCA(chave));
    // 11 modules a character, the check character included, and 13 for the stop.
    EXPECT_EQ(codigo.modules, 11 * (static_cast<int>(leitura->simbolos.size()) + 1) + 13);
    if (c.modulos != 0) {
      EXPECT_EQ(codigo.modules, c.modulos);
    }
    EXPECT_LE(codigo.modules, 387);
  }
}

}  // namespace
}  // namespace danfe::motor
