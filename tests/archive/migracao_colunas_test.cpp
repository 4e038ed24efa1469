// The issuer, recipient, emission and total columns: filled by the import from the
// invoice it reads, and for a table of the first schema (rows stored without them)
// by the migration, which a stop after its first batch, or a SIGKILL in the middle of
// a batch, leaves resumable.
#include "archive/migracao_colunas.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/importador.h"
#include "archive/nomes_notas.h"
#include "banco_teste.h"

#ifndef _WIN32
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>

#include "nfe/base/plataforma.h"
#include "trava_de_outra_sessao.h"
#endif

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kFixtures = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
const QString kNome = QStringLiteral("migracao_colunas");

// What each invoice's XML says, as the columns hold it.
struct Esperado {
  const char* arquivo;
  const char* emitCNPJ;
  const char* emitNome;
  const char* destDoc;
  const char* destNome;
  const char* dhEmi;
  const char* vnf;
};
const Esperado kNotas[] = {
    {"26180875335849000115550010000016871192213331-nfe.xml", "75335849000115",
     "Teste Produtos Médicos Ltda - ME", "37148260000119", "MEDICOS, HOSP, IMP. E EXP. LTDA",
     "2018-08-16T16:28:18", "5780.00"},
    // The CNPJ of 2026, with letters.
    {"261808PC3D315K000193550010000016871192213336-nfe.xml", "PC3D315K000193",
     "Teste Produtos Médicos Ltda - ME", "XT9CDVWJ000172", "MEDICOS, HOSP, IMP. E EXP. LTDA",
     "2018-08-16T16:28:18", "5780.00"},
    // A CPF as recipient.
    {"35180834128745000152550010000474281920007498-nfe.xml", "34128745000152", "Alimentos Ltda.",
     "68161525650", "FULANO DOS SANTOS", "2018-08-07T09:19:15", "347.28"},
    // A foreign recipient: its idEstrangeiro.
    {"42210775277525000178550030000266631762885493-procNFe.xml", "75277525000178", "Fornos LTDA",
     "EXTERIOR", "E.G.O. Elektro-Gerätebau GmbH", "2021-07-22T15:05:23", "95700.68"},
};

