#include "archive/conexao.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "banco_teste.h"

namespace archive {
namespace {

using teste::Escalar;
using teste::Executar;

class ConexaoTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  void SetUp() override {
    if (banco_ == nullptr) banco_ = new teste::BancoTeste("conexao");
    QSqlDatabase db = AbrirConexao(banco_->Configuracao(), kNome);
    Executar(db, QStringLiteral("DROP TABLE IF EXISTS CadXML"));
  }
  void TearDown() override { FecharConexao(kNome); }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }
  static QString Coluna(const QString& coluna, int campo) {
    QSqlQuery consulta = Executar(Db(), "SHOW COLUMNS FROM CadXML LIKE '" + coluna + "'");
    return consulta.next() ? consulta.value(campo).toString() : QString();
  }
  // Non_unique of the index whose first column is Chave, or -1 when none.
  static int IndiceChave() {
    QSqlQuery consulta = Executar(Db(), QStringLiteral("SHOW INDEX FROM CadXML"));
    while (consulta.next()) {
      if (consulta.value("Column_name").toString() == "Chave" &&
          consulta.value("Seq_in_index").toInt() == 1) {
        return consulta.value("Non_unique").toInt();
      }
    }
    return -1;
  }

  // Non_unique of the index named Chave, or -1 when none (an earlier version's search
  // index also starts with Chave).
  static int IndiceChaveUnica() {
    QSqlQuery consulta = Executar(Db(), QStringLiteral("SHOW INDEX FROM CadXML WHERE Key_name = 'Chave'"));
    return consulta.next() ? consulta.value("Non_unique").toInt() : -1;
  }

  // The columns of the index `nome`, in its order; none when there is no such index.
  static QStringList ColunasDoIndice(const char* nome) {
    QSqlQuery consulta =
        Executar(Db(), QStringLiteral("SHOW INDEX FROM CadXML WHERE Key_name = '%1'").arg(QLatin1String(nome)));
    QStringList colunas;
    while (consulta.next()) colunas << consulta.value("Column_name").toString();
    return colunas;
  }

  static constexpr const char* kNome = "conexao_test";
  static teste::BancoTeste* banco_;
};

teste::BancoTeste* ConexaoTest::banco_ = nullptr;

TEST_F(ConexaoTest, PasswordsAreTriedInTurnAndWhenAllFailTheConnectionErrorIsRaised) {
  ConfiguracaoBanco config = banco_->Configuracao();
  const std::string certa = config.senhas.front();
  config.senhas = {"errada", certa};
  EXPECT_TRUE(AbrirConexao(config, "senhas").isOpen());
  FecharConexao("senhas");

  config.senhas = {"errada", "tambem-errada"};
  try {
    AbrirConexao(config, "senhas");
    FAIL() << "connected with wrong passwords";
  } catch (const ErroConexao& erro) {
    EXPECT_STREQ(erro.what(), "Não foi possível conectar ao banco de dados.");
    EXPECT_FALSE(erro.Detalhe().empty());
    EXPECT_EQ(erro.Detalhe().find("tambem-errada"), std::string::npos);
  }
  EXPECT_FALSE(QSqlDatabase::contains("senhas"));
}

