// Start-up of the archive window against the private test server: configuration,
// passwords, an existing table, the caption, and the controls as designed.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <chrono>
#include <iostream>

#include "app/janela_teste.h"
#include "archive/trava_de_outra_sessao.h"

namespace app::teste {
namespace {

using archive::teste::BancoTeste;
using archive::teste::Executar;

const std::string kSenhaCerta = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
const std::string kSenhaErrada = "nao-e-esta";
const QString kNota1687 = QStringLiteral(
    QUELTRA_FIXTURES_DIR "/nfe/26180875335849000115550010000016871192213331-nfe.xml");

class InicioJanela : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  void SetUp() override {
    if (banco_ == nullptr) banco_ = new BancoTeste("janela_inicio");
  }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }

  QString Pasta() const { return pasta_.path(); }
  void Configurar(const std::string& senha1, const std::string& senha2) {
    EscreverConfiguracao(Pasta(), banco_->Configuracao(), senha1, senha2);
  }

  // Lists a folder of one invoice file through the window: a handler that needs no
  // database still works.
  static void ListarUmaPasta(TForm1& janela) {
    QTemporaryDir notas;
    EscreverArquivo(notas.path() + "/a-nfe.xml", "x");
    janela.findChild<QLineEdit*>("edtDiretorio")->setText(notas.path());
    QTest::mouseClick(janela.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(janela.findChild<QPlainTextEdit*>("memLista")->toPlainText(),
              notas.path() + "/a-nfe.xml");
  }

  static BancoTeste* banco_;
  QTemporaryDir pasta_;
  DialogosGravados dialogos_;
};

BancoTeste* InicioJanela::banco_ = nullptr;

TEST_F(InicioJanela, WithoutSysTxtShowsTheConfigurationErrorAndEnds) {
  // banco.txt alone does not do: the server's file is the one required.
  EscreverArquivo(Pasta() + "/banco.txt", "beleza\n");
  auto janela = NovaJanela(Pasta(), dialogos_);

  EXPECT_EQ(Iniciar(*janela), TForm1::Inicio::Encerrar);
  // Someone who installed the program learns where to put the file.
  const std::string texto =
      "Não existe o arquivo de configuração do sistema\n"
      "sys.txt não foi encontrado em nenhum destes lugares (procurados nesta ordem):\n"
      "  " + Pasta().toStdString() + "/sys.txt\n"
      "  " + archive::PastaReserva() + "sys.txt\n"
      "Crie sys.txt em um deles com o nome ou o endereço do servidor MariaDB na primeira linha.";
  EXPECT_EQ(dialogos_.caixas, (std::vector<Caixa>{Mensagem(Icone::Erro, texto.c_str())}));
  // No later start-up step ran.
  EXPECT_TRUE(janela->findChild<QLineEdit*>("edtDiretorio")->text().isEmpty());
}

TEST_F(InicioJanela, AnyOtherStartUpErrorShowsItsTextAndLeavesTheWindowUsable) {
  Configurar(kSenhaCerta, kSenhaCerta);
  EscreverArquivo(Pasta() + "/queltra.ini", "[banco]\nporta=abc\n");
  auto janela = NovaJanela(Pasta(), dialogos_);

  EXPECT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  EXPECT_TRUE(dialogos_.caixas[0].texto.contains("abc")) << dialogos_.caixas[0].texto.toStdString();
  EXPECT_TRUE(janela->findChild<QLineEdit*>("edtDiretorio")->text().isEmpty());

  // A handler that fails for want of a connection ends in the error box ...
  janela->show();
  QTest::keyClicks(janela->findChild<QLineEdit*>("Edit1"), "1");
  ASSERT_EQ(dialogos_.caixas.size(), 2u);
  EXPECT_EQ(dialogos_.caixas[1].tipo, Caixa::Tipo::Erro);
  // ... and the others still work.
  ListarUmaPasta(*janela);
}

struct CasoSenhas {
  const char* nome;
  std::string senha1, senha2;
  TForm1::Inicio inicio;
  std::vector<Caixa> caixas;
};

TEST_F(InicioJanela, TriesTheSecondPasswordWhenTheFirstFailsAndEndsWhenBothFail) {
  const CasoSenhas casos[] = {
      {"first right", kSenhaCerta, kSenhaErrada, TForm1::Inicio::Pronto, {}},
      {"second right", kSenhaErrada, kSenhaCerta, TForm1::Inicio::Pronto, {}},
      {"both wrong",
       kSenhaErrada,
       kSenhaErrada + "2",
       TForm1::Inicio::Encerrar,
       {Mensagem(Icone::Aviso, "Não foi possível conectar ao banco de dados.")}},
  };
  for (const CasoSenhas& caso : casos) {
    SCOPED_TRACE(caso.nome);
    DialogosGravados dialogos;
    Configurar(caso.senha1, caso.senha2);
    auto janela = NovaJanela(Pasta(), dialogos);
    EXPECT_EQ(Iniciar(*janela), caso.inicio);
    EXPECT_EQ(dialogos.caixas, caso.caixas);
    // The folder edit is set only once connected.
    const QString pastaInicial = janela->findChild<QLineEdit*>("edtDiretorio")->text();
    if (caso.inicio == TForm1::Inicio::Pronto) {
      EXPECT_EQ(pastaInicial, QString::fromStdString(archive::PastaReserva()));
    } else {
      EXPECT_TRUE(pastaInicial.isEmpty());
    }
  }
}

TEST_F(InicioJanela, KeepsAnExistingTableAndShowsItsRowsByNumber) {
  {
    const QString nome = QStringLiteral("preparo_inicio");
    QSqlDatabase db = archive::AbrirConexao(banco_->Configuracao(), nome);
    archive::PrepararTabela(db);
    Executar(db, "DELETE FROM CadXML");
    Executar(db,
             "INSERT INTO CadXML (ArqXML, Chave, UF, AnoMes, CNPJ, NumNota) VALUES "
             "('<a/>', '35160312345678000199550010000000201000012345', 35, 1603, "
             "'1234567800019', 20), "
             "('<b/>', '35160312345678000199550010000000101000012345', 35, 1603, "
             "'1234567800019', 10)");
    db = {};
    archive::FecharConexao(nome);
  }
  Configurar(kSenhaCerta, kSenhaCerta);
  auto janela = NovaJanela(Pasta(), dialogos_);
  ASSERT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);
  EXPECT_TRUE(dialogos_.caixas.empty());

