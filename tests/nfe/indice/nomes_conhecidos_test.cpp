#include "nfe/indice/nomes_conhecidos.h"

#include <gtest/gtest.h>

#include <string>

#include "nfe/indice/hash_nome_tag.h"
#include "nfe/indice/nome_tag.h"

namespace nfe {
namespace {

std::string Minusculas(std::string_view nome) {
  std::string r(nome);
  for (char& c : r) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return r;
}

// The compile-time search and the run-time table must give every listed name, in any
// case, the same number: a tag filed under one and asked for by the other would
// otherwise read as absent.
TEST(NomesConhecidos, EveryListedNameHasOneNumberInAnyCaseAtCompileAndRunTime) {
  for (int i = 0; i < nomes_conhecidos::kQuantidade; ++i) {
    const std::string_view nome = nomes_conhecidos::kNomes[i];
    for (const std::string& escrito : {std::string(nome), Minusculas(nome)}) {
      EXPECT_EQ(nomes_conhecidos::Numero(escrito), i) << escrito;
      EXPECT_EQ(
          nomes_conhecidos::NumeroDe(escrito.data(), escrito.size(), HashNomeTag::De(escrito)), i)
          << escrito;
      EXPECT_EQ(NomeTag(escrito).Numero(), i) << escrito;
      // As indexing asks, with the bytes that follow a name in a document readable.
      const std::string seguido = escrito + ">resto do texto";
      EXPECT_EQ(nomes_conhecidos::NumeroDe(seguido.data(), escrito.size(), HashNomeTag::De(escrito),
                                           true),
                i)
          << escrito;
    }
  }
}

TEST(NomesConhecidos, OtherNamesHaveNone) {
  // Clearing bit 5 turns digits into control characters, which the word compare
  // must tell apart: same hash, same folded bytes, another name.
  const std::string parecido = std::string("X\x15\x10\x19") + "CERTIFICATE";
  ASSERT_EQ(HashNomeTag::De(parecido), HashNomeTag::De("X509CERTIFICATE"));
  const std::string seguido = parecido + "</X509Certificate>";
  EXPECT_EQ(
      nomes_conhecidos::NumeroDe(seguido.data(), parecido.size(), HashNomeTag::De(parecido), true),
      -1);
  EXPECT_EQ(nomes_conhecidos::Numero(parecido), -1);

  for (const std::string_view nome : {"", "vBCX", "vB", "det nItem=\"1\"", "DE", "zzz", "v BC"}) {
    EXPECT_EQ(nomes_conhecidos::Numero(nome), -1) << nome;
    EXPECT_EQ(nomes_conhecidos::NumeroDe(nome.data(), nome.size(), HashNomeTag::De(nome)), -1)
        << nome;
  }
  // A slot's compare looks at every byte of both words, whatever the hash says.
  const int numero = nomes_conhecidos::Numero("X509CERTIFICATE");
  const std::uint32_t espalho = HashNomeTag::De("X509CERTIFICATE");
  for (std::size_t i = 0; i < 15; ++i) {
    std::string outro = "x509certificate, e o resto";
    std::uint64_t primeira, segunda;
    HashNomeTag::PalavrasCurtas(outro.data(), 15, primeira, segunda);
    EXPECT_EQ(nomes_conhecidos::NumeroDePalavras(primeira, segunda, 15, espalho, true), numero);
    outro[i] = '_';
    HashNomeTag::PalavrasCurtas(outro.data(), 15, primeira, segunda);
    EXPECT_EQ(nomes_conhecidos::NumeroDePalavras(primeira, segunda, 15, espalho, true), -1) << i;
  }
  static_assert(NomeTag("vBC").Numero() == nomes_conhecidos::Numero("VBC"));
  static_assert(NomeTag("vBC").Numero() >= 0);
  static_assert(NomeTag("naoListado").Numero() == -1);
}

}  // namespace
}  // namespace nfe
