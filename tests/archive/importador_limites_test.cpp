// An import against what a real server does to it: a statement larger than the
// server accepts, and a batch caught behind another session's locks long enough for
// the connection to be given up and opened again. On a private server of this
// executable's own, whose limits the tests change.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/importador.h"
#include "nfe/gerador_nfe.h"
#include "servidor_privado.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kFixtures = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
constexpr const char* kPequena = "35180834128745000152550010000476781421693968-nfe.xml";
constexpr int kMiB = 1024 * 1024;

class ImportadorLimitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = teste::ServidorDoExecutavel().Configuracao("importador_limites");
    QSqlDatabase db = AbrirConexao(config_, kVerificacao);
    Executar(db, "DROP TABLE IF EXISTS CadXML");
    pasta_ = fs::temp_directory_path() /
             ("queltra-limites-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override {
    Executar(Db(), QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(16 * kMiB));
    FecharConexao(kImportacao);
    FecharConexao(kVerificacao);
    fs::remove_all(pasta_);
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kVerificacao, false); }

  // Files of the small real invoice under keys of their own, numbers from `primeiro`.
  std::vector<std::string> Pequenas(int quantas, int primeiro = 0) {
    std::vector<std::string> arquivos;
    for (int i = primeiro; i < primeiro + quantas; ++i) {
      char chave[45];
      std::snprintf(chave, sizeof chave, "351808341287450001525500100000%04d1000000000", i);
      const fs::path destino = pasta_ / (std::string(chave) + "-nfe.xml");
      fs::copy_file(kFixtures / kPequena, destino);
      arquivos.push_back(destino.string());
    }
    return arquivos;
  }

  ResultadoImportacao ImportarComo(const ConfiguracaoBanco& config,
                                   const std::vector<std::string>& arquivos) {
    AbrirConexao(config, kImportacao);
    OpcoesImportacao opcoes;
    opcoes.modo = ModoFalha::Continuar;  // as the command line runs it
    return Importar(kImportacao, arquivos, opcoes);
  }

  static constexpr const char* kImportacao = "limites_importacao";
  static constexpr const char* kVerificacao = "limites_verificacao";
  ConfiguracaoBanco config_;
  fs::path pasta_;
};

// A server of 1 MiB (MySQL 5.5's default, still common): one invoice past it is
// refused by name before it is sent, every other one is stored, and batches of small
// invoices worth more than the limit together still go through.
TEST_F(ImportadorLimitesTest, AFileOverTheServersLimitIsNamedAndTheOthersAreStored) {
  PrepararTabela(Db());
  Executar(Db(), QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(kMiB));
  std::vector<std::string> arquivos = Pequenas(60);
  const std::string grande =
      (pasta_ / "35180834128745000152550010000999991000000000-nfe.xml").string();
  std::ofstream(grande, std::ios::binary)
      << bench::GeradorNFe(bench::LerArquivoInteiro((kFixtures / kPequena).string())).ComItens(990);
  ASSERT_GT(fs::file_size(grande), std::uintmax_t{kMiB});
  arquivos.insert(arquivos.begin() + 30, grande);

  const ResultadoImportacao r = ImportarComo(config_, arquivos);
  EXPECT_TRUE(r.conexaoPerdida.empty()) << r.conexaoPerdida;
  EXPECT_EQ(r.importadas, 60);
  ASSERT_EQ(r.falhas.size(), 1u);
  EXPECT_EQ(r.falhas.front().arquivo, grande);
  EXPECT_NE(r.falhas.front().motivo.find("excede o limite do servidor (max_allowed_packet = 1 MB)"),
            std::string::npos)
      << r.falhas.front().motivo;
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 60);
}

// Another session's locks hold the batch past the read limit: the import gives up
// the connection and opens another while its first INSERT still waits at the server.
// On a table without its unique key (the old program's, or a migration cut short),
// sending the batch again while the first is still queued stored every key twice.
TEST_F(ImportadorLimitesTest, ABatchHeldPastTheReadLimitIsStoredOnceAndCountedAsStored) {
  Executar(Db(),
           "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, Chave "
           "VARCHAR(45), UF INT(2), AnoMes INT(4), CNPJ VARCHAR(20), NumNota INT, PRIMARY KEY "
           "(CodXML), KEY Chave (Chave), KEY Busca (Chave, NumNota)) ENGINE = InnoDB");
  const std::vector<std::string> arquivos = Pequenas(20);

  std::atomic<bool> travado{false};
  std::atomic<bool> reenviado{false};
  std::thread trava([&] {
    {
      QSqlDatabase db = AbrirConexao(config_, QStringLiteral("limites_trava"));
      QSqlQuery consulta(db);
      consulta.exec(QStringLiteral("START TRANSACTION"));
      // Next-key locks over every key: no INSERT gets in until the commit.
      consulta.exec(QStringLiteral("SELECT COUNT(*) FROM CadXML WHERE Chave >= '' FOR UPDATE"));
      travado = true;
      // The lock goes once the batch has been sent again from another session, as a
      // backup that ends while the import waits; the first INSERT may still be queued.
      qlonglong primeira = 0;
      QElapsedTimer limite;
      limite.start();
      while (!reenviado && limite.elapsed() < 90 * 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        consulta.exec(QStringLiteral(
            "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'INSERT INTO CadXML%'"));
        while (consulta.next()) {
          const qlonglong id = consulta.value(0).toLongLong();
          if (primeira == 0) primeira = id;
          if (id != primeira) reenviado = true;
        }
      }
      consulta.exec(QStringLiteral("COMMIT"));
    }
    FecharConexao(QStringLiteral("limites_trava"));
  });
  while (!travado) std::this_thread::sleep_for(std::chrono::milliseconds(20));

  ConfiguracaoBanco curta = config_;
  curta.segundosLeitura = 2;
  QElapsedTimer tempo;
  tempo.start();
  const ResultadoImportacao r = ImportarComo(curta, arquivos);
  trava.join();
  std::printf("import behind the lock took %.1f s\n", static_cast<double>(tempo.elapsed()) / 1000);
  EXPECT_TRUE(reenviado) << "the batch was never sent again";

  // Whatever the import says it stored is what the table holds, once a key.
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), Escalar(Db(), "SELECT COUNT(DISTINCT Chave) FROM CadXML"));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), r.importadas);
  EXPECT_EQ(r.importadas + r.jaExistentes + static_cast<int>(r.falhas.size()), 20);
  EXPECT_EQ(r.importadas, 20) << (r.falhas.empty() ? r.conexaoPerdida : r.falhas.front().motivo);
}

}  // namespace
}  // namespace archive