std::string Ler(const fs::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

// The table as the first schema made it, without the new columns.
constexpr const char* kTabelaAntiga =
    "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, "
    "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin, UF INT(2), AnoMes INT(4), "
    "CNPJ VARCHAR(20) CHARACTER SET ascii, NumNota INT, "
    "PRIMARY KEY (CodXML), UNIQUE KEY Chave (Chave), KEY NumNota (NumNota), "
    "KEY Busca (Chave, NumNota)) ENGINE = InnoDB";

class MigracaoColunasTest : public ::testing::Test {
 protected:
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("migracao_colunas");
    AbrirConexao(banco_->Configuracao(), kNome);
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
    Executar(Db(), "DROP TABLE IF EXISTS CadXML, CadNome");
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }

  // The old table with one row per invoice (and `lixo` rows whose XML is no invoice),
  // inserted as the first program did.
  static void TabelaAntiga(int lixo = 0) {
    Executar(Db(), kTabelaAntiga);
    int numero = 1;
    for (const Esperado& nota : kNotas) {
      QSqlQuery consulta(Db());
      ASSERT_TRUE(consulta.prepare("INSERT INTO CadXML (Chave, ArqXML, NumNota) VALUES (?, ?, ?)"));
      consulta.addBindValue(QString::fromLatin1(nota.arquivo).left(44));
      consulta.addBindValue(QByteArray::fromStdString(Ler(kFixtures / nota.arquivo)));
      consulta.addBindValue(numero++);
      ASSERT_TRUE(consulta.exec());
    }
    for (int i = 0; i < lixo; ++i) {
      Executar(Db(), QStringLiteral("INSERT INTO CadXML (Chave, ArqXML) VALUES ('LIXO%1', 'não é XML')").arg(i));
    }
  }

  static qlonglong Pendentes() { return Escalar(Db(), "SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ IS NULL"); }

  // Every invoice's row holds what its XML says.
  static void ConferirColunas() {
    for (const Esperado& nota : kNotas) {
      SCOPED_TRACE(nota.arquivo);
      QSqlQuery consulta(Db());
      ASSERT_TRUE(consulta.prepare(
          "SELECT EmitCNPJ, EmitNome, DestDoc, DestNome, DATE_FORMAT(DhEmi, '%Y-%m-%dT%H:%i:%s'), "
          "CAST(VNF AS CHAR) FROM CadXML WHERE Chave = ?"));
      consulta.addBindValue(QString::fromLatin1(nota.arquivo).left(44));
      ASSERT_TRUE(consulta.exec());
      ASSERT_TRUE(consulta.next());
      EXPECT_EQ(consulta.value(0).toString().toStdString(), nota.emitCNPJ);
      EXPECT_EQ(consulta.value(1).toString().toStdString(), nota.emitNome);
      EXPECT_EQ(consulta.value(2).toString().toStdString(), nota.destDoc);
      EXPECT_EQ(consulta.value(3).toString().toStdString(), nota.destNome);
      EXPECT_EQ(consulta.value(4).toString().toStdString(), nota.dhEmi);
      EXPECT_EQ(consulta.value(5).toString().toStdString(), nota.vnf);
    }
  }

  // The names table holds every invoice's issuer and recipient, and searches use it.
  static void ConferirNomes() {
    EXPECT_TRUE(NomesProntos(Db()));
    std::set<std::string> emitentes, destinatarios, esperadosEmit, esperadosDest;
    for (const Esperado& nota : kNotas) {
      esperadosEmit.insert(nota.emitNome);
      esperadosDest.insert(nota.destNome);
    }
    for (const QString& nome : NomesQueContem(Db(), Papel::Emitente, QString())) emitentes.insert(nome.toStdString());
    for (const QString& nome : NomesQueContem(Db(), Papel::Destinatario, QString()))
      destinatarios.insert(nome.toStdString());
    EXPECT_EQ(emitentes, esperadosEmit);
    EXPECT_EQ(destinatarios, esperadosDest);
  }

  static teste::BancoTeste* banco_;
};

teste::BancoTeste* MigracaoColunasTest::banco_ = nullptr;

TEST_F(MigracaoColunasTest, TheImportFillsTheColumnsFromTheInvoice) {
  PrepararTabela(Db());
  std::vector<std::string> arquivos;
  for (const Esperado& nota : kNotas) arquivos.push_back((kFixtures / nota.arquivo).string());
  const ResultadoImportacao resultado = Importar(kNome, arquivos);
  ASSERT_TRUE(resultado.Sucesso());
  ASSERT_EQ(resultado.importadas, static_cast<int>(std::size(kNotas)));
  EXPECT_EQ(Pendentes(), 0);
  EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
  ConferirColunas();
  ConferirNomes();
}

TEST_F(MigracaoColunasTest, AnOldTableIsSeenAsNeedingTheMigration) {
  TabelaAntiga();
  const EstadoTabela estado = VerificarTabela(Db());
  EXPECT_TRUE(estado.colunasNota);
  EXPECT_FALSE(estado.preencherColunas);  // nothing to fill before the columns exist
  EXPECT_TRUE(estado.MigracaoPendente());
  AdicionarColunasNota(Db());
  EXPECT_FALSE(FaltamColunasNota(Db()));
  EXPECT_TRUE(VerificarTabela(Db()).preencherColunas);
  // A second run of the ALTER finds nothing left to add.
  AdicionarColunasNota(Db());
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME = 'CadXML' AND INDEX_NAME = 'DhEmi' AND SEQ_IN_INDEX = 1"),
            1);
}

