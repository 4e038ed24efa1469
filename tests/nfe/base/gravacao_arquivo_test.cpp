// Writing files on a disk that fills up: a file that could not be written whole is
// never left under its name (nor under a temporary one), the error says the file and
// "sem espaço no disco", and a file already there stays whole.
#include "nfe/base/gravacao_arquivo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nfe/base/disco_pequeno.h"
#include "nfe/base/lote_arquivos.h"
#include "nfe/base/plataforma.h"

namespace nfe {
namespace {

std::vector<std::string> Nomes(const std::filesystem::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta))
    if (entrada.path().filename() != "enchimento") nomes.push_back(TextoDoCaminho(entrada.path().filename()));
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::string Ler(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

void EsperarSemEspaco(const ErroGravacao& erro, const std::filesystem::path& arquivo) {
  EXPECT_EQ(erro.Motivo(), std::errc::no_space_on_device) << erro.what();
  EXPECT_EQ(std::string(erro.what()), arquivo.string() + ": sem espaço no disco");
}

// Bytes that fit in the C library's buffer fail only when it is flushed; bytes larger
// than the free space fail while they are written.
class DiscoCheio : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DiscoCheio, OnAFullDiskAFileThatDoesNotFitIsNotLeftAndTheOldOneStaysWhole) {
  teste::DiscoPequeno disco(64 * 1024);
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  const std::filesystem::path velho = disco.Pasta() / "velho.pdf";
  const std::filesystem::path novo = disco.Pasta() / "novo.pdf";
  GravarNoLugar(velho, "antigo e inteiro");
  disco.Encher();
  const std::string bytes(GetParam(), 'n');

  for (const std::filesystem::path& destino : {velho, novo}) {
    try {
      GravarNoLugar(destino, bytes);
      ADD_FAILURE() << destino << " was written on a full disk";
    } catch (const ErroGravacao& erro) {
      EsperarSemEspaco(erro, destino);
    }
  }
  try {
    GravarArquivo(novo, bytes, false);
    ADD_FAILURE() << "written on a full disk";
  } catch (const ErroGravacao& erro) {
    EsperarSemEspaco(erro, novo);
  }
  EXPECT_EQ(Nomes(disco.Pasta()), std::vector<std::string>{"velho.pdf"});
  EXPECT_EQ(Ler(velho), "antigo e inteiro");
}

INSTANTIATE_TEST_SUITE_P(GravacaoArquivo, DiscoCheio, ::testing::Values(100, 200 * 1024));

// A batch that meets a full disk half-way: the files written before are whole and go
// in place; the one that did not fit leaves nothing, and the batch goes on once there
// is room again.
TEST(LoteDeArquivos, AFullDiskHalfWayLosesOnlyTheFileThatDidNotFit) {
  teste::DiscoPequeno disco(64 * 1024);
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  LoteDeArquivos lote(std::chrono::hours(1));
  lote.Gravar(disco.Pasta() / "a.xml", std::string(8000, 'a'));
  disco.Encher();
  try {
    lote.Gravar(disco.Pasta() / "b.xml", std::string(8000, 'b'));
    ADD_FAILURE() << "b.xml was written on a full disk";
  } catch (const ErroGravacao& erro) {
    EsperarSemEspaco(erro, disco.Pasta() / "b.xml");
  }
  disco.Liberar();
  lote.Gravar(disco.Pasta() / "c.xml", "c");
  EXPECT_TRUE(lote.Concluir().empty());
  EXPECT_EQ(lote.Colocados(), 2);
  EXPECT_EQ(Nomes(disco.Pasta()), (std::vector<std::string>{"a.xml", "c.xml"}));
  EXPECT_EQ(Ler(disco.Pasta() / "a.xml"), std::string(8000, 'a'));
}

// On any system: a file in a folder that is not there is named with the reason, and a
// batch puts each of its files in place once, the later bytes of one written twice,
// with no temporary name left.
TEST(GravacaoArquivo, AFolderThatIsNotThereIsNamedWithTheReason) {
  const std::filesystem::path arquivo = std::filesystem::temp_directory_path() / "queltra-nao-existe" / "a.pdf";
  try {
    GravarNoLugar(arquivo, "x");
    ADD_FAILURE() << "written into a folder that is not there";
  } catch (const ErroGravacao& erro) {
    EXPECT_EQ(std::string(erro.what()), TextoDoCaminho(arquivo) + ": arquivo não encontrado");
  }
}

TEST(LoteDeArquivos, EachFileReachesItsNameOnceWithItsLastBytes) {
  const std::filesystem::path pasta = std::filesystem::temp_directory_path() / ("queltra-lote-" + std::to_string(IdDoProcesso()));
  std::filesystem::create_directories(pasta);
  {
    LoteDeArquivos lote(std::chrono::hours(1));
    lote.Gravar(pasta / "a.xml", "primeiro");
    lote.Gravar(pasta / CaminhoDoTexto("b ç.xml"), "b");
    lote.Gravar(pasta / "a.xml", "segundo");
    EXPECT_TRUE(lote.Concluir().empty());
  }
  EXPECT_EQ(Nomes(pasta), (std::vector<std::string>{"a.xml", "b ç.xml"}));
  EXPECT_EQ(Ler(pasta / "a.xml"), "segundo");
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace nfe