  const QAbstractItemModel* grade = janela->findChild<QTableView*>("DBGrid1")->model();
  ASSERT_EQ(grade->rowCount(), 2);
  EXPECT_EQ(grade->index(0, 6).data().toInt(), 10);
  EXPECT_EQ(grade->index(1, 6).data().toInt(), 20);
  EXPECT_EQ(grade->index(0, 2).data().toString(), "35160312345678000199550010000000101000012345");
  EXPECT_EQ(grade->index(0, 1).data().toString(), "(BLOB)");  // the XML is never read
  EXPECT_TRUE(janela->findChild<QPlainTextEdit*>("memLista")->toPlainText().isEmpty());
}

// The table as an older program left it, and the step of the migration it leads to.
struct PassoMigracao {
  const char* nome;
  const char* tabela;
};

void PrintTo(const PassoMigracao& passo, std::ostream* saida) { *saida << passo.nome; }

class MigracaoJanela : public InicioJanela, public ::testing::WithParamInterface<PassoMigracao> {
 protected:
  // What SHOW CREATE TABLE says: the columns, their types and every key.
  static QString Criacao(QSqlDatabase db) {
    QSqlQuery criacao = Executar(db, "SHOW CREATE TABLE CadXML");
    return criacao.next() ? criacao.value(1).toString() : QString();
  }
};

