/*
 * Runs the archive's file listing against real folders on disk and compares the paths it returns
 * as plain text. Each test gets an empty folder of its own, fills it with one-byte files, lists it
 * with or without sub-folders, and checks the paths found, the problems reported, or both.
 * Directory order is up to the file system, so lists of several paths are sorted before they are
 * compared. The tests that need FIFOs, file links or permissions are built only off Windows.
 */
#include "archive/listagem.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    // A run that was killed never reached TearDown, and its leftover files would turn up in this
    // run's lists.
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
  }
  void TearDown() override { fs::remove_all(raiz_); }
  // Makes the missing parent folders too, so "sub/fundo/mais/3-nfe.xml" creates three. The
  // temporary stream closes at the end of its statement, so the file is on disk when this returns.
  void Criar(const std::string& relativo) {
    const fs::path caminho = fs::path(raiz_) / relativo;
    fs::create_directories(caminho.parent_path());
    std::ofstream(caminho) << "x";
  }
  // Duplicates are kept, so a file listed twice still fails the comparison.
  static std::vector<std::string> Ordenado(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // Has no trailing slash; expected paths are built by adding "/" and a name to it.
  std::string raiz_;
};

TEST_F(ListagemTest, NamesEndingInNfeXmlAnyCaseAreListedOthersAreNot) {
  struct Caso {
    const char* nome;
    bool listado;
  };
  // "nfe.xml" is the suffix and nothing more, and "fe.xml" is one letter short of it. No two names
  // differ only by case, so each gets its own file even where the file system ignores case.
  const Caso casos[] = {
      {"a-nfe.xml", true},   {"x-NFE.XML", true},      {"nfe.xml", true},
      {"procNfE.Xml", true}, {"x-nfe.xml.bak", false}, {"x-nfe.xm", false},
      {"x-cte.xml", false},  {"fe.xml", false},        {".hidden-nfe.xml", true},
  };
  std::vector<std::string> esperados;
  for (const Caso& caso : casos) {
    EXPECT_EQ(NomeDeNotaFiscal(caso.nome), caso.listado) << caso.nome;
    Criar(caso.nome);
    if (caso.listado) esperados.push_back(raiz_ + "/" + caso.nome);
  }
  EXPECT_EQ(Ordenado(ListarArquivos(raiz_, false).arquivos), Ordenado(esperados));
}

TEST_F(ListagemTest, SubFoldersAtAnyDepthOnlyWithTheFlagAndFoldersAreNeverListed) {
  Criar("1-nfe.xml");
  Criar("sub/2-nfe.xml");
  Criar("sub/fundo/mais/3-nfe.xml");
  Criar("pasta-nfe.xml/4-nfe.xml");
  // Being empty, this folder could only appear in a list under its own name.
  fs::create_directories(fs::path(raiz_) / "vazia-nfe.xml");

  EXPECT_EQ(ListarArquivos(raiz_, false).arquivos, std::vector<std::string>{raiz_ + "/1-nfe.xml"});
  EXPECT_EQ(Ordenado(ListarArquivos(raiz_, true).arquivos),
            Ordenado({raiz_ + "/1-nfe.xml", raiz_ + "/sub/2-nfe.xml",
                      raiz_ + "/sub/fundo/mais/3-nfe.xml", raiz_ + "/pasta-nfe.xml/4-nfe.xml"}));
}

TEST_F(ListagemTest, ASubFoldersFilesComeTogetherWhereItWasMet) {
  Criar("a/1-nfe.xml");
  Criar("a/2-nfe.xml");
  Criar("a/b/3-nfe.xml");
  Criar("4-nfe.xml");
  const std::vector<std::string> lista = ListarArquivos(raiz_, true).arquivos;
  ASSERT_EQ(lista.size(), 4u);
  // Depth first: every path under a/ is contiguous in the list.
  std::vector<std::size_t> emA;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (lista[i].rfind(raiz_ + "/a/", 0) == 0) emA.push_back(i);
  }
  ASSERT_EQ(emA.size(), 3u);
  // Three ascending positions are contiguous only when the last is two past the first: 0,1,2 or
  // 1,2,3 pass, while 0,1,3 gives 3. Where 4-nfe.xml falls is left open.
  EXPECT_EQ(emA.back() - emA.front(), 2u);
}

TEST_F(ListagemTest, TheFolderTextIsUsedAsGiven) {
  Criar("1-nfe.xml");
  const Listagem listagem = ListarArquivos(raiz_ + "/", false);
  // The given "/" and the separator both stay, hence the double slash: the path is not normalised.
  EXPECT_EQ(listagem.arquivos, std::vector<std::string>{raiz_ + "//1-nfe.xml"});
  EXPECT_TRUE(listagem.problemas.empty());
  EXPECT_FALSE(listagem.pastaInvalida);
}

