/*
 * Covers the text helpers: keeping digits, trimming, reading decimals as a double or as a cur
 * amount, and counting UTF-8 characters. Tables of chosen cases fix the rules, and two random
 * tests compare the number readers with another route to the same result. TextoParaDecimal is held
 * against std::from_chars, and TextoParaMoeda against the double that TextoParaDecimalPadrao
 * reads, so the second check leans on the first. Both generators have fixed seeds, so a failure
 * comes back with the same texts.
 */
#include "nfe/base/texto.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "nfe/base/erros.h"

namespace nfe {
namespace {

TEST(ApenasDigitos, KeepsDigitsInOrderAndDropsEverythingElse) {
  struct Caso {
    const char* entrada;
    const char* saida;
  };
  // Signs and separators are dropped like any other character: "-1 a,2 ç" becomes "12", so the
  // result is a digit string and not an amount.
  const Caso casos[] = {
      {"12.345.678/0001-95", "12345678000195"},
      {"", ""},
      {"-1 a,2 ç", "12"},
      {"NFe3518", "3518"},
  };
  for (const auto& c : casos) EXPECT_EQ(ApenasDigitos(c.entrada), c.saida) << c.entrada;
}

// Only the length counts. A caller that takes blanks for nothing has to trim with Aparar first.
TEST(TextoVazio, BlanksAreContent) {
  EXPECT_TRUE(TextoVazio(""));
  EXPECT_FALSE(TextoVazio(" "));
  EXPECT_TRUE(TextoPreenchido(" "));
}

TEST(Aparar, DropsBlanksAndControlCharactersAtBothEndsOnly) {
  EXPECT_EQ(Aparar(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(Aparar("   "), "");
  EXPECT_EQ(Aparar("ç "), "ç");  // bytes of UTF-8 letters are above 0x20
}

TEST(TextoParaDecimal, ReadsPointOrCommaWhateverTheLocale) {
  struct Caso {
    const char* texto;
    double valor;
  };
  // Point and comma are both read as the decimal mark, never as a thousands separator. A number
  // too small for a double, like 1e-400, becomes 0, while one too large raises in the test further
  // down.
  const Caso casos[] = {
      {"12.50", 12.5},   {" 12.50 ", 12.5}, {"12,50", 12.5}, {"-0,25", -0.25},
      {"+3", 3},         {".5", 0.5},       {"5.", 5},       {"1e3", 1000},
      {"2,5E-2", 0.025}, {"\t7\n", 7},      {"1e-400", 0},   {"0.1", 0.1},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoParaDecimal(c.texto), c.valor) << c.texto;
}

// Short amounts take a quicker road than long ones; both must give the double that
// reading the decimal text exactly gives, bit for bit.
TEST(TextoParaDecimal, ShortAndLongNumbersReadAsTheCorrectlyRoundedDouble) {
  std::mt19937 rng(11);
  for (int caso = 0; caso < 20000; ++caso) {
    std::string texto = rng() % 4 == 0 ? "-" : "";
    // Up to 12 integer digits and 11 decimals make at most 23 digits, more than the 17 that tell
    // any two doubles apart, so both roads are taken.
    const int inteiros = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < inteiros; ++i) texto += static_cast<char>('0' + rng() % 10);
    const int decimais = static_cast<int>(rng() % 12);
    // One in five of the texts without decimals still gets a bare mark at the end, as in "12.".
    if (decimais > 0 || rng() % 5 == 0) texto += rng() % 2 == 0 ? '.' : ',';
    for (int i = 0; i < decimais; ++i) texto += static_cast<char>('0' + rng() % 10);

    std::string comPonto = texto;
    // std::from_chars knows only the point as decimal mark, so the reference reads a copy with the
    // comma replaced.
    for (char& c : comPonto) c = c == ',' ? '.' : c;
    double esperado = 0;
    std::from_chars(comPonto.data(), comPonto.data() + comPonto.size(), esperado);
    const double lido = TextoParaDecimal(texto);
    // Comparing bytes also tells -0.0 from 0.0, which == takes as equal, so the sign of "-0,00"
    // must be kept.
    ASSERT_EQ(std::memcmp(&lido, &esperado, sizeof lido), 0) << texto;
  }
}

TEST(TextoParaDecimal, RaisesForWhatIsNotOneNumber) {
  // "1.234,56" has two marks and is refused, not read as 1234.56. "inf", "nan" and "0x10" are here
  // because the C function strtod would accept them.
  const char* casos[] = {"",    "abc", "1.234,56", "1,2,3", "1e",    "e5",  "-",
                         "inf", "nan", "0x10",     "1 2",   "1e999", "--1", "1.5a"};
  for (const char* texto : casos) {
    try {
      TextoParaDecimal(texto);
      ADD_FAILURE() << "no error for " << texto;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(),
                "'" + std::string(Aparar(texto)) + "' is not a valid floating point value");
    }
  }
}

TEST(TextoParaDecimalPadrao, GivesTheDefaultInsteadOfRaising) {
  struct Caso {
    const char* texto;
    double padrao;
    double valor;
  };
  // The default differs from what a partial reading would give: "1.234,56" must return 9, not
  // 1.234.
  const Caso casos[] = {
      {"", 0, 0},         {"abc", -1, -1},    {" 12.50 ", 0, 12.5},
      {"12,50", 0, 12.5}, {"1.234,56", 9, 9}, {"   ", 4, 4},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoParaDecimalPadrao(c.texto, c.padrao), c.valor) << c.texto;
  }
}

// Amounts read straight into the scaled integer must be what the double gives, for
// every number of decimals and magnitude up to where the quick road hands over, and
// for the shapes it does not take.
TEST(TextoParaMoeda, GivesWhatTheDoubleGives) {
  std::mt19937 rng(13);
  const auto digitos = [&rng](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    return d;
  };
  // Scaled by 10000, 109951162.7775 and 109951162.7776 are 2^40 - 1 and 2^40; the digits of
  // 1099511627.775 are 2^40 - 1 before the missing decimal is filled in. "1.00005000" has a tie at
  // the fifth decimal, and "2.00000000x" must give 0, not 2, for what follows its zeros.
  std::vector<std::string> textos = {"",
                                     " ",
                                     "0",
                                     "-0",
                                     "+1",
                                     "5.",
                                     ".5",
                                     "-.5",
                                     "1,5",
                                     "abc",
                                     "1.234,56",
                                     " 7 ",
                                     "1e3",
                                     "0.00015",
                                     "0.00005",
                                     "-0.00005",
                                     "99999999.9999",
                                     "109951162.7775",
                                     "109951162.7776",
                                     "1099511627.775",
                                     "15.9000000000",
                                     "0.0000000001",
                                     "1.00005000",
                                     "2.00000000x",
                                     "99999999.99990000000000000"};
  for (int caso = 0; caso < 20000; ++caso) {
    std::string texto = rng() % 4 == 0 ? "-" : "";
    // At most 14 integer digits, so the amount times 10000 stays below 1e18 and fits 64 bits; a
    // longer one could make cur raise.
    texto += digitos(1 + static_cast<int>(rng() % 14));
    const int decimais = static_cast<int>(rng() % 7);
    if (decimais > 0 || rng() % 5 == 0) texto += rng() % 2 == 0 ? '.' : ',';
    texto += digitos(decimais);
    // Unit prices: ten decimals, mostly zeros past the fourth, now and then not.
    if (texto.find_first_of(".,") != std::string::npos && rng() % 3 == 0) {
      texto += std::string(rng() % 9, '0');
      // A last digit other than zero far behind the fourth decimal keeps the reader from ignoring
      // the tail unseen.
      if (rng() % 4 == 0) texto += digitos(1);
    }
    textos.push_back(texto);
  }
  for (const std::string& texto : textos) {
    // The default of 0 makes texts that are no number, such as "abc" or "", expect a zero amount
    // and no error.
    ASSERT_EQ(TextoParaMoeda(texto), cur(TextoParaDecimalPadrao(texto, 0))) << texto;
  }
}

TEST(ContarCaracteres, CountsCodePointsNotBytes) {
  struct Caso {
    const char* texto;
    std::size_t caracteres;
    std::size_t bytesDosDoisPrimeiros;
  };
  // The last column is the size of the first two characters, which must be cut between characters:
  // "ção" gives 2 + 2 = 4 bytes and the emoji with its x 4 + 1 = 5. Empty text has fewer than two
  // and gives what there is.
  const Caso casos[] = {
      {"", 0, 0},
      {"ab", 2, 2},
      {"ção", 3, 4},                // ç and ã are two bytes each
      {"\xF0\x9F\x98\x80x", 2, 5},  // an emoji is four bytes
      {"Ωł", 2, 4},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ContarCaracteres(c.texto), c.caracteres) << c.texto;
    EXPECT_EQ(PrimeirosCaracteres(c.texto, 2).size(), c.bytesDosDoisPrimeiros) << c.texto;
  }
}

}  // namespace
}  // namespace nfe