// On a large archive an old table's migration takes minutes. Here another session
// holds the table (a transaction that read it: its metadata lock holds every ALTER),
// so the migration waits at the step the table leads it to, for as long as the test
// wants: the window says what it waits for, stays usable, and closing it ends the
// migration at the server at once, whichever step it was at, leaving the table as it
// was for the next start to migrate.
TEST_P(MigracaoJanela, IsShownAndClosingTheWindowStopsItAtOnceForTheNextStart) {
  const QString nome = QStringLiteral("verificacao_inicio");
  QSqlDatabase db = archive::AbrirConexao(banco_->Configuracao(), nome);
  Executar(db, "DROP TABLE IF EXISTS CadXML");
  Executar(db, GetParam().tabela);
  Executar(db, "INSERT INTO CadXML (Chave, NumNota) VALUES ('k1', 1)");
  const QString antes = Criacao(db);
  // Lets go by itself well after the close would have ended.
  archive::teste::TravaDeOutraSessao leitor(
      banco_->Configuracao(), {"START TRANSACTION", "SELECT COUNT(*) FROM CadXML"},
      std::chrono::seconds(30));

  Configurar(kSenhaCerta, kSenhaCerta);
  auto janela = NovaJanela(Pasta(), dialogos_);
  janela->show();
  EXPECT_EQ(janela->FormCreate(), TForm1::Inicio::Conectando);
  auto* situacao = janela->findChild<QLabel*>("lblSituacao");
  ASSERT_NE(situacao, nullptr);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return situacao->isVisible() && situacao->text().contains("Atualizando"); }, 30000))
      << situacao->text().toStdString();
  EXPECT_EQ(janela->findChild<QProgressBar*>("Gauge1")->maximum(), 0);  // a busy bar
  EXPECT_EQ(janela->EstadoInicio(), TForm1::Inicio::Conectando);
  // The window answers meanwhile.
  ListarUmaPasta(*janela);
  // The migration reaches its step and waits there.
  EXPECT_TRUE(QTest::qWaitFor(
      [&db] {
        return archive::teste::Escalar(
                   db, "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = "
                       "DATABASE() AND STATE = 'Waiting for table metadata lock'") > 0;
      },
      30000));

  QElapsedTimer relogio;
  relogio.start();
  janela.reset();
  const qint64 ms = relogio.elapsed();
  std::cout << "closed in " << ms << " ms\n";
  EXPECT_LT(ms, 8000);
  leitor.Soltar();
  EXPECT_EQ(Criacao(db).toStdString(), antes.toStdString());
  EXPECT_TRUE(dialogos_.caixas.empty());

  auto seguinte = NovaJanela(Pasta(), dialogos_);
  ASSERT_EQ(Iniciar(*seguinte), TForm1::Inicio::Pronto);
  QSqlQuery coluna = Executar(db, "SHOW COLUMNS FROM CadXML LIKE 'ArqXML'");
  ASSERT_TRUE(coluna.next());
  EXPECT_EQ(coluna.value(1).toString().toLower(), "longblob");
  QSqlQuery indices = Executar(db, "SHOW INDEX FROM CadXML WHERE Seq_in_index = 1");
  QStringList chaves;
  while (indices.next()) {
    chaves.append(indices.value("Key_name").toString() + ":" +
                  indices.value("Column_name").toString() + ":" +
                  indices.value("Non_unique").toString());
  }
  EXPECT_TRUE(chaves.contains("Busca:NumNota:1")) << chaves.join(' ').toStdString();
  EXPECT_TRUE(chaves.contains("Chave:Chave:0")) << chaves.join(' ').toStdString();
  EXPECT_FALSE(seguinte->findChild<QLabel*>("lblSituacao")->isVisible());
  EXPECT_EQ(seguinte->findChild<QProgressBar*>("Gauge1")->maximum(), 100);
  EXPECT_EQ(seguinte->findChild<QTableView*>("DBGrid1")->model()->rowCount(), 1);
  EXPECT_TRUE(dialogos_.caixas.empty());
  coluna = QSqlQuery();
  indices = QSqlQuery();
  db = {};
  archive::FecharConexao(nome);
}

