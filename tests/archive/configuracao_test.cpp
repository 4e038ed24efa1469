/*
 * Checks how the server, database, port, user and passwords are put together from sys.txt,
 * banco.txt, queltra.ini and the environment. Each test writes its files into two fresh folders,
 * calls CarregarConfiguracao and compares the result or the error raised. Environment variables
 * belong to the whole process, so the fixture clears them both before and after each test, or one
 * test's override would reach the next.
 */
#include "archive/configuracao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace archive {
namespace {

namespace fs = std::filesystem;

// A folder beside the "executable" and a fallback folder, both fresh, with the
// environment pointing the fallback there and no overrides set.
class ConfiguracaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raiz_ = fs::temp_directory_path() /
            ("queltra-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed leaves its folder behind, and an old sys.txt in it would change which
    // file is found.
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "exe");
    fs::create_directories(raiz_ / "bkp");
    setenv("QUELTRA_BKP", (raiz_ / "bkp").c_str(), 1);
    // A port, user or password exported in the shell that runs the tests would replace the
    // defaults they expect.
    unsetenv("QUELTRA_MYSQL_PORT");
    unsetenv("QUELTRA_MYSQL_USER");
    unsetenv("QUELTRA_MYSQL_PASSWORD");
  }
  void TearDown() override {
    fs::remove_all(raiz_);
    unsetenv("QUELTRA_BKP");
    unsetenv("QUELTRA_MYSQL_PORT");
    unsetenv("QUELTRA_MYSQL_USER");
    unsetenv("QUELTRA_MYSQL_PASSWORD");
  }
  void Escrever(const std::string& pasta, const std::string& nome, const std::string& texto) {
    // Binary mode keeps "\r\n" and a missing final newline exactly as the test gives them. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(raiz_ / pasta / nome, std::ios::binary) << texto;
  }
  std::string Exe() const { return (raiz_ / "exe").string(); }

  fs::path raiz_;
};

TEST_F(ConfiguracaoTest, WithoutSysTxtAnywhereTheConfigurationErrorIsRaised) {
  // banco.txt alone is not enough: only sys.txt is required, and the message lists the folders in
  // search order.
  Escrever("exe", "banco.txt", "base\n");
  try {
    CarregarConfiguracao(Exe());
    FAIL() << "no error raised";
  } catch (const ErroConfiguracao& erro) {
    const std::string esperado =
        "Não existe o arquivo de configuração do sistema\n"
        "sys.txt não foi encontrado em nenhum destes lugares (procurados nesta ordem):\n"
        "  " + Exe() + "/sys.txt\n"
        "  " + (raiz_ / "bkp").string() + "/sys.txt\n"
        "Crie sys.txt em um deles com o nome ou o endereço do servidor MariaDB na primeira linha.";
    EXPECT_EQ(erro.what(), esperado);
  }
}

TEST_F(ConfiguracaoTest, FallbackFolderEndsInSeparatorAndFollowsTheEnvironment) {
  EXPECT_EQ(PastaReserva(), (raiz_ / "bkp").string() + "/");
  unsetenv("QUELTRA_BKP");
  setenv("HOME", (raiz_ / "casa").c_str(), 1);
  EXPECT_EQ(PastaReserva(), (raiz_ / "casa" / "bkp").string() + "/");
}

TEST_F(ConfiguracaoTest, EachFileIsResolvedOnItsOwnAndTheExecutableFolderWins) {
  // sys.txt is in both folders and the executable's wins; banco.txt is only in the fallback, so it
  // comes from there. The "\r" of the first line is dropped, but the spaces around the database
  // name are kept.
  Escrever("exe", "sys.txt", "servidor-local\r\nsegunda linha\n");
  Escrever("bkp", "sys.txt", "servidor-reserva\n");
  Escrever("bkp", "banco.txt", " base com brancos \nresto");
  const ConfiguracaoBanco config = CarregarConfiguracao(Exe());
  EXPECT_EQ(config.servidor, "servidor-local");
  EXPECT_EQ(config.banco, " base com brancos ");
  EXPECT_EQ(config.porta, 3306);
  EXPECT_EQ(config.usuario, "root");
  EXPECT_EQ(config.senhas, (std::vector<std::string>{"4061738", "4061738qz"}));
}

TEST_F(ConfiguracaoTest, MissingBancoTxtKeepsTheDefaultDatabaseAndAnEmptyLineIsKept) {
  // The empty first line is the answer: the server becomes "" and the second line is not tried.
  Escrever("bkp", "sys.txt", "\nservidor na segunda linha\n");
  const ConfiguracaoBanco config = CarregarConfiguracao(Exe());
  EXPECT_EQ(config.servidor, "");
  EXPECT_EQ(config.banco, "beleza");
}

TEST_F(ConfiguracaoTest, IniSettingsThenEnvironmentOverrideTheDefaults) {
  Escrever("exe", "sys.txt", "h");
  Escrever("exe", "queltra.ini",
           "[outro]\nporta=1\n[banco]\nporta=3310\nusuario = arquivista\nsenha1=a,b;c\n");
  // Only [banco] counts, so porta=1 under [outro] is ignored. senha1 is taken whole, comma and
  // semicolon included, and replaces the first password while the second default stays.
  ConfiguracaoBanco config = CarregarConfiguracao(Exe());
  EXPECT_EQ(config.porta, 3310);
  EXPECT_EQ(config.usuario, "arquivista");
  EXPECT_EQ(config.senhas, (std::vector<std::string>{"a,b;c", "4061738qz"}));

  setenv("QUELTRA_MYSQL_PORT", "3400", 1);
  setenv("QUELTRA_MYSQL_USER", "outro", 1);
  // Unlike senha1, the variable replaces the whole list, leaving one password to try.
  setenv("QUELTRA_MYSQL_PASSWORD", "unica", 1);
  config = CarregarConfiguracao(Exe());
  EXPECT_EQ(config.porta, 3400);
  EXPECT_EQ(config.usuario, "outro");
  EXPECT_EQ(config.senhas, (std::vector<std::string>{"unica"}));
}

TEST_F(ConfiguracaoTest, AnInvalidPortIsRefusedNamingWhereItCameFrom) {
  Escrever("exe", "sys.txt", "h");
  // Not a number, below the range, above 65535, and digits with a letter among them, which must
  // not be read as 33.
  for (const char* porta : {"abc", "0", "70000", "33o6", ""}) {
    setenv("QUELTRA_MYSQL_PORT", porta, 1);
    if (*porta == '\0') {
      // An empty variable counts as unset.
      EXPECT_EQ(CarregarConfiguracao(Exe()).porta, 3306);
      continue;
    }
    try {
      CarregarConfiguracao(Exe());
      ADD_FAILURE() << "accepted port " << porta;
    } catch (const std::runtime_error& erro) {
      EXPECT_NE(std::string(erro.what()).find("QUELTRA_MYSQL_PORT"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace archive