// The server judges the database only once a password is right, so a missing one is
// said to the right password alone; a wrong one after it must not hide that.
TEST_F(ConexaoTest, WhenNoPasswordConnectsTheReasonIsTheOneNoPasswordMends) {
  struct Caso {
    const char* nome;
    std::string banco;
    bool certaPrimeiro;
    const char* motivo;
  };
  const std::string ausente = "queltra_nao_existe_" + std::to_string(::getpid());
  const Caso casos[] = {
      {"banco_que_nao_existe_certa_primeiro", ausente, true, "Unknown database"},
      {"banco_que_nao_existe_certa_depois", ausente, false, "Unknown database"},
      {"so_senhas_erradas", banco_->Nome(), false, "Access denied"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ConfiguracaoBanco config = teste::ConfiguracaoTeste(caso.banco);
    const std::string certa = config.senhas.front();
    if (caso.certaPrimeiro) {
      config.senhas = {certa, "errada"};
    } else if (caso.banco == ausente) {
      config.senhas = {"errada", certa};
    } else {
      config.senhas = {"errada", "tambem-errada"};
    }
    try {
      AbrirConexao(config, "motivo");
      ADD_FAILURE() << "connected";
    } catch (const ErroConexao& erro) {
      EXPECT_NE(erro.Detalhe().find(caso.motivo), std::string::npos) << erro.Detalhe();
    }
  }
}

TEST_F(ConexaoTest, ANewTableHoldsLargeInvoicesAndRefusesRepeatedKeys) {
  PrepararTabela(Db());
  EXPECT_EQ(Coluna("ArqXML", 1).toLower(), "longblob");
  EXPECT_EQ(IndiceChave(), 0);
  EXPECT_EQ(Escalar(Db(),
                    "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                    "DATABASE() AND TABLE_NAME = 'CadXML' AND ENGINE = 'InnoDB'"),
            1);
  Executar(Db(), "INSERT INTO CadXML (Chave, ArqXML) VALUES ('1', REPEAT('x', 100000))");
  EXPECT_EQ(Escalar(Db(), "SELECT LENGTH(ArqXML) FROM CadXML"), 100000);
  QSqlQuery repetida(Db());
  EXPECT_FALSE(repetida.exec("INSERT INTO CadXML (Chave) VALUES ('1')"));
}

TEST_F(ConexaoTest, StrictModeRefusesAValueThatWouldBeCut) {
  PrepararTabela(Db());
  QSqlQuery longa(Db());
  EXPECT_FALSE(longa.exec("INSERT INTO CadXML (Chave) VALUES (REPEAT('9', 46))"));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 0);
}

TEST_F(ConexaoTest, AnExistingTableKeepsItsRowsWhenPreparedAgain) {
  PrepararTabela(Db());
  Executar(Db(), "INSERT INTO CadXML (Chave, NumNota) VALUES ('k1', 7), ('k2', 8)");
  PrepararTabela(Db());
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 2);
  EXPECT_EQ(Escalar(Db(), "SELECT SUM(NumNota) FROM CadXML"), 15);
}

// Earlier versions' search index began with Chave, and a page of a text most rows
// hold read all of it: it is rebuilt in the grid's order, its rows kept.
TEST_F(ConexaoTest, AnEarlierSearchIndexIsRebuiltInTheGridsOrder) {
  PrepararTabela(Db());
  EXPECT_EQ(ColunasDoIndice("Busca"), (QStringList{"NumNota", "CodXML", "Chave"}));
  Executar(Db(), "INSERT INTO CadXML (Chave, NumNota) VALUES ('k1', 7), ('k2', 8)");
  Executar(Db(), "ALTER TABLE CadXML DROP KEY Busca, ADD KEY Busca (Chave, NumNota)");
  EXPECT_TRUE(VerificarTabela(Db()).MigracaoPendente());
  PrepararTabela(Db());
  EXPECT_EQ(ColunasDoIndice("Busca"), (QStringList{"NumNota", "CodXML", "Chave"}));
  EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 2);
}

// Tables made by the old statement: BLOB, MyISAM, no key on Chave.
TEST_F(ConexaoTest, AnOldBlobTableIsWidenedAndGetsAKeyOnChave) {
  struct Caso {
    const char* nome;
    const char* linhas;
    int naoUnico;  // expected Non_unique of the added key
  };
  const Caso casos[] = {
      {"distinct keys get a unique key", "('a'), ('b'), (NULL), (NULL)", 0},
      {"repeated keys get a plain key", "('a'), ('a'), ('b')", 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Executar(Db(), "DROP TABLE IF EXISTS CadXML");
    Executar(Db(),
             "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT,            ArqXML BLOB, "
             "Chave VARCHAR(45),   UF INT(2),  AnoMes INT(4), CNPJ VARCHAR(20),   NumNota INT, "
             "PRIMARY KEY (CodXML)) ENGINE = MyISAM ROW_FORMAT = DEFAULT  ");
    Executar(Db(), QStringLiteral("INSERT INTO CadXML (Chave) VALUES ") + caso.linhas);
    const qlonglong antes = Escalar(Db(), "SELECT COUNT(*) FROM CadXML");
    PrepararTabela(Db());
    EXPECT_EQ(Coluna("ArqXML", 1).toLower(), "longblob");
    EXPECT_EQ(IndiceChave(), caso.naoUnico);
    EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), antes);
    // Repeated keys are the user's to sort out: no start tries again while they last.
    EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
  }
}

