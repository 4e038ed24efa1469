#include "nfe/indice/indice_tags_documento.h"
#include "nfe/xml/nivel_vetorial_teste.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace nfe {
namespace {

using Forma = IndiceTagsDocumento::Forma;

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The written pattern of a form, and the first place it lies wholly inside
// [de, ate), found by looking at every position.
std::string Padrao(std::string_view nome, Forma forma) {
  switch (forma) {
    case Forma::FechaMaior:
    case Forma::FechaMaiorSemCaixa:
      return "</" + std::string(nome) + ">";
    case Forma::FechaDoisPontos:
      return "</" + std::string(nome) + ":";
    case Forma::AbreMaior:
    case Forma::AbreMaiorSemCaixa:
      return "<" + std::string(nome) + ">";
    case Forma::AbreEspaco:
      return "<" + std::string(nome) + " ";
    case Forma::AbreDoisPontos:
      return "<" + std::string(nome) + ":";
  }
  return {};
}

std::size_t Literal(std::string_view texto, std::string_view nome, Forma forma, std::size_t de,
                    std::size_t ate) {
  const std::string p = Padrao(nome, forma);
  const bool semCaixa = forma == Forma::FechaMaiorSemCaixa || forma == Forma::AbreMaiorSemCaixa;
  for (std::size_t i = de; i + p.size() <= ate && i + p.size() <= texto.size(); ++i) {
    bool igual = true;
    for (std::size_t j = 0; j < p.size() && igual; ++j) {
      igual = semCaixa ? Maiuscula(texto[i + j]) == Maiuscula(p[j]) : texto[i + j] == p[j];
    }
    if (igual) return i;
  }
  return IndiceTagsDocumento::npos;
}

// Long documents of few names, asked mostly forward (as the reader asks) and now and
// then backward or far ahead, so that every road of the remembered cursor is taken.
TEST(IndiceTagsDocumento, AnswersAsAScanOfTheTextWouldWhateverOrderItIsAsked) {
  // Names around sixteen bytes (one step of the scan) and the longest that is kept;
  // names of one length that differ only in their second word.
  const std::vector<std::string> nomes = {"a",
                                          "vBCSTRetA",
                                          "vBCSTRetB",
                                          "vBCSTRetidoOrigX",
                                          "ab",
                                          "Ab",
                                          "AB",
                                          "det",
                                          "vBC",
                                          "VBC",
                                          "x",
                                          "vBCSTRetidoOrige",
                                          "vBCSTRetidoOrigem",
                                          "VBCSTRETIDOORIGEM",
                                          "ICMS00",
                                          std::string(IndiceTagsDocumento::kNomeMaximo, 'n')};
  // Written but never asked for: too long, or holding a control byte, which folds like a
  // digit ("ICMS\x10\x10" like "ICMS00") and must not be taken for the listed name.
  std::vector<std::string> escritos = nomes;
  for (const std::string_view s : {std::string_view("ICMS\x10\x10"), std::string_view("icms0\x10"),
                                   std::string_view("vBC\t")}) {
    escritos.emplace_back(s);
  }
  escritos.push_back(std::string(IndiceTagsDocumento::kNomeMaximo + 1, 'n'));
  const std::vector<std::string> pedacos = {"<", "</", ">",   ":",    " ",
                                            "/", "<<", "txt", "\r\n", "\t"};
  const Forma formas[] = {
      Forma::FechaMaior,     Forma::FechaDoisPontos,    Forma::AbreMaior,        Forma::AbreEspaco,
      Forma::AbreDoisPontos, Forma::FechaMaiorSemCaixa, Forma::AbreMaiorSemCaixa};
  std::mt19937 rng(71);
  const auto num = [&rng](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
  };
  IndiceTagsDocumento indice;  // reused, as the reader reuses it
  for (int caso = 0; caso < 150; ++caso) {
    std::string texto;
    const std::size_t partes = 1 + num(600);
    for (std::size_t i = 0; i < partes; ++i) {
      const std::string& nome = escritos[num(escritos.size())];
      switch (num(4)) {
        case 0:
          texto += pedacos[num(pedacos.size())];
          break;
        case 1:
          // A simple field, its end tag now and then in another case or cut short.
          texto += "<" + nome + ">" + (num(2) == 0 ? "" : "v") + "</" +
                   (num(4) == 0 ? escritos[num(escritos.size())] : nome) +
                   (num(5) == 0 ? pedacos[num(pedacos.size())] : ">");
          continue;
        case 2:
          texto += "</" + nome;
          break;
        default:
          texto += "<" + nome;
          break;
      }
      texto += num(2) == 0 ? ">" : pedacos[num(pedacos.size())];
    }
    ASSERT_TRUE(indice.Construir(texto));
    std::size_t de = 0;
    for (int pergunta = 0; pergunta < 300; ++pergunta) {
      const std::size_t salto = num(10);
      if (salto == 0) {
        de = num(texto.size() + 1);
      } else if (salto == 1) {
        de = de / 2;
      } else {
        de = std::min(texto.size(), de + num(40));
      }
      const std::size_t ate = std::min(texto.size(), de + num(texto.size() / 3 + 2));
      const std::string& nome = nomes[num(nomes.size())];
      const Forma forma = formas[num(std::size(formas))];
      ASSERT_EQ(indice.Primeira(nome, forma, de, ate), Literal(texto, nome, forma, de, ate))
          << "case " << caso << " question " << pergunta << ": " << Padrao(nome, forma) << " in ["
          << de << ", " << ate << ")";
      if (forma == Forma::FechaMaiorSemCaixa || forma == Forma::AbreMaiorSemCaixa) {
        std::size_t abre = 0, fecha = 0;
        indice.PrimeirasDoCampo(indice.Procurar(nome), de, ate, abre, fecha);
        ASSERT_EQ(abre, Literal(texto, nome, Forma::AbreMaiorSemCaixa, de, ate))
            << "case " << caso << " question " << pergunta << ": <" << nome << "> in [" << de
            << ", " << ate << ")";
        ASSERT_EQ(fecha, Literal(texto, nome, Forma::FechaMaiorSemCaixa, de, ate))
            << "case " << caso << " question " << pergunta << ": </" << nome << "> in [" << de
            << ", " << ate << ")";
      }
    }
  }
}

TEST(IndiceTagsDocumento, NamesItCannotHoldAreRefused) {
  for (const std::string_view nome : {"", "a>", "a:b", "a b", "a/", "<a", "a\tb", "ICMS\x10\x10"}) {
    EXPECT_FALSE(IndiceTagsDocumento::Indexavel(nome)) << nome;
  }
  EXPECT_TRUE(IndiceTagsDocumento::Indexavel("det"));
  EXPECT_TRUE(IndiceTagsDocumento::Indexavel(std::string(IndiceTagsDocumento::kNomeMaximo, 'a')));
  EXPECT_FALSE(
      IndiceTagsDocumento::Indexavel(std::string(IndiceTagsDocumento::kNomeMaximo + 1, 'a')));
}

}  // namespace
}  // namespace nfe