INSTANTIATE_TEST_SUITE_P(
    Passos, MigracaoJanela,
    ::testing::Values(
        // The first program's table: BLOB, MyISAM, no keys.
        PassoMigracao{"WidenArqXML",
                      "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT,            ArqXML "
                      "BLOB, Chave VARCHAR(45),   UF INT(2),  AnoMes INT(4), CNPJ VARCHAR(20),   "
                      "NumNota INT, PRIMARY KEY (CodXML)) ENGINE = MyISAM ROW_FORMAT = DEFAULT  "},
        // Made before the live search read its own index.
        PassoMigracao{"AddBusca",
                      "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, "
                      "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin, UF INT(2), "
                      "AnoMes INT(4), CNPJ VARCHAR(20) CHARACTER SET ascii, NumNota INT, "
                      "PRIMARY KEY (CodXML), UNIQUE KEY Chave (Chave), KEY NumNota (NumNota)) "
                      "ENGINE = InnoDB"},
        // A plain key on Chave over distinct keys: a unique key never made.
        PassoMigracao{"IndexChave",
                      "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML LONGBLOB, "
                      "Chave VARCHAR(45) CHARACTER SET ascii COLLATE ascii_bin, UF INT(2), "
                      "AnoMes INT(4), CNPJ VARCHAR(20) CHARACTER SET ascii, NumNota INT, "
                      "PRIMARY KEY (CodXML), KEY Chave (Chave), KEY NumNota (NumNota), "
                      "KEY Busca (Chave, NumNota)) ENGINE = InnoDB"}),
    [](const ::testing::TestParamInfo<PassoMigracao>& passo) {
      return std::string(passo.param.nome);
    });

