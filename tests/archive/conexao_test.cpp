#include "archive/conexao.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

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
  }
}

}  // namespace
}  // namespace archive
