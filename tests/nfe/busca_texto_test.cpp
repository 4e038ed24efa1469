#include "nfe/busca_texto.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace nfe {
namespace {

// Texts of tag-like pieces, where the searched pairs come often and at every offset
// of the eight-, sixteen- and thirty-two-byte steps, now and then after a long run
// without any, against the standard search.
TEST(BuscaTexto, FindsWhatTheStandardSearchFinds) {
  const std::string_view pecas[] = {
      "<",   "</",     ">",      "/",    "N",  "n",
      "NFe", "</NFe>", "<total", "?",    "<?", "S",
      "s",   "ig",     "x",      "\r\n", "<s", "texto sem nenhum dos pares procurados, longo"};
  const std::string_view padroes[] = {"</NFe>", "<total", "<?",      "?>",          "</", "<s",
                                      "NF",     "x",      "</NFe>x", "<det nItem=", ""};
  std::mt19937 rng(5);
  for (int caso = 0; caso < 3000; ++caso) {
    std::string texto;
    const int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) texto += pecas[rng() % std::size(pecas)];
    const std::string_view padrao = padroes[rng() % std::size(padroes)];
    const std::size_t de = rng() % (texto.size() + 3);
    ASSERT_EQ(BuscarTexto(texto, padrao, de), std::string_view(texto).find(padrao, de))
        << "\"" << texto << "\" \"" << padrao << "\" from " << de;

    const bool dobrar = rng() % 2 == 0;
    std::size_t esperado = std::string_view::npos;
    for (std::size_t i = de; i + 1 < texto.size(); ++i) {
      const char segundo = dobrar ? static_cast<char>(texto[i + 1] | 0x20) : texto[i + 1];
      if (texto[i] == '<' && segundo == 's') {
        esperado = i;
        break;
      }
    }
    ASSERT_EQ(BuscarPar(texto, de, '<', 's', dobrar), esperado)
        << "\"" << texto << "\" from " << de << (dobrar ? " folded" : "");
  }
}

}  // namespace
}  // namespace nfe
