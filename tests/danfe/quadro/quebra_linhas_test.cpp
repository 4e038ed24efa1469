/*
 * Pins how a long text is cut into the lines of a memo. BuscaDireita gives the place of a
 * character's last occurrence, counted from 1 in characters, with 0 for none. InsereLinhas appends
 * the pieces of a text to a list, ending a line at each semicolon and cutting longer stretches to
 * the width, after a blank where it can. Both run over tables of cases.
 */
#include "danfe/quadro/quebra_linhas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace danfe {
namespace {

std::string Repetir(const std::string& pedaco, int vezes) {
  std::string texto;
  for (int i = 0; i < vezes; ++i) texto += pedaco;
  return texto;
}

struct CasoBusca {
  char32_t c;
  const char* texto;
  std::size_t posicao;
};

// GoogleTest finds this overload by the type's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const CasoBusca& caso, std::ostream* os) {
  *os << "U+" << std::hex << static_cast<unsigned>(caso.c) << " in '" << caso.texto << "'";
}

class Busca : public ::testing::TestWithParam<CasoBusca> {};

TEST_P(Busca, LastOccurrenceInCharacters) {
  EXPECT_EQ(BuscaDireita(GetParam().c, GetParam().texto), GetParam().posicao);
}

// In "a;b;c" the second semicolon is the fourth character. In "çãa" the answer is 3, although the
// a is the fifth byte in UTF-8.
INSTANTIATE_TEST_SUITE_P(Casos, Busca,
                         ::testing::Values(CasoBusca{U';', "a;b;c", 4}, CasoBusca{U'x', "abc", 0},
                                           CasoBusca{U' ', "", 0}, CasoBusca{U'a', "a", 1},
                                           CasoBusca{U'a', "çãa", 3},  // characters, not bytes
                                           CasoBusca{U'ç', "açoç!", 4}));

struct CasoLinhas {
  const char* nome;
  std::string texto;
  int largura;
  std::vector<std::string> linhas;
};

void PrintTo(const CasoLinhas& caso, std::ostream* os) { *os << caso.nome; }

class Linhas : public ::testing::TestWithParam<CasoLinhas> {};

TEST_P(Linhas, BreakAsTheMemoExpects) {
  // The line already there shows that the call adds to the memo and does not clear it.
  std::vector<std::string> memo{"antes"};
  InsereLinhas(GetParam().texto, GetParam().largura, memo);
  std::vector<std::string> esperado{"antes"};  // lines are appended
  esperado.insert(esperado.end(), GetParam().linhas.begin(), GetParam().linhas.end());
  EXPECT_EQ(memo, esperado);
}

// Forty times "abcd " is 200 characters. The first 81 end just inside the seventeenth group, so
// the cut falls after the blank at 80, giving 16 groups, then 16, then the remaining 8. The blank
// stays at the end of its line. Without blanks, 200 characters split as 81, 81 and 38.
INSTANTIATE_TEST_SUITE_P(
    Casos, Linhas,
    ::testing::Values(
        // One character over the width: the chunk fits whole, blanks or not.
        CasoLinhas{"OneOverTheWidth", Repetir("a", 40) + " " + Repetir("b", 41), 81,
                   {Repetir("a", 40) + " " + Repetir("b", 40), "b"}},
        CasoLinhas{"BreaksAfterTheLastBlankOfEachChunk", Repetir("abcd ", 40), 81,
                   {Repetir("abcd ", 16), Repetir("abcd ", 16), Repetir("abcd ", 8)}},
        CasoLinhas{"ABlankInTheLastPlaceKeepsTheChunk", Repetir("x", 80) + " " + Repetir("y", 90), 81,
                   {Repetir("x", 80) + " ", Repetir("y", 81), Repetir("y", 9)}},
        CasoLinhas{"NoBlankIsAHardCut", Repetir("x", 200), 81,
                   {Repetir("x", 81), Repetir("x", 81), Repetir("x", 38)}},
        CasoLinhas{"SemicolonEndsItsLine", "um; dois;tres", 81, {"um;", "dois;", "tres"}},
        // Sixty entries of two characters take sixty lines, and text after them still
        // prints: no entry of the invoice is left out.
        CasoLinhas{"EveryEntryGetsItsLine", Repetir("a;", 60) + "fim", 81, [] {
                     // Parentheses are needed for sixty copies; a brace list could not give them
                     // and the extra last line in one expression, hence the lambda.
                     std::vector<std::string> linhas(60, "a;");
                     linhas.emplace_back("fim");
                     return linhas;
                   }()},
        // The final blank of a multi-entry piece is a chunk of its own: an empty line.
        CasoLinhas{"TwoEntriesAlone", "c1: t1;c2: t2; ", 81, {"c1: t1;", "c2: t2;", ""}},
        CasoLinhas{"BlankOpeningALineIsDropped", Repetir("a", 81) + " b", 81,
                   {Repetir("a", 81), "b"}},
        CasoLinhas{"WidthCountsCharacters", Repetir("ç", 82), 81, {Repetir("ç", 81), "ç"}},
        CasoLinhas{"EmptyText", "", 81, {}},
        CasoLinhas{"NoWidth", "abc", 0, {}}),
    [](const ::testing::TestParamInfo<CasoLinhas>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace danfe