// Rows stored before the search columns existed have them filled from their XML at
// start-up; the window counts the invoices read. Another session holds the last row,
// so the fill stops after its first batch for as long as the test looks.
TEST_F(InicioJanela, FillingTheSearchColumnsOfOldRowsShowsHowManyWereRead) {
  Configurar(kSenhaCerta, kSenhaCerta);
  {
    auto primeira = NovaJanela(Pasta(), dialogos_);
    ASSERT_EQ(Iniciar(*primeira), TForm1::Inicio::Pronto);
  }
  const QString nome = QStringLiteral("verificacao_colunas");
  QSqlDatabase db = archive::AbrirConexao(banco_->Configuracao(), nome);
  Executar(db, "DELETE FROM CadXML");
  QFile arquivo(QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000474281920007498-nfe.xml"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QByteArray xml = arquivo.readAll();
  constexpr int kLinhas = 201;  // one more than a batch of the fill
  QSqlQuery inserir(db);
  ASSERT_TRUE(inserir.prepare("INSERT INTO CadXML (CodXML, ArqXML, Chave, NumNota) VALUES (?, ?, ?, ?)"));
  for (int i = 1; i <= kLinhas; ++i) {
    inserir.bindValue(0, i);
    inserir.bindValue(1, xml);
    inserir.bindValue(2, QStringLiteral("k%1").arg(i));
    inserir.bindValue(3, i);
    ASSERT_TRUE(inserir.exec()) << inserir.lastError().text().toStdString();
  }
  archive::teste::TravaDeOutraSessao ultima(
      banco_->Configuracao(), {"START TRANSACTION", "SELECT CodXML FROM CadXML WHERE CodXML = 201 FOR UPDATE"},
      std::chrono::seconds(30));

  auto janela = NovaJanela(Pasta(), dialogos_);
  janela->show();
  EXPECT_EQ(janela->FormCreate(), TForm1::Inicio::Conectando);
  auto* situacao = janela->findChild<QLabel*>("lblSituacao");
  auto* gauge = janela->findChild<QProgressBar*>("Gauge1");
  EXPECT_TRUE(QTest::qWaitFor([&] { return situacao->text().contains("200 de 201"); }, 30000))
      << situacao->text().toStdString();
  EXPECT_EQ(gauge->maximum(), kLinhas);
  EXPECT_EQ(gauge->value(), 200);
  EXPECT_EQ(janela->EstadoInicio(), TForm1::Inicio::Conectando);

  ultima.Soltar();
  EXPECT_TRUE(QTest::qWaitFor([&] { return janela->EstadoInicio() == TForm1::Inicio::Pronto; }, 30000));
  EXPECT_FALSE(situacao->isVisible());
  EXPECT_EQ(archive::teste::Escalar(db, "SELECT COUNT(*) FROM CadXML WHERE EmitCNPJ = '34128745000152'"), kLinhas);
  EXPECT_TRUE(dialogos_.caixas.empty());
  inserir = QSqlQuery();
  db = {};
  archive::FecharConexao(nome);
}

// The start-up held at its migration while the user lists a folder and presses
// Importar: a box asks to wait and the window stays as it was; when the start-up ends,
// the folder and the listed files are still there, ready to import.
TEST_F(InicioJanela, WhatTheUserDidDuringStartUpSurvivesItsEnd) {
  const QString nome = QStringLiteral("verificacao_inicio");
  QSqlDatabase db = archive::AbrirConexao(banco_->Configuracao(), nome);
  Executar(db, "DROP TABLE IF EXISTS CadXML");
  Executar(db, "CREATE TABLE CadXML (CodXML BIGINT AUTO_INCREMENT, ArqXML BLOB, "
               "Chave VARCHAR(45), UF INT(2), AnoMes INT(4), CNPJ VARCHAR(20), NumNota INT, "
               "PRIMARY KEY (CodXML)) ENGINE = MyISAM");
  archive::teste::TravaDeOutraSessao leitor(
      banco_->Configuracao(), {"START TRANSACTION", "SELECT COUNT(*) FROM CadXML"},
      std::chrono::seconds(60));
  Configurar(kSenhaCerta, kSenhaCerta);
  auto janela = NovaJanela(Pasta(), dialogos_);
  janela->show();
  ASSERT_EQ(janela->FormCreate(), TForm1::Inicio::Conectando);
  auto* situacao = janela->findChild<QLabel*>("lblSituacao");
  ASSERT_TRUE(QTest::qWaitFor([&] { return situacao->text().contains("Atualizando"); }, 30000));

  QTemporaryDir notas;
  const QString arquivo = notas.path() + "/" + QFileInfo(kNota1687).fileName();
  ASSERT_TRUE(QFile::copy(kNota1687, arquivo));
  auto* pasta = janela->findChild<QLineEdit*>("edtDiretorio");
  auto* lista = janela->findChild<QPlainTextEdit*>("memLista");
  auto* importar = janela->findChild<QPushButton*>("Button3");
  auto* barra = janela->findChild<QProgressBar*>("Gauge1");
  pasta->setText(notas.path());
  QTest::mouseClick(janela->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  ASSERT_EQ(lista->toPlainText(), arquivo);

  QTest::mouseClick(importar, Qt::LeftButton);
  const Caixa aguarde{Caixa::Tipo::Erro, Icone::Erro,
                      "Aguarde: a conexão com o banco de dados ainda está sendo preparada."};
  EXPECT_EQ(dialogos_.caixas, std::vector<Caixa>{aguarde});
  EXPECT_TRUE(importar->isEnabled());
  EXPECT_EQ(barra->maximum(), 0);  // still the start-up's busy bar
  EXPECT_FALSE(lista->isReadOnly());

  leitor.Soltar();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return janela->EstadoInicio() == TForm1::Inicio::Pronto && !janela->BuscaPendente();
      },
      30000));
  EXPECT_EQ(pasta->text().toStdString(), notas.path().toStdString());
  EXPECT_EQ(lista->toPlainText().toStdString(), arquivo.toStdString());
  EXPECT_TRUE(importar->isEnabled());

  QTest::mouseClick(importar, Qt::LeftButton);
  ASSERT_TRUE(EsperarOcioso(*janela));
  EXPECT_EQ(dialogos_.caixas,
            (std::vector<Caixa>{aguarde, Mensagem(Icone::Informacao,
                                                  "Importação concluída com sucesso: 1 notas, 0 eventos importados.")}));
  EXPECT_EQ(archive::teste::Escalar(db, "SELECT COUNT(*) FROM CadXML"), 1);
  janela.reset();
  db = {};
  archive::FecharConexao(nome);
}

