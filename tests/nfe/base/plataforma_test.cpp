/*
 * Runs the platform functions against the real file system and real processes: program path, UTF-8
 * file names, terminal check, flushing, and whole or partial reads. Tests put their files in the
 * system temporary folder under random names and compare the result with bytes they wrote
 * themselves, often reading them back through Conteudo. ArquivoTemporario only chooses a path and
 * cleans it up; the test or the process it starts creates the file. Two tests need a second
 * process: one runs this same program again as a worker, the other forks a child whose read may
 * block.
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
#include <system_error>

#include "nfe/base/erros.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace nfe {
namespace {

namespace fs = std::filesystem;

// A file of the test's own in the temporary folder, removed at the end.
class ArquivoTemporario {
 public:
  // Nothing is created here, so the path is free for fopen, a worker process or mkfifo, which
  // fails on a name already taken. Two random numbers keep parallel runs apart.
  explicit ArquivoTemporario(const std::string& sufixo) {
    std::random_device aleatorio;
    caminho_ = fs::temp_directory_path() /
               ("queltra_plataforma_" + std::to_string(aleatorio()) + "_" + std::to_string(aleatorio()) + sufixo);
  }
  ~ArquivoTemporario() {
    // With an error_code, remove does not throw when it fails; an exception leaving a destructor
    // would end the program.
    std::error_code erro;
    fs::remove(caminho_, erro);
  }
  // A copy would remove the file on its own destruction while the first object still uses the
  // path.
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
  const fs::path& caminho() const { return caminho_; }

 private:
  fs::path caminho_;
};

// Binary mode keeps \r\n as it is on Windows. A file that cannot be opened gives an empty string,
// not an error.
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
  // The stem leaves out an .exe ending, so one name serves each system.
  EXPECT_EQ(programa.stem(), "plataforma_test") << programa;
  EXPECT_EQ(PastaDoExecutavel(), programa.parent_path());
  EXPECT_EQ(fs::path(TextoDoCaminho(PastaDoExecutavel())), PastaDoExecutavel());
}

// Run by the test below in a process of its own, started from CaminhoDoExecutavel():
// it reports the folder it finds itself in through GoogleTest's XML report.
TEST(CaminhoDoExecutavel, DISABLED_Trabalhador) {
  ::testing::Test::RecordProperty("pasta", TextoDoCaminho(PastaDoExecutavel()));
}

TEST(CaminhoDoExecutavel, StartsAWorkerThatFindsTheSameFolder) {
  const ArquivoTemporario relatorio(".xml");
  // The quotes keep paths with spaces in one piece when the shell splits the line.
  std::string comando = "\"" + TextoDoCaminho(CaminhoDoExecutavel()) +
                        "\" --gtest_also_run_disabled_tests"
                        " --gtest_filter=CaminhoDoExecutavel.DISABLED_Trabalhador"
                        " --gtest_output=xml:\"" + TextoDoCaminho(relatorio.caminho()) + "\"";
#if defined(_WIN32)
  // cmd.exe drops the first and last quote of the line when it starts with one.
  comando = "\"" + comando + " > NUL 2>&1\"";
#else
  comando += " > /dev/null 2>&1";
#endif
  ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
  const std::string xml = Conteudo(relatorio.caminho());
  // By default GoogleTest also exits with 0 when the filter matches nothing, so the exit status
  // alone would not show that the worker ran.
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
    // The second name holds a folder of its own, which must exist before the file can be opened.
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary) << nome;
    EXPECT_EQ(Conteudo(CaminhoDoTexto(caminho)), nome);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept; "Notas
    // de emissão/ação 1-nfe.xml" leaves "ação 1-nfe.xml".
    EXPECT_EQ(TextoDoCaminho(arquivo.filename()), nome.substr(nome.rfind('/') + 1));
    // Writing and reading through the same conversion would agree even if the name on disk were
    // wrong, so the folder listing is compared too.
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
  // The explicit length of 13 keeps the null byte and what follows; built from the literal alone,
  // the string would end after "%PDF\r\n".
  const std::string bytes("%PDF\r\n\0\xFF fim\n", 13);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fluxo), bytes.size());
  EXPECT_TRUE(GravarNoDisco(fluxo));
  // The stream is still open here: so few bytes could otherwise wait in the C library's buffer,
  // and this second reader would not see them.
  EXPECT_EQ(Conteudo(arquivo.caminho()), bytes);
  std::fclose(fluxo);
}

TEST(LerArquivoInteiro, AFileIsReadByteForByteAndAFolderOrAMissingFileRaisesItsError) {
  ArquivoTemporario arquivo(".xml");
  // sizeof counts the literal's closing null, so one is taken off: 11 bytes, with a null inside
  // and an \xE7 that is not valid UTF-8.
  const char kBytes[] = "<a>\0\r\n\xE7</a>";
  const std::string bytes(kBytes, sizeof kBytes - 1);
  std::ofstream(arquivo.caminho(), std::ios::binary) << bytes;
  EXPECT_EQ(LerArquivoInteiro(TextoDoCaminho(arquivo.caminho())), bytes);

  const std::pair<std::string, std::errc> casos[] = {
      {TextoDoCaminho(fs::temp_directory_path()), std::errc::is_a_directory},
      {TextoDoCaminho(arquivo.caminho()) + ".nao-existe", std::errc::no_such_file_or_directory},
  };
  for (const auto& [caminho, esperado] : casos) {
    SCOPED_TRACE(caminho);
    try {
      LerArquivoInteiro(caminho);
      ADD_FAILURE() << "no error";
    } catch (const std::system_error& erro) {
      // An error_code equals a condition by meaning, not by number, so a system's own code for the
      // same failure also matches.
      EXPECT_EQ(erro.code(), std::make_error_condition(esperado));
      EXPECT_NE(std::string(erro.what()).find(caminho), std::string::npos) << erro.what();
    }
  }
}

// What the import reads to tell an event from an invoice: the start, never more.
TEST(LerInicioDoArquivo, ReadsAtMostTheLimitAndAShorterFileWhole) {
  ArquivoTemporario arquivo(".xml");
  std::string bytes(70000, 'x');
  // A repeating alphabet, unlike a single letter, shows a read that starts at the wrong offset.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  std::ofstream(arquivo.caminho(), std::ios::binary) << bytes;
  const std::string caminho = TextoDoCaminho(arquivo.caminho());
  // The limits surround the file's 70000 bytes; substr stops at the end, so 70001 and 1 << 20 both
  // expect the whole text.
  for (const std::size_t limite : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, bytes.size() - 1,
                                   bytes.size(), bytes.size() + 1, std::size_t{1} << 20}) {
    SCOPED_TRACE(limite);
    EXPECT_EQ(LerInicioDoArquivo(caminho, limite), bytes.substr(0, limite));
  }
}

#if !defined(_WIN32)
// Opening a FIFO to read waits for a writer. The read runs in a child process, so a
// reader that waits fails the test after a while instead of hanging it.
TEST(LerArquivoInteiro, AFifoIsRefusedWithoutWaitingForAWriter) {
  ArquivoTemporario fifo("-nfe.xml");
  ASSERT_EQ(::mkfifo(fifo.caminho().c_str(), 0600), 0);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    // The exit code carries the outcome to the parent: 0 for the right error and text, 1 for no
    // error, 2 for another text, 3 for another exception. Leaving by _exit skips the destructor of
    // fifo, which belongs to the parent.
    int codigo = 1;
    try {
      LerArquivoInteiro(fifo.caminho().string());
    } catch (const ErroArquivoNaoComum& erro) {
      codigo = std::string(erro.what()) == "não é um arquivo comum (é um FIFO)" ? 0 : 2;
    } catch (...) {
      codigo = 3;
    }
    ::_exit(codigo);
  }
  int estado = 0;
  pid_t terminou = 0;
  // waitpid with WNOHANG gives 0 while the child runs, so this polls 200 times at 50 ms, about ten
  // seconds, before giving up.
  for (int i = 0; i < 200 && terminou == 0; ++i) {
    terminou = ::waitpid(filho, &estado, WNOHANG);
    if (terminou == 0) ::usleep(50 * 1000);
  }
  if (terminou == 0) {
    ::kill(filho, SIGKILL);
    ::waitpid(filho, &estado, 0);
    FAIL() << "the read of the FIFO waited";
  }
  // WEXITSTATUS has a meaning only after a normal exit; a child ended by a signal stops here.
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0);
}
#endif

}  // namespace
}  // namespace nfe