TEST_F(MigracaoColunasTest, StoppedAfterItsFirstBatchTheMigrationGoesOnWhereItStopped) {
  TabelaAntiga(1);
  AdicionarColunasNota(Db());
  const qlonglong total = static_cast<qlonglong>(std::size(kNotas)) + 1;
  ASSERT_EQ(Pendentes(), total);

  std::atomic<bool> parar{false};
  std::vector<std::int64_t> progresso;
  OpcoesPreenchimento opcoes;
  opcoes.tamanhoLote = 2;
  opcoes.parar = &parar;
  opcoes.progresso = [&](std::int64_t feitas, std::int64_t t) {
    progresso.push_back(feitas);
    EXPECT_EQ(t, total);
    parar = true;  // as a closing window would, after the first commit
  };
  EXPECT_FALSE(PreencherColunasNota(Db(), opcoes));
  EXPECT_EQ(progresso, std::vector<std::int64_t>{2});
  EXPECT_EQ(Pendentes(), total - 2);
  // The batch committed is the first two rows by CodXML.
  EXPECT_EQ(Escalar(Db(), "SELECT MAX(CodXML) FROM CadXML WHERE EmitCNPJ IS NOT NULL"),
            Escalar(Db(), "SELECT MIN(CodXML) + 1 FROM CadXML"));

  // The next start: the whole start-up migration, from where the first stopped.
  std::vector<std::int64_t> segundo;
  OpcoesPreenchimento resto;
  resto.tamanhoLote = 2;
  resto.progresso = [&](std::int64_t feitas, std::int64_t t) {
    segundo.push_back(feitas);
    EXPECT_EQ(t, total - 2);
  };
  PrepararTabela(Db(), resto);
  EXPECT_EQ(segundo, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(Pendentes(), 0);
  ConferirColunas();
  // The row whose XML is no invoice is marked read, not read again at every start.
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML WHERE Chave = 'LIXO0' AND EmitCNPJ = ''"), 1);
  EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
  ConferirNomes();
}

TEST_F(MigracaoColunasTest, TheStartUpMigratesAnOldTableOnItsOwnConnectionWithProgress) {
  TabelaAntiga();
  bool avisada = false;
  std::int64_t ultimo = 0;
  OpcoesPreparo opcoes;
  opcoes.aoMigrar = [&] { avisada = true; };
  opcoes.progressoMigracao = [&](std::int64_t feitas, std::int64_t) { ultimo = feitas; };
  const QString nome = QStringLiteral("migracao_partida");
  ConectarArquivo(banco_->Configuracao(), nome, opcoes);
  FecharConexao(nome);
  EXPECT_TRUE(avisada);
  EXPECT_EQ(ultimo, static_cast<std::int64_t>(std::size(kNotas)));
  EXPECT_EQ(Pendentes(), 0);
  ConferirColunas();
  ConferirNomes();
}

// The version before the names table filled the columns of its rows: their names
// reach the table at the next start, even where a table of names of an earlier
// CadXML is left, and a stop before the end leaves the next start to finish.
TEST_F(MigracaoColunasTest, AnArchiveWhoseColumnsTheLastVersionFilledGetsItsNames) {
  // Names of a CadXML that was dropped and made again (SetUp): its triggers went with
  // it, so the table is not trusted to hold this one's names.
  PrepararTabela(Db());
  ASSERT_TRUE(NomesProntos(Db()));
  Executar(Db(), "DROP TABLE CadXML");
  TabelaAntiga();
  AdicionarColunasNota(Db());
  ASSERT_TRUE(PreencherColunasNota(Db()));
  EXPECT_FALSE(NomesProntos(Db()));
  const EstadoTabela estado = VerificarTabela(Db());
  EXPECT_TRUE(estado.nomes);
  EXPECT_FALSE(estado.preencherColunas);
  EXPECT_TRUE(estado.MigracaoPendente());

  std::atomic<bool> parar{true};
  EXPECT_FALSE(PrepararNomes(Db(), &parar));
  EXPECT_FALSE(NomesProntos(Db()));
  EXPECT_TRUE(VerificarTabela(Db()).MigracaoPendente());

  PrepararTabela(Db());
  EXPECT_FALSE(VerificarTabela(Db()).MigracaoPendente());
  ConferirNomes();
}

// A row written afterwards without its columns (by the first version, at another
// desk) gets its names when the next start fills them.
TEST_F(MigracaoColunasTest, NamesOfARowFilledLaterReachTheTable) {
  PrepararTabela(Db());
  ASSERT_TRUE(NomesProntos(Db()));
  const Esperado& nota = kNotas[3];
  QSqlQuery consulta(Db());
  ASSERT_TRUE(consulta.prepare("INSERT INTO CadXML (Chave, ArqXML, NumNota) VALUES (?, ?, 1)"));
  consulta.addBindValue(QString::fromLatin1(nota.arquivo).left(44));
  consulta.addBindValue(QByteArray::fromStdString(Ler(kFixtures / nota.arquivo)));
  ASSERT_TRUE(consulta.exec());
  EXPECT_TRUE(NomesQueContem(Db(), Papel::Destinatario, QStringLiteral("gerätebau")).empty());
  EXPECT_TRUE(VerificarTabela(Db()).MigracaoPendente());
  PrepararTabela(Db());
  EXPECT_EQ(NomesQueContem(Db(), Papel::Destinatario, QStringLiteral("gerätebau")),
            std::vector<QString>{QString::fromUtf8(nota.destNome)});
  EXPECT_EQ(NomesQueContem(Db(), Papel::Emitente, QStringLiteral("fornos")),
            std::vector<QString>{QString::fromUtf8(nota.emitNome)});
}

// Dropping CadNome by hand leaves imports working; searches do without it until the
// next start makes it again with every row's names.
TEST_F(MigracaoColunasTest, ADroppedNamesTableNeverFailsAnImport) {
  PrepararTabela(Db());
  Executar(Db(), "DROP TABLE CadNome");
  std::vector<std::string> arquivos;
  for (const Esperado& nota : kNotas) arquivos.push_back((kFixtures / nota.arquivo).string());
  const ResultadoImportacao resultado = Importar(kNome, arquivos);
  ASSERT_TRUE(resultado.Sucesso()) << (resultado.falhas.empty() ? "" : resultado.falhas[0].motivo);
  EXPECT_EQ(resultado.importadas, static_cast<int>(std::size(kNotas)));
  EXPECT_FALSE(NomesProntos(Db()));
  EXPECT_TRUE(VerificarTabela(Db()).nomes);
  PrepararTabela(Db());
  ConferirNomes();
}

// A user without the TRIGGER privilege (or, while the binary log is on, without
// SUPER) cannot make the names table's triggers: the archive still opens, its columns
// are filled, and a name search reads the rows' own names.
TEST_F(MigracaoColunasTest, AServerThatRefusesTheTriggersStillOpensTheArchive) {
  TabelaAntiga();
  ConfiguracaoBanco restrita = banco_->Configuracao();
  restrita.usuario = "sem_gatilho";
  restrita.senhas = {"senha-do-teste"};
  Executar(Db(), "DROP USER IF EXISTS 'sem_gatilho'@'%'");
  Executar(Db(), "CREATE USER 'sem_gatilho'@'%' IDENTIFIED BY 'senha-do-teste'");
  Executar(Db(), QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, INDEX, DROP ON `%1`.* TO "
                                "'sem_gatilho'@'%'")
                     .arg(QString::fromStdString(restrita.banco)));
  {
    QSqlDatabase db = AbrirConexao(restrita, QStringLiteral("sem_gatilho"));
    EXPECT_NO_THROW(PrepararTabela(db));
    EXPECT_FALSE(NomesProntos(db));
    EXPECT_EQ(Pendentes(), 0);
    SelecaoNotas selecao;
    selecao.destinatario = QStringLiteral("gerätebau");
    const PaginaGrade pagina = LerPaginaSelecao(db, selecao, std::nullopt, 10);
    ASSERT_EQ(pagina.linhas.size(), 1u);
    EXPECT_EQ(pagina.linhas[0].chave.toString(), QString::fromLatin1(kNotas[3].arquivo).left(44));
  }
  FecharConexao(QStringLiteral("sem_gatilho"));
  Executar(Db(), "DROP USER 'sem_gatilho'@'%'");
}