// A migration cut short leaves the table with some of its steps done: the next start
// finishes them, and a plain key on Chave over distinct keys is no place to stop.
TEST_F(ConexaoTest, AMigrationCutShortIsFinishedByTheNextStart) {
  const struct {
    const char* nome;
    const char* indices;
  } casos[] = {
      {"only the search index", ", KEY Busca (NumNota, CodXML, Chave)"},
      {"a plain key on Chave", ", KEY Busca (NumNota, CodXML, Chave), KEY Chave (Chave)"},
      {"a plain key under another name", ", KEY ChaveAntiga (Chave)"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Executar(Db(), "DROP TABLE IF EXISTS CadXML");
    Executar(Db(), QStringLiteral("CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML "
                                  "LONGBLOB, Chave VARCHAR(45), UF INT(2), AnoMes INT(4), CNPJ "
                                  "VARCHAR(20), NumNota INT, PRIMARY KEY (CodXML)%1) ENGINE = InnoDB")
                       .arg(QLatin1String(caso.indices)));
    Executar(Db(), "INSERT INTO CadXML (Chave) VALUES ('a'), ('b')");
    EXPECT_TRUE(VerificarTabela(Db()).indexarChave);
    PrepararTabela(Db());
    EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
    QSqlQuery repetida(Db());
    EXPECT_FALSE(repetida.exec("INSERT INTO CadXML (Chave) VALUES ('a')"));
  }
}

// A window closed during the migration interrupts its statement at the server. That
// is no repeated key: the table must not be left with a plain key for good.
TEST_F(ConexaoTest, AnInterruptedUniqueKeyIsRaisedNotReplacedByAPlainKey) {
  Executar(Db(), "DROP TABLE IF EXISTS CadXML");
  Executar(Db(),
           "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, Chave "
           "VARCHAR(45), UF INT(2), AnoMes INT(4), CNPJ VARCHAR(20), NumNota INT, PRIMARY KEY "
           "(CodXML), KEY Busca (NumNota, CodXML, Chave)) ENGINE = InnoDB");
  Executar(Db(), "INSERT INTO CadXML (Chave) VALUES ('a'), ('b')");
  // Another session's lock keeps the change waiting, as a backup would.
  Executar(Db(), "LOCK TABLES CadXML READ");

  const ConfiguracaoBanco config = banco_->Configuracao();
  std::atomic<qlonglong> sessao{0};
  std::string erro;
  std::thread migracao([&] {
    QSqlDatabase db = AbrirConexao(config, QStringLiteral("migracao_interrompida"));
    sessao = IdentificadorSessao(db);
    try {
      PrepararTabela(db);
    } catch (const ErroBanco& e) {
      erro = e.what();
    }
    db = QSqlDatabase();
    FecharConexao(QStringLiteral("migracao_interrompida"));
  });
  // Interrupted while it waits for the lock, then the lock goes, as when the window
  // closes during a backup that ends later.
  bool esperando = false;
  for (int i = 0; i < 200 && !esperando; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (sessao == 0) continue;
    esperando = Escalar(Db(), QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                             "WHERE ID = %1 AND INFO LIKE 'ALTER TABLE%%'")
                                  .arg(sessao.load())) == 1;
  }
  EXPECT_TRUE(esperando) << "the unique key was never asked for";
  if (esperando) InterromperConsulta(config, sessao);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Executar(Db(), "UNLOCK TABLES");
  migracao.join();
  if (!esperando) return;

  EXPECT_NE(erro.find("interrupted"), std::string::npos) << erro;
  EXPECT_NE(IndiceChaveUnica(), 1) << "a plain key was left on Chave";
  EXPECT_TRUE(VerificarTabela(Db()).indexarChave);
  PrepararTabela(Db());
  EXPECT_EQ(IndiceChaveUnica(), 0);
}

}  // namespace
}  // namespace archive
