#include "nfe/xml/busca_texto.h"
#include "nfe/xml/nivel_vetorial_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace nfe {
namespace {

// Texts of tag-like pieces, where the searched pairs come often and at every offset
// of the eight-, sixteen- and thirty-two-byte steps, now and then after a long run
// without any, against the standard search.
TEST(BuscaTexto, FindsWhatTheStandardSearchFinds) {
  const std::string_view pecas[] = {
      "<",         "</",     ">",
      "/",         "N",      "n",
      "NFe",       "</NFe>", "<total",
      "?",         "<?",     "S",
      "s",         "ig",     "x",
      "\r\n",      "<s",     "texto sem nenhum dos pares procurados, longo",
      "</NXe>",    "<tXtal", "<nfeProc",
      "<nfeProc>", "</Ne"};
  const std::string_view padroes[] = {
      "</NFe>", "<total",  "<?",          "?>", "</",   "<s",       "NF",
      "x",      "</NFe>x", "<det nItem=", "",   "</Ne", "<nfeProc>"};
  std::mt19937 rng(5);
  for (int caso = 0; caso < 3000; ++caso) {
    std::string texto;
    const int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) texto += pecas[rng() % std::size(pecas)];
    const std::string_view padrao = padroes[rng() % std::size(padroes)];
    const std::size_t de = rng() % (texto.size() + 3);
    // Exactly sized, so that the address sanitizer sees any read past the end.
    const std::unique_ptr<char[]> bytes(new char[texto.empty() ? 1 : texto.size()]);
    std::copy(texto.begin(), texto.end(), bytes.get());
    ASSERT_EQ(BuscarTexto(std::string_view(bytes.get(), texto.size()), padrao, de),
              std::string_view(texto).find(padrao, de))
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

// Texts of marks, their near misses and filler, long enough for the wide steps, asked
// for any set of the marks from any start: each as its own search finds it.
TEST(BuscaTexto, InvoiceMarksAreFoundAsOneByOne) {
  const std::string_view pecas[] = {"</NFe>",
                                    "</nfeProc>",
                                    "</procNFe>",
                                    "<?",
                                    "</NXe>",
                                    "</Ne",
                                    "</nfeProx>",
                                    "</nNF>",
                                    "</pICMS>",
                                    "<?xml",
                                    "</",
                                    "<",
                                    "<!--",
                                    "<!",
                                    "!",
                                    "&#x41;",
                                    "texto comum sem marcas, de algum tamanho"};
  std::mt19937 rng(11);
  for (int caso = 0; caso < 2000; ++caso) {
    std::string texto;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) texto += pecas[rng() % std::size(pecas)];
    const std::unique_ptr<char[]> bytes(new char[texto.empty() ? 1 : texto.size()]);
    std::copy(texto.begin(), texto.end(), bytes.get());
    const std::string_view exato(bytes.get(), texto.size());
    const std::size_t de = rng() % (texto.size() + 2);
    std::array<bool, MarcasDeNota::kQuantas> procurar{};
    for (bool& p : procurar) p = rng() % 3 != 0;
    const auto achadas = BuscarMarcasDeNota(exato, de, procurar);
    for (std::size_t k = 0; k < MarcasDeNota::kQuantas; ++k) {
      const std::size_t esperada = procurar[k]
                                       ? std::string_view(texto).find(MarcasDeNota::kMarcas[k], de)
                                       : std::string_view::npos;
      ASSERT_EQ(achadas[k], esperada)
          << "\"" << texto << "\" " << MarcasDeNota::kMarcas[k] << " from " << de;
    }
  }
}

// A pattern whose last byte is cut off by the end of the text, at every offset of the
// wide steps, in an exactly sized buffer: found nowhere, and nothing read past the end.
TEST(BuscaTexto, PatternCutByTheEndIsNotFound) {
  for (const std::string_view padrao : {"<nfeProc>", "</NFe>", "<total", "Reference URI="}) {
    for (std::size_t antes = 0; antes <= 140; ++antes) {
      const std::string texto =
          std::string(antes, 'x') + std::string(padrao.substr(0, padrao.size() - 1));
      const std::unique_ptr<char[]> bytes(new char[texto.size()]);
      std::copy(texto.begin(), texto.end(), bytes.get());
      EXPECT_EQ(BuscarTexto(std::string_view(bytes.get(), texto.size()), padrao),
                std::string_view::npos)
          << padrao << " after " << antes;
    }
  }
}

// Every length and offset around the sixty-four- and eight-byte steps, each byte value
// from 0x80 up, against a plain walk; the buffer is exactly sized so that the address
// sanitizer sees any read past it.
TEST(PrimeiroNaoAscii, FindsTheFirstHighByteFromAnyStart) {
  for (std::size_t n = 0; n <= 140; ++n) {
    for (std::size_t alto = 0; alto <= n; ++alto) {
      const std::unique_ptr<char[]> bytes(new char[n == 0 ? 1 : n]);
      std::fill(bytes.get(), bytes.get() + n, '<');
      if (alto < n) bytes[alto] = static_cast<char>(0x80 + (alto % 128));
      const std::string_view texto(bytes.get(), n);
      for (const std::size_t de : {std::size_t{0}, alto / 2, alto, alto + 1}) {
        if (de > n) continue;
        const std::size_t esperado = alto >= de && alto < n ? alto : n;
        ASSERT_EQ(PrimeiroNaoAscii(texto, de), esperado) << n << " " << alto << " " << de;
      }
    }
  }
}

// Texts from empty to several blocks long, from no '<' to nothing but '<' (a block's
// every byte a match), each filled into a vector that held more entries before, against
// a plain walk; exactly sized buffers let the address sanitizer see any read past them.
TEST(PosicoesDoByte, FindsEveryOccurrenceInOrder) {
  std::mt19937 rng(17);
  std::vector<std::uint32_t> posicoes(500, 7);  // left over from an earlier text
  for (std::size_t n = 0; n <= 300; n += 1 + n / 20) {
    for (const int porCento : {0, 5, 50, 100}) {
      const std::unique_ptr<char[]> bytes(new char[n == 0 ? 1 : n]);
      std::vector<std::uint32_t> esperadas;
      for (std::size_t i = 0; i < n; ++i) {
        const bool menor = static_cast<int>(rng() % 100) < porCento;
        bytes[i] = menor ? '<' : static_cast<char>('a' + rng() % 26);
        if (menor) esperadas.push_back(static_cast<std::uint32_t>(i));
      }
      PosicoesDoByte(std::string_view(bytes.get(), n), '<', posicoes);
      ASSERT_EQ(posicoes, esperadas) << n << " bytes, " << porCento << "% '<'";
    }
  }
}

}  // namespace
}  // namespace nfe