TEST_F(InicioJanela, CaptionShowsTheVersionAndTheExecutablesModificationTimeInBrazilianFormat) {
  Configurar(kSenhaCerta, kSenhaCerta);
  const QString executavel = Pasta() + "/queltra";
  EscreverArquivo(executavel, "binario");
  const QDateTime quando(QDate(2016, 3, 14), QTime(10, 22, 5));
  {
    QFile arquivo(executavel);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
  }
  auto janela = NovaJanela(Pasta(), dialogos_, executavel);
  ASSERT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);

  // Whatever the machine's locale: the program speaks Brazilian Portuguese.
  const QString legenda = janela->windowTitle();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^QUELTRA \\d+\\.\\d+(\\.\\d+)? - ATUALIZADO EM 14/03/2016 - 10:22:05$"))
                  .match(legenda)
                  .hasMatch())
      << legenda.toStdString();
}

struct Controle {
  const char* nome;
  const char* classe;
  const char* texto;  // caption or text; nullptr where the control has none
  QRect posicao;
  bool visivel, habilitado;
};

TEST_F(InicioJanela, ControlsHaveTheirDesignedNamesCaptionsPlacesAndStates) {
  Configurar(kSenhaCerta, kSenhaCerta);
  auto janela = NovaJanela(Pasta(), dialogos_);
  ASSERT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);
  janela->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
  EXPECT_EQ(janela->size(), QSize(1306, 475));
  EXPECT_EQ(janela->pos(), QPoint(0, 0));

  const Controle controles[] = {
      {"Label1", "QLabel", "Diretório", {8, 3, 50, 13}, true, true},
      {"edtDiretorio", "QLineEdit", nullptr, {8, 18, 353, 21}, true, true},
      {"sbtnPathSalvar", "QToolButton", "", {365, 15, 23, 24}, true, true},
      {"chkSub", "QCheckBox", "Incluir Subdiretórios", {8, 40, 97, 17}, true, true},
      {"Button1", "QPushButton", "&Listar", {8, 59, 75, 25}, true, true},
      {"Button3", "QPushButton", "Importar", {89, 59, 75, 25}, true, false},
      {"Label2", "QLabel", "Arquivos", {346, 0, 50, 13}, true, true},
      {"memLista", "QPlainTextEdit", "", {394, 0, 912, 246}, true, true},
      {"Label3", "QLabel", "DIGITE O NÚMERO DA NOTA OU A CHAVE:", {8, 180, 224, 13}, true, true},
      {"Edit1", "QLineEdit", "", {8, 195, 353, 21}, true, true},
      {"DBGrid1", "QTableView", nullptr, {0, 246, 1306, 209}, true, true},
      {"Gauge1", "QProgressBar", nullptr, {0, 455, 1306, 17}, true, true},
      {"Button2", "QPushButton", "Ler", {8, 239, 75, 25}, false, true},
      {"Memo1", "QPlainTextEdit", "", {0, 472, 1306, 3}, false, true},
  };
  for (const Controle& c : controles) {
    SCOPED_TRACE(c.nome);
    auto* widget = janela->findChild<QWidget*>(c.nome);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), c.classe);
    // Captions size themselves from the designed place and are never cut.
    if (qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QCheckBox*>(widget) != nullptr) {
      EXPECT_EQ(widget->pos(), c.posicao.topLeft());
      EXPECT_EQ(widget->height(), c.posicao.height());
      EXPECT_GE(widget->width(), c.posicao.width());
      EXPECT_GE(widget->width(), widget->sizeHint().width());
    } else {
      EXPECT_EQ(widget->geometry(), c.posicao);
    }
    EXPECT_EQ(widget->isVisible(), c.visivel);
    EXPECT_EQ(widget->isEnabled(), c.habilitado);
    EXPECT_EQ(widget->font().pointSize(), 8);
    EXPECT_EQ(widget->font().family(), "Tahoma");
    EXPECT_EQ(widget->font().bold(), qobject_cast<QLabel*>(widget) != nullptr);
    if (c.texto == nullptr) continue;
    QString texto;
    if (auto* label = qobject_cast<QLabel*>(widget)) texto = label->text();
    if (auto* botao = qobject_cast<QAbstractButton*>(widget)) texto = botao->text();
    if (auto* linha = qobject_cast<QLineEdit*>(widget)) texto = linha->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) texto = memo->toPlainText();
    EXPECT_EQ(texto, QString::fromUtf8(c.texto));
  }
  EXPECT_FALSE(janela->findChild<QCheckBox*>("chkSub")->isChecked());
  EXPECT_EQ(janela->findChild<QProgressBar*>("Gauge1")->value(), 0);
  EXPECT_FALSE(janela->findChild<QToolButton*>("sbtnPathSalvar")->icon().isNull());

  // The filter row lies between the search edit and the grid, its edits side by side
  // in the left column; the selection's buttons sit under Listar and Importar, above
  // the search caption, none of them cutting its caption.
  QRect anterior(8, 222, 0, 21);
  for (const char* nome : {"edtEmitente", "edtDestinatario", "edtDe", "edtAte"}) {
    SCOPED_TRACE(nome);
    auto* filtro = janela->findChild<QLineEdit*>(nome);
    ASSERT_NE(filtro, nullptr);
    EXPECT_TRUE(filtro->isVisible());
    EXPECT_EQ(filtro->geometry().top(), 222);
    EXPECT_EQ(filtro->height(), 21);
    EXPECT_GT(filtro->x(), anterior.right());
    EXPECT_LE(filtro->geometry().right(), 362);
    EXPECT_FALSE(filtro->placeholderText().isEmpty());
    anterior = filtro->geometry();
  }
  QRect botaoAnterior(8, 90, 0, 25);
  for (const char* nome : {"btnImprimirSelecao", "btnExportarSelecao", "btnVerificarSelecao"}) {
    SCOPED_TRACE(nome);
    auto* botao = janela->findChild<QPushButton*>(nome);
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->y(), 90);
    EXPECT_GT(botao->x(), botaoAnterior.right());
    EXPECT_GE(botao->width(), botao->sizeHint().width());
    EXPECT_LT(botao->geometry().right(), 394);
    botaoAnterior = botao->geometry();
  }

  // Aligned controls follow the window's size: gauge at the bottom edge, the list at
  // the right edge; a window larger than designed gives the grid its extra height and
  // the list its extra width, and the grid's last column fills the row.
  struct Tamanho {
    QSize janela;
    QRect grade, medidor, lista;
  };
  const Tamanho tamanhos[] = {
      {{1500, 600}, {0, 246, 1500, 334}, {0, 580, 1500, 17}, {394, 0, 1106, 246}},
      {{1900, 1000}, {0, 246, 1900, 734}, {0, 980, 1900, 17}, {394, 0, 1506, 246}},
      {{1306, 475}, {0, 246, 1306, 209}, {0, 455, 1306, 17}, {394, 0, 912, 246}},
      // Smaller than designed: the list gives up height, the grid keeps its own.
      {{1100, 400}, {0, 171, 1100, 209}, {0, 380, 1100, 17}, {188, 0, 912, 171}},
  };
  auto* grade = janela->findChild<QTableView*>("DBGrid1");
  for (const Tamanho& t : tamanhos) {
    SCOPED_TRACE(t.janela.width());
    janela->resize(t.janela);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->geometry(), t.grade);
    EXPECT_EQ(janela->findChild<QWidget*>("Gauge1")->geometry(), t.medidor);
    EXPECT_EQ(janela->findChild<QWidget*>("memLista")->geometry(), t.lista);
    const QHeaderView* titulos = grade->horizontalHeader();
    const int ultima = grade->model()->columnCount() - 1;
    EXPECT_GE(titulos->sectionViewportPosition(ultima) + titulos->sectionSize(ultima),
              grade->viewport()->width());
  }
}

