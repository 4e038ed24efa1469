/*
 * Checks which paths ListarArquivos returns for a folder tree, and the name rule NomeDeNotaFiscal
 * applies. Each test builds its tree with Criar under a temporary root of its own, then compares
 * the list with paths spelled out from that root. Directory order is not specified, so lists of
 * several files are sorted with Ordenado first, except where the grouping itself is tested.
 */
#include "archive/listagem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace archive {
namespace {

namespace fs = std::filesystem;

class ListagemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = (fs::temp_directory_path() /
             ("queltra-listagem-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                .string();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
  }
  void TearDown() override { fs::remove_all(raiz_); }
  void Criar(const std::string& relativo) {
    const fs::path caminho = fs::path(raiz_) / relativo;
    fs::create_directories(caminho.parent_path());
    // The content is no invoice, so a listed file was chosen by its name.
    std::ofstream(caminho) << "x";
  }
  static std::vector<std::string> Ordenado(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  std::string raiz_;
};

TEST_F(ListagemTest, NamesEndingInNfeXmlAnyCaseAreListedOthersAreNot) {
  struct Caso {
    const char* nome;
    bool listado;
  };
  const Caso casos[] = {
      {"a-nfe.xml", true},   {"x-NFE.XML", true},      {"nfe.xml", true},
      {"procNfE.Xml", true}, {"x-nfe.xml.bak", false}, {"x-nfe.xm", false},
      {"x-cte.xml", false},  {"fe.xml", false},        {".hidden-nfe.xml", true},
  };
  std::vector<std::string> esperados;
  for (const Caso& caso : casos) {
    // The same table checks the name rule directly and then, through the files created here, the
    // listing.
    EXPECT_EQ(NomeDeNotaFiscal(caso.nome), caso.listado) << caso.nome;
    Criar(caso.nome);
    if (caso.listado) esperados.push_back(raiz_ + "/" + caso.nome);
  }
  EXPECT_EQ(Ordenado(ListarArquivos(raiz_, false)), Ordenado(esperados));
}

TEST_F(ListagemTest, SubFoldersAtAnyDepthOnlyWithTheFlagAndFoldersAreNeverListed) {
  Criar("1-nfe.xml");
  Criar("sub/2-nfe.xml");
  Criar("sub/fundo/mais/3-nfe.xml");
  // This folder and the empty one below have names that pass the rule. Neither may appear itself,
  // though the file inside this one must with the flag on.
  Criar("pasta-nfe.xml/4-nfe.xml");
  fs::create_directories(fs::path(raiz_) / "vazia-nfe.xml");

  EXPECT_EQ(ListarArquivos(raiz_, false), std::vector<std::string>{raiz_ + "/1-nfe.xml"});
  EXPECT_EQ(Ordenado(ListarArquivos(raiz_, true)),
            Ordenado({raiz_ + "/1-nfe.xml", raiz_ + "/sub/2-nfe.xml",
                      raiz_ + "/sub/fundo/mais/3-nfe.xml", raiz_ + "/pasta-nfe.xml/4-nfe.xml"}));
}

TEST_F(ListagemTest, ASubFoldersFilesComeTogetherWhereItWasMet) {
  Criar("a/1-nfe.xml");
  Criar("a/2-nfe.xml");
  Criar("a/b/3-nfe.xml");
  Criar("4-nfe.xml");
  const std::vector<std::string> lista = ListarArquivos(raiz_, true);
  ASSERT_EQ(lista.size(), 4u);
  // Depth first: every path under a/ is contiguous in the list.
  std::vector<std::size_t> emA;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (lista[i].rfind(raiz_ + "/a/", 0) == 0) emA.push_back(i);
  }
  ASSERT_EQ(emA.size(), 3u);
  // Three neighbours span two positions, as 0 to 2 or 1 to 3. With 4-nfe.xml among them the span
  // would be 3.
  EXPECT_EQ(emA.back() - emA.front(), 2u);
}

TEST_F(ListagemTest, TheFolderTextIsUsedAsGivenAndAMissingFolderGivesNothing) {
  Criar("1-nfe.xml");
  // The folder text is joined with a slash and not normalised, hence the double one.
  EXPECT_EQ(ListarArquivos(raiz_ + "/", false), std::vector<std::string>{raiz_ + "//1-nfe.xml"});
  EXPECT_TRUE(ListarArquivos(raiz_ + "/nao-existe", true).empty());
  // A path to a file, given as the folder, also yields an empty list.
  EXPECT_TRUE(ListarArquivos(raiz_ + "/1-nfe.xml", true).empty());
}

TEST_F(ListagemTest, ALinkBackUpTheTreeIsEnteredOnce) {
  Criar("sub/1-nfe.xml");
  // The link leads back to the root, so following it freely would list the same file again as
  // sub/volta/sub/1-nfe.xml and deeper.
  fs::create_directory_symlink(raiz_, fs::path(raiz_) / "sub" / "volta");
  EXPECT_EQ(ListarArquivos(raiz_, true), std::vector<std::string>{raiz_ + "/sub/1-nfe.xml"});
}

}  // namespace
}  // namespace archive
