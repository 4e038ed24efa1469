// The archive when its server goes away: restarted, down for a while, hung, or never
// answering at all. On a private server of this executable's own.
#include "archive/reconexao.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>

#include <QElapsedTimer>
#include <QSqlError>

#include "archive/busca.h"
#include "archive/parada.h"
#include "servidor_privado.h"

namespace archive {
namespace {

using teste::Escalar;
using teste::Executar;

class ReconexaoTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  static void PrepararSuite() {
    servidor_ = &teste::ServidorDoExecutavel();
    config_ = servidor_->Configuracao("reconexao");
    QSqlDatabase db = AbrirConexao(config_, kPreparo);
    PrepararTabela(db);
    Executar(db, "DELETE FROM CadXML");
    Executar(db,
             "INSERT INTO CadXML (Chave, NumNota) SELECT CONCAT('35', LPAD(seq, 42, '0')), seq "
             "FROM seq_1_to_40");
    db = {};
    FecharConexao(kPreparo);
  }
  void SetUp() override {
    if (servidor_ == nullptr) PrepararSuite();
    db_ = AbrirConexao(config_, kNome);
  }
  void TearDown() override {
    if (servidor_ == nullptr) return;  // it never started: SetUp says why
    servidor_->Descongelar();
    servidor_->Iniciar();  // harmless when running
    db_ = {};
    FecharConexao(kNome);
  }

  int LinhasLidas() { return static_cast<int>(LerPagina(db_, std::nullopt, {}, 100).linhas.size()); }

  static constexpr const char* kNome = "reconexao_test";
  static constexpr const char* kPreparo = "reconexao_preparo";
  static teste::ServidorPrivado* servidor_;
  static ConfiguracaoBanco config_;
  QSqlDatabase db_;
};

teste::ServidorPrivado* ReconexaoTest::servidor_ = nullptr;
ConfiguracaoBanco ReconexaoTest::config_;

TEST_F(ReconexaoTest, AReadAfterTheServerRestartedReopensTheConnectionAndAnswers) {
  ASSERT_EQ(LinhasLidas(), 40);
  servidor_->Parar();
  servidor_->Iniciar();
  EXPECT_EQ(LinhasLidas(), 40);
  // The reopened session is strict again, as every session of the archive is.
  EXPECT_EQ(Escalar(db_, "SELECT @@SESSION.sql_mode LIKE '%STRICT_ALL_TABLES%'"), 1);
}

TEST_F(ReconexaoTest, WhileTheServerIsDownAReadFailsAsLostAndWorksOnceItIsBack) {
  ASSERT_EQ(LinhasLidas(), 40);
  servidor_->Parar();
  try {
    LerPagina(db_, std::nullopt, {}, 100);
    FAIL() << "read from a stopped server";
  } catch (const ErroConexaoPerdida& erro) {
    EXPECT_EQ(std::string(erro.what()).rfind("conexão com o servidor perdida: ", 0), 0u)
        << erro.what();
    EXPECT_TRUE(erro.ConexaoPerdida());
  }
  servidor_->Iniciar();
  EXPECT_EQ(LinhasLidas(), 40);
}

// Only a lost connection is worth a second run: a statement the server refused would
// be refused again.
TEST_F(ReconexaoTest, AStatementTheServerRefusesRunsOnceAndKeepsItsError) {
  int execucoes = 0;
  try {
    ExecutarRepetivel(db_, [&](QSqlDatabase db) {
      ++execucoes;
      QSqlQuery consulta(db);
      if (!consulta.exec("SELECT * FROM TabelaQueNaoExiste")) LancarErro(consulta);
    });
    FAIL() << "a missing table was read";
  } catch (const ErroConexaoPerdida& erro) {
    FAIL() << "taken for a lost connection: " << erro.what();
  } catch (const ErroBanco& erro) {
    EXPECT_FALSE(erro.ConexaoPerdida());
    EXPECT_TRUE(QString::fromUtf8(erro.what()).contains("TabelaQueNaoExiste", Qt::CaseInsensitive))
        << erro.what();
  }
  EXPECT_EQ(execucoes, 1);
}

// A worker told to stop (its window closes) must not open the connection again: it
// would wait on the server once more, and the window with it.
TEST_F(ReconexaoTest, AConnectionWhoseParadaWasAskedIsNotReopened) {
  auto parada = std::make_shared<Parada>();
  QSqlDatabase db = AbrirConexao(config_, "reconexao_parada", parada);
  ASSERT_EQ(LerPagina(db, std::nullopt, {}, 100).linhas.size(), 40u);
  servidor_->Parar();
  servidor_->Iniciar();
  parada->Pedir();
  EXPECT_THROW(LerPagina(db, std::nullopt, {}, 100), ErroConexaoPerdida);
  EXPECT_FALSE(db.isOpen());
  db = {};
  FecharConexao("reconexao_parada");
}

// A hung server: the connection stays open and nothing answers. Without a read time
// limit the read would wait for ever; with it, it ends in an error.
TEST_F(ReconexaoTest, AReadFromAHungServerEndsInAnErrorWithinItsTimeLimit) {
  ConfiguracaoBanco config = config_;
  config.segundosConexao = 2;
  config.segundosLeitura = 2;
  QSqlDatabase db = AbrirConexao(config, "reconexao_curta");
  servidor_->Congelar();
  QElapsedTimer relogio;
  relogio.start();
  EXPECT_THROW(LerPagina(db, std::nullopt, {}, 100), ErroConexaoPerdida);
  // The read (up to three tries of the client library), then one reopening.
  EXPECT_LT(relogio.elapsed(), 20000);
  servidor_->Descongelar();
  EXPECT_EQ(LerPagina(db, std::nullopt, {}, 100).linhas.size(), 40u);
  db = {};
  FecharConexao("reconexao_curta");
}

// A listening socket that accepts and stays silent: the client never gets the
// server's greeting. No server of its own: nothing here needs one, and a start that
// fails on a busy machine must not be taken for this test's failure.
TEST(ConexaoSilenciosaTest, AServerThatNeverAnswersEndsInAConnectionErrorNotAHang) {
  const int soquete = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(soquete, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  endereco.sin_port = 0;
  ASSERT_EQ(::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  // The kernel completes each connection in the backlog; nobody ever reads or writes.
  ASSERT_EQ(::listen(soquete, 8), 0);
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(::getsockname(soquete, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);

  ConfiguracaoBanco config = teste::ConfiguracaoTeste("reconexao");
  config.servidor = "127.0.0.1";
  config.porta = ntohs(endereco.sin_port);
  config.segundosConexao = 2;
  config.segundosLeitura = 2;
  config.senhas = {"uma", "outra"};
  QElapsedTimer relogio;
  relogio.start();
  try {
    AbrirConexao(config, "silenciosa");
    FAIL() << "connected to a silent socket";
  } catch (const ErroConexao& erro) {
    EXPECT_STREQ(erro.what(), "Não foi possível conectar ao banco de dados.");
    EXPECT_FALSE(erro.Detalhe().empty());
    std::cout << "after " << relogio.elapsed() << " ms: " << erro.Detalhe() << '\n';
  }
  // Two passwords, each within the connection's time limit (and its retries).
  EXPECT_LT(relogio.elapsed(), 20000);
  ::close(soquete);
}

}  // namespace
}  // namespace archive
