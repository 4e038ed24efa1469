/*
 * Checks the operating system layer against the real file system: where the running program lies,
 * paths turned into UTF-8 text and back, and C streams asked about a terminal or flushed. Files
 * made here go to the temporary folder under random names, so that runs side by side hardly
 * collide, and are removed afterwards. One test starts this same program again as a child process
 * and reads its answer from a GoogleTest XML report.
 */
#include "nfe/base/plataforma.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace nfe {
namespace {

namespace fs = std::filesystem;

// A file of the test's own in the temporary folder, removed at the end.
class ArquivoTemporario {
 public:
  // Only chooses a name. The file comes into being when a test, or the child process, opens the
  // path for writing.
  explicit ArquivoTemporario(const std::string& sufixo) {
    std::random_device aleatorio;
    caminho_ = fs::temp_directory_path() /
               ("queltra_plataforma_" + std::to_string(aleatorio()) + "_" + std::to_string(aleatorio()) + sufixo);
  }
  // The overload with an error_code reports failure without throwing, as a destructor needs, and a
  // file that was never created is no error for it.
  ~ArquivoTemporario() {
    std::error_code erro;
    fs::remove(caminho_, erro);
  }
  // A copy would own the same path, and whichever object died first would delete the file under
  // the other.
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
  const fs::path& caminho() const { return caminho_; }

 private:
  fs::path caminho_;
};

// Binary mode keeps "\r\n" and other bytes as they are on every platform. A file that cannot be
// opened gives empty text, which then fails the caller's comparison.
std::string Conteudo(const fs::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  std::ostringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

TEST(CaminhoDoExecutavel, IsThisTestProgramsFile) {
  const fs::path programa = CaminhoDoExecutavel();
  ASSERT_FALSE(programa.empty());
  EXPECT_TRUE(programa.is_absolute()) << programa;
  EXPECT_TRUE(fs::is_regular_file(programa)) << programa;
  // stem() drops the ".exe" of Windows. The build target has to keep the name plataforma_test for
  // this to hold.
  EXPECT_EQ(programa.stem(), "plataforma_test") << programa;
  EXPECT_EQ(PastaDoExecutavel(), programa.parent_path());
  EXPECT_EQ(fs::path(TextoDoCaminho(PastaDoExecutavel())), PastaDoExecutavel());
}

// Run by the test below in a process of its own, started from CaminhoDoExecutavel():
// it reports the folder it finds itself in through GoogleTest's XML report.
TEST(CaminhoDoExecutavel, DISABLED_Trabalhador) {
  ::testing::Test::RecordProperty("pasta", TextoDoCaminho(PastaDoExecutavel()));
}

// The child is narrowed by the filter to the DISABLED_ test above, which an ordinary run skips, so
// it does not start children of its own.
TEST(CaminhoDoExecutavel, StartsAWorkerThatFindsTheSameFolder) {
  const ArquivoTemporario relatorio(".xml");
  std::string comando = "\"" + TextoDoCaminho(CaminhoDoExecutavel()) +
                        "\" --gtest_also_run_disabled_tests"
                        " --gtest_filter=CaminhoDoExecutavel.DISABLED_Trabalhador"
                        " --gtest_output=xml:\"" + TextoDoCaminho(relatorio.caminho()) + "\"";
#if defined(_WIN32)
  // cmd.exe drops the first and last quote of the line when it starts with one.
  comando = "\"" + comando + " > NUL 2>&1\"";
#else
  // Silences the child, whose GoogleTest output would otherwise mix with that of this run.
  comando += " > /dev/null 2>&1";
#endif
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
  const std::string xml = Conteudo(relatorio.caminho());
  // A filter that matches nothing can still end with exit code 0, so the report must also show
  // that one test ran. Renaming the worker without changing the filter is caught here.
  EXPECT_NE(xml.find("tests=\"1\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("failures=\"0\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("name=\"pasta\" value=\"" + TextoDoCaminho(PastaDoExecutavel()) + "\""), std::string::npos) << xml;
}

TEST(CaminhoDoTexto, AUtf8NameIsTheFileOfThatName) {
  const fs::path pasta = fs::temp_directory_path() / ("queltra_plataforma_" + std::to_string(std::random_device()()));
  fs::create_directories(pasta);
  for (const std::string nome : {"nota.xml", "Notas de emissão/ação 1-nfe.xml", "Ç€ü.xml"}) {
    const std::string caminho = TextoDoCaminho(pasta) + "/" + nome;
    const fs::path arquivo = CaminhoDoTexto(caminho);
    EXPECT_EQ(TextoDoCaminho(arquivo), caminho);
    // The second name has a folder in it, which must exist before the file can be opened. For the
    // others this does nothing.
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary) << nome;
    EXPECT_EQ(Conteudo(CaminhoDoTexto(caminho)), nome);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is compared.
    EXPECT_EQ(TextoDoCaminho(arquivo.filename()), nome.substr(nome.rfind('/') + 1));
    // Writing and reading go through the same conversion and would agree even on a garbled name.
    // The folder listing shows the name the system really stored.
    bool listado = false;
    for (const auto& entrada : fs::directory_iterator(arquivo.parent_path()))
      listado = listado || TextoDoCaminho(entrada.path().filename()) == TextoDoCaminho(arquivo.filename());
    EXPECT_TRUE(listado) << caminho;
  }
  fs::remove_all(pasta);
}

TEST(EhTerminal, AFileIsNoTerminal) {
  const ArquivoTemporario arquivo(".txt");
  std::FILE* fluxo = std::fopen(TextoDoCaminho(arquivo.caminho()).c_str(), "wb");
  ASSERT_NE(fluxo, nullptr);
  EXPECT_FALSE(EhTerminal(fluxo));
  std::fclose(fluxo);
}

TEST(GravarNoDisco, WhatWasBufferedIsInTheFileBeforeItCloses) {
  const ArquivoTemporario arquivo(".bin");
  std::FILE* fluxo = std::fopen(TextoDoCaminho(arquivo.caminho()).c_str(), "wb");
  ASSERT_NE(fluxo, nullptr);
  // The length is given because of the NUL in the middle; from the pointer alone the string would
  // end after 6 of the 13 bytes.
  const std::string bytes("%PDF\r\n\0\xFF fim\n", 13);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fluxo), bytes.size());
  EXPECT_TRUE(GravarNoDisco(fluxo));
  // Read through a second handle while the first is still open, so bytes left in the stream's
  // buffer would be missing here. Closing first would flush them and prove nothing.
  EXPECT_EQ(Conteudo(arquivo.caminho()), bytes);
  std::fclose(fluxo);
}

}  // namespace
}  // namespace nfe