// Size, position and column widths are the user's: kept in the configuration file the
// window is given, and found there by the next run.
TEST_F(InicioJanela, RemembersItsSizePositionAndColumnWidthsBetweenRuns) {
  Configurar(kSenhaCerta, kSenhaCerta);
  QTemporaryDir configuracao;
  ASSERT_TRUE(configuracao.isValid());
  const QString arquivo = configuracao.filePath(QStringLiteral("janela.ini"));
  auto abrir = [&] {
    OpcoesJanela opcoes;
    opcoes.pastaExecutavel = Pasta().toStdString();
    opcoes.arquivoExecutavel = QCoreApplication::applicationFilePath();
    opcoes.dialogos = &dialogos_;
    opcoes.arquivoPreferencias = arquivo;
    return std::make_unique<TForm1>(std::move(opcoes));
  };
  {
    auto janela = abrir();
    ASSERT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    janela->setGeometry(40, 30, 1500, 800);
    janela->findChild<QTableView*>("DBGrid1")->setColumnWidth(2, 123);
    janela->close();
  }
  ASSERT_TRUE(QFile::exists(arquivo));
  auto janela = abrir();
  ASSERT_EQ(Iniciar(*janela), TForm1::Inicio::Pronto);
  janela->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
  EXPECT_EQ(janela->size(), QSize(1500, 800));
  EXPECT_EQ(janela->findChild<QTableView*>("DBGrid1")->columnWidth(2), 123);
}