#ifndef _WIN32

// The migration killed by a real signal, as a machine that loses power or a user who
// ends the program would: this test executable runs itself again as the child that
// migrates (the variable below names the database), and kills it with SIGKILL in the
// middle of its second batch: another session holds a row of that batch, so the child
// waits there with the rows before it updated and not committed. A trigger writes
// down every row the migration updates, so a row filled twice would show.
constexpr const char* kVariavelFilho = "QUELTRA_MIGRACAO_MORTA";
constexpr int kLoteMorto = 50;
constexpr int kCopias = 749;  // of each invoice, beside the invoice itself

// The child: says its session at the server, then migrates, saying each batch
// committed, until it is killed.
[[noreturn]] void MigrarAteMorrer(const std::string& banco) {
  const QString nome = QStringLiteral("migracao_morta");
  QSqlDatabase db = AbrirConexao(teste::ConfiguracaoTeste(banco), nome);
  std::printf("sessao %lld\n", IdentificadorSessao(db));
  std::fflush(stdout);
  OpcoesPreenchimento opcoes;
  opcoes.tamanhoLote = kLoteMorto;
  opcoes.progresso = [](std::int64_t feitas, std::int64_t) {
    std::printf("lote %lld\n", static_cast<long long>(feitas));
    std::fflush(stdout);
  };
  PrepararTabela(db, opcoes);
  std::printf("fim\n");
  std::fflush(stdout);
  std::_Exit(0);
}