// A folder that cannot be listed is not an empty one: the listing says why.
TEST_F(ListagemTest, AFolderThatCannotBeListedIsNamedWithItsReason) {
  Criar("1-nfe.xml");
  struct Caso {
    std::string pasta;
    std::string motivo;
  };
  // The last case goes through a regular file as if it were a folder, and is reported as missing,
  // not as "não é uma pasta".
  const Caso casos[] = {
      {raiz_ + "/nao-existe", "a pasta não existe"},
      {raiz_ + "/1-nfe.xml", "não é uma pasta"},
      {raiz_ + "/1-nfe.xml/sub", "a pasta não existe"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.pasta);
    const Listagem listagem = ListarArquivos(caso.pasta, true);
    EXPECT_TRUE(listagem.arquivos.empty());
    EXPECT_TRUE(listagem.pastaInvalida);
    ASSERT_EQ(listagem.problemas.size(), 1u);
    EXPECT_EQ(listagem.problemas[0].caminho, caso.pasta);
    EXPECT_EQ(listagem.problemas[0].motivo, caso.motivo);
  }
}

#if !defined(_WIN32)
// Opening a FIFO to read waits for a writer, forever if none comes: such an entry,
// or anything else that is not a regular file, is named and never opened.
TEST_F(ListagemTest, AnEntryThatIsNotARegularFileIsNamedAndNotListed) {
  Criar("1-nfe.xml");
  const std::string fifo = raiz_ + "/2-nfe.xml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(raiz_ + "/nada", fs::path(raiz_) / "3-nfe.xml");
  // A link to a regular file is listed under the link's own path, not its target's.
  fs::create_symlink(raiz_ + "/1-nfe.xml", fs::path(raiz_) / "4-nfe.xml");
  // Not an invoice's name: nothing to say about it.
  ASSERT_EQ(::mkfifo((raiz_ + "/outro.txt").c_str(), 0600), 0);

  const Listagem listagem = ListarArquivos(raiz_, false);
  EXPECT_EQ(Ordenado(listagem.arquivos), Ordenado({raiz_ + "/1-nfe.xml", raiz_ + "/4-nfe.xml"}));
  EXPECT_FALSE(listagem.pastaInvalida);
  std::vector<std::string> problemas;
  for (const ProblemaListagem& problema : listagem.problemas)
    problemas.push_back(problema.caminho + ": " + problema.motivo);
  EXPECT_EQ(Ordenado(problemas),
            Ordenado({fifo + ": não é um arquivo comum (é um FIFO)",
                      raiz_ + "/3-nfe.xml: ligação para um caminho que não existe"}));
}

// The files of the folders that can be read are listed; the one that cannot is named.
// Run as another user when the test runs as root, whom no permission stops.
TEST_F(ListagemTest, ASubFolderThatCannotBeReadIsNamedAndTheOthersAreListed) {
  Criar("1-nfe.xml");
  Criar("fechada/2-nfe.xml");
  Criar("aberta/3-nfe.xml");
  fs::permissions(raiz_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(fs::path(raiz_) / "aberta",
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(fs::path(raiz_) / "fechada", fs::perms::none);
  // Returns a bool instead of using EXPECT, because a failure recorded in the forked child would
  // not reach the parent. The size is tested before problemas[0] is read.
  const auto conferir = [this] {
    const Listagem listagem = ListarArquivos(raiz_, true);
    return !listagem.pastaInvalida &&
           Ordenado(listagem.arquivos) ==
               Ordenado({raiz_ + "/1-nfe.xml", raiz_ + "/aberta/3-nfe.xml"}) &&
           listagem.problemas.size() == 1 &&
           listagem.problemas[0].caminho == raiz_ + "/fechada" &&
           listagem.problemas[0].motivo == "a pasta não pôde ser lida (permissão negada)";
  };
  bool certo = false;
  if (::geteuid() != 0) {
    certo = conferir();
  } else {
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
      // The group goes first: once setuid has given up root, setgid would be refused. Leaving by
      // _exit keeps the child from running TearDown on the parent's folder.
      const bool outro = ::setgid(65534) == 0 && ::setuid(65534) == 0;
      ::_exit(outro && conferir() ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // A child ended by a signal counts as a failure too.
    certo = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
  }
  // Restored before the result is checked, so that TearDown can enter the folder and delete it.
  fs::permissions(fs::path(raiz_) / "fechada", fs::perms::owner_all);
  EXPECT_TRUE(certo);
}
#endif

TEST_F(ListagemTest, ALinkBackUpTheTreeIsEnteredOnce) {
  Criar("sub/1-nfe.xml");
  // sub/volta points back to the root; without a memory of folders visited, the same file would
  // come again as sub/volta/sub/1-nfe.xml, and so on deeper.
  fs::create_directory_symlink(raiz_, fs::path(raiz_) / "sub" / "volta");
  EXPECT_EQ(ListarArquivos(raiz_, true).arquivos, std::vector<std::string>{raiz_ + "/sub/1-nfe.xml"});
}

}  // namespace
}  // namespace archive