TEST_F(InicioJanela, TabVisitsTheControlsInTheDesignedOrder) {
  auto janela = NovaJanela(Pasta(), dialogos_);
  const QStringList esperada = {"edtDiretorio",       "chkSub",          "memLista",
                                "Button1",            "Button2",         "Memo1",
                                "Button3",            "btnImprimirSelecao", "btnExportarSelecao",
                                "btnVerificarSelecao", "DBGrid1",        "Edit1",
                                "edtEmitente",        "edtDestinatario", "edtDe",
                                "edtAte"};
  QStringList ordem;
  QWidget* atual = janela->findChild<QWidget*>("edtDiretorio");
  do {
    if (atual->parentWidget() == janela.get() && (atual->focusPolicy() & Qt::TabFocus)) {
      ordem.append(atual->objectName());
    }
    atual = atual->nextInFocusChain();
  } while (atual != janela->findChild<QWidget*>("edtDiretorio") && ordem.size() < 50);
  EXPECT_EQ(ordem, esperada);
}

TEST_F(InicioJanela, GridShowsTheSevenColumnsWithTheirTitles) {
  auto janela = NovaJanela(Pasta(), dialogos_);
  const QAbstractItemModel* grade = janela->findChild<QTableView*>("DBGrid1")->model();
  const QStringList esperados = {"CONTROLE", "ARQUIVO XML", "CHAVE",  "UF",
                                 "ANO/MÊS",  "CNPJ",        "Nº NOTA"};
  QStringList titulos;
  for (int coluna = 0; coluna < grade->columnCount(); ++coluna) {
    titulos.append(grade->headerData(coluna, Qt::Horizontal).toString());
  }
  EXPECT_EQ(titulos, esperados);
  EXPECT_FALSE(janela->findChild<QTableView*>("DBGrid1")->horizontalHeader()->font().bold());
}

}  // namespace
}  // namespace app::teste