// Waits (at most 60 s) for `condicao`, asking again every `intervalo`.
template <typename Condicao>
bool Esperar(Condicao condicao, std::chrono::milliseconds intervalo = std::chrono::milliseconds(2)) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    QThread::msleep(static_cast<unsigned long>(intervalo.count()));
  }
  return true;
}

TEST(MigracaoColunasMorta, KilledInTheMiddleOfABatchTheNextRunFillsEveryRowOnceAsTheImportWould) {
  if (const char* banco = std::getenv(kVariavelFilho)) MigrarAteMorrer(banco);

  const teste::BancoTeste banco("migracao_morta");
  const QString nome = QStringLiteral("migracao_morta_pai");
  QSqlDatabase db = AbrirConexao(banco.Configuracao(), nome);
  // The old table: each invoice once (NumNota 1 to 4, in kNotas' order), then
  // kCopias copies of each under keys of their own.
  Executar(db, kTabelaAntiga);
  int numero = 1;
  for (const Esperado& nota : kNotas) {
    QSqlQuery consulta(db);
    ASSERT_TRUE(consulta.prepare("INSERT INTO CadXML (Chave, ArqXML, NumNota) VALUES (?, ?, ?)"));
    consulta.addBindValue(QString::fromLatin1(nota.arquivo).left(44));
    consulta.addBindValue(QByteArray::fromStdString(Ler(kFixtures / nota.arquivo)));
    consulta.addBindValue(numero++);
    ASSERT_TRUE(consulta.exec());
  }
  // Copied at the server from tables of their own (a derived table would need a
  // temporary one).
  Executar(db, "CREATE TABLE Modelos ENGINE = InnoDB AS SELECT Chave, ArqXML, NumNota FROM CadXML");
  QString numeros = QStringLiteral("INSERT INTO Numeros (i) VALUES (1)");
  for (int i = 2; i <= kCopias; ++i) numeros += QStringLiteral(",(%1)").arg(i);
  Executar(db, "CREATE TABLE Numeros (i INT NOT NULL PRIMARY KEY) ENGINE = InnoDB");
  Executar(db, numeros);
  Executar(db, "INSERT INTO CadXML (Chave, ArqXML, NumNota) "
               "SELECT CONCAT(LEFT(m.Chave, 38), LPAD(n.i, 6, '0')), m.ArqXML, m.NumNota FROM Numeros n, Modelos m");
  Executar(db, "DROP TABLE Modelos, Numeros");
  const qlonglong total = static_cast<qlonglong>(std::size(kNotas)) * (kCopias + 1);
  ASSERT_EQ(Escalar(db, "SELECT COUNT(*) FROM CadXML"), total);
  // The columns and this version's search index made, only the fill is left: the
  // row held below would keep any ALTER waiting.
  AdicionarColunasNota(db);
  Executar(db, "ALTER TABLE CadXML DROP KEY Busca, ADD KEY Busca (NumNota, CodXML, Chave)");
  Executar(db, "CREATE TABLE Preenchimentos (CodXML BIGINT NOT NULL) ENGINE = InnoDB");
  Executar(db, "CREATE TRIGGER Preenchida AFTER UPDATE ON CadXML FOR EACH ROW "
               "INSERT INTO Preenchimentos (CodXML) VALUES (NEW.CodXML)");

  // The 25th row of the second batch, held by another desk's transaction.
  const qlonglong retida = Escalar(db, QStringLiteral("SELECT CodXML FROM CadXML ORDER BY CodXML LIMIT %1, 1")
                                           .arg(kLoteMorto + kLoteMorto / 2 - 1));
  teste::TravaDeOutraSessao trava(
      banco.Configuracao(),
      {QStringLiteral("START TRANSACTION"),
       QStringLiteral("SELECT CodXML FROM CadXML WHERE CodXML = %1 FOR UPDATE").arg(retida)},
      std::chrono::seconds(120));

  QProcess filho;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QString::fromLatin1(kVariavelFilho), QString::fromStdString(banco.Nome()));
  filho.setProcessEnvironment(ambiente);
  filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  filho.start(QString::fromStdString(nfe::TextoDoCaminho(nfe::CaminhoDoExecutavel())),
              {QStringLiteral("--gtest_filter=MigracaoColunasMorta.*")});
  ASSERT_TRUE(filho.waitForStarted());
  // The child's lines (gtest's own among them): its session, then each batch committed.
  qlonglong sessao = 0;
  qlonglong lotesFeitos = 0;
  QByteArray pendente;
  const auto ler = [&] {
    filho.waitForReadyRead(5);
    pendente += filho.readAllStandardOutput();
    for (qsizetype fim; (fim = pendente.indexOf('\n')) >= 0; pendente.remove(0, fim + 1)) {
      const QByteArray linha = pendente.left(fim);
      if (linha.startsWith("sessao ")) sessao = linha.mid(7).toLongLong();
      if (linha.startsWith("lote ")) lotesFeitos = linha.mid(5).toLongLong();
    }
    return filho.state() == QProcess::NotRunning;
  };
  ASSERT_TRUE(Esperar([&] { return ler() || lotesFeitos > 0; }));
  ASSERT_GT(sessao, 0);
  ASSERT_EQ(lotesFeitos, kLoteMorto) << "the first batch was not committed";
  // The second batch waits for the held row, its rows before it updated and not
  // committed. InnoDB refreshes this table at most once per 100 ms of no reading.
  const QString esperando = QStringLiteral("SELECT trx_rows_modified FROM information_schema.INNODB_TRX "
                                           "WHERE trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                .arg(sessao);
  qlonglong pendentes = 0;
  ASSERT_TRUE(Esperar(
      [&] {
        QSqlQuery consulta = Executar(db, esperando);
        if (consulta.next()) pendentes = consulta.value(0).toLongLong();
        return pendentes > 0 || ler();
      },
      std::chrono::milliseconds(150)));
  ASSERT_EQ(filho.state(), QProcess::Running) << "the migration ended before it was killed";
  // The 24 rows before the held one, each counted twice: its update and the trigger's line.
  EXPECT_EQ(pendentes, 2 * (kLoteMorto / 2 - 1));
  ASSERT_EQ(::kill(static_cast<pid_t>(filho.processId()), SIGKILL), 0);
  ASSERT_TRUE(filho.waitForFinished(30000));
  EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
  ler();
  EXPECT_EQ(lotesFeitos, kLoteMorto);
  // Once the row is let go, the dead session's statement ends, and the server rolls
  // its batch back and forgets it.
  trava.Soltar();
  ASSERT_TRUE(Esperar([&] {
    return Escalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(sessao)) == 0;
  }));

  // What the killed run left: its first batch, the first rows by CodXML, each
  // updated once; nothing of the second.
  const qlonglong feitas = Escalar(db, "SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ IS NOT NULL");
  EXPECT_EQ(feitas, kLoteMorto);
  EXPECT_EQ(Escalar(db, "SELECT COUNT(*) FROM Preenchimentos"), feitas);
  EXPECT_EQ(Escalar(db, "SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ IS NOT NULL AND CodXML > "
                        "(SELECT MIN(CodXML) FROM CadXML WHERE EmitCNPJ IS NULL)"),
            0);

  // The next start goes on with the rows left.
  std::int64_t ultimo = 0;
  OpcoesPreenchimento resto;
  resto.tamanhoLote = kLoteMorto;
  resto.progresso = [&](std::int64_t feitasAgora, std::int64_t t) {
    ultimo = feitasAgora;
    EXPECT_EQ(t, total - feitas);
  };
  PrepararTabela(db, resto);
  EXPECT_EQ(ultimo, total - feitas);
  EXPECT_EQ(Escalar(db, "SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ IS NULL"), 0);
  // Every row updated exactly once over both runs.
  EXPECT_EQ(Escalar(db, "SELECT COUNT(*) FROM Preenchimentos"), total);
  EXPECT_EQ(Escalar(db, "SELECT COUNT(DISTINCT CodXML) FROM Preenchimentos"), total);
  // Each row holds what the import gives its invoice (TheImportFillsTheColumnsFromTheInvoice):
  // one group of values per invoice, as many rows as it has.
  QSqlQuery grupos = Executar(db, "SELECT NumNota, EmitCNPJ, EmitNome, DestDoc, DestNome, "
                                  "DATE_FORMAT(DhEmi, '%Y-%m-%dT%H:%i:%s'), CAST(VNF AS CHAR), COUNT(*) "
                                  "FROM CadXML GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1");
  std::size_t n = 0;
  while (grupos.next()) {
    ASSERT_LT(n, std::size(kNotas)) << "more value groups than invoices";
    const Esperado& nota = kNotas[n];
    SCOPED_TRACE(nota.arquivo);
    EXPECT_EQ(grupos.value(0).toLongLong(), static_cast<qlonglong>(n + 1));
    EXPECT_EQ(grupos.value(1).toString().toStdString(), nota.emitCNPJ);
    EXPECT_EQ(grupos.value(2).toString().toStdString(), nota.emitNome);
    EXPECT_EQ(grupos.value(3).toString().toStdString(), nota.destDoc);
    EXPECT_EQ(grupos.value(4).toString().toStdString(), nota.destNome);
    EXPECT_EQ(grupos.value(5).toString().toStdString(), nota.dhEmi);
    EXPECT_EQ(grupos.value(6).toString().toStdString(), nota.vnf);
    EXPECT_EQ(grupos.value(7).toLongLong(), kCopias + 1);
    ++n;
  }
  EXPECT_EQ(n, std::size(kNotas));
  grupos = QSqlQuery();
  db = QSqlDatabase();
  FecharConexao(nome);
}

#endif  // _WIN32

}  // namespace
}  // namespace archive
