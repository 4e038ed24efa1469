// The window while its server goes away and comes back, on a private server of this
// executable's own: the grid keeps its rows and pages on, the search recovers without
// a restart of the program, and an import ends with one message.
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <functional>

#include "app/janela_teste.h"
#include "nfe/gerador_nfe.h"
#include "archive/servidor_privado.h"

namespace app::teste {
namespace {

using archive::teste::Escalar;
using archive::teste::Executar;
using archive::teste::ServidorPrivado;

const std::string kSenha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
const QString kFixtures = QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/");
constexpr int kLinhas = 600;  // two full pages of the grid and part of a third
const QString kPerdida = QStringLiteral("conexão com o servidor perdida: ");

class ReconexaoJanela : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  static void PrepararSuite() {
    servidor_ = &archive::teste::ServidorDoExecutavel();
    config_ = servidor_->Configuracao("janela_reconexao");
  }

  void SetUp() override {
    if (servidor_ == nullptr) PrepararSuite();
    archive::PrepararTabela(Db());
    Executar(Db(), "DELETE FROM CadXML");
    Executar(Db(), QStringLiteral("INSERT INTO CadXML (Chave, NumNota) SELECT CONCAT('35', "
                                  "LPAD(seq, 42, '0')), seq FROM seq_1_to_%1")
                       .arg(kLinhas));
    EscreverConfiguracao(executavel_.path(), config_, kSenha, kSenha);
    janela_ = NovaJanela(executavel_.path(), dialogos_);
    ASSERT_EQ(Iniciar(*janela_), TForm1::Inicio::Pronto);
    janela_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela_.get()));
    ASSERT_TRUE(EsperarOcioso(*janela_));
    ASSERT_TRUE(dialogos_.caixas.empty());
  }
  void TearDown() override {
    janela_.reset();
    servidor_->Iniciar();
    archive::FecharConexao("verificacao");
  }

  // Reopened at each use: the server may have restarted since.
  static QSqlDatabase Db() { return archive::AbrirConexao(config_, "verificacao"); }

  template <typename T>
  T* Controle(const char* nome) {
    T* controle = janela_->findChild<T*>(nome);
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
  }
  int LinhasNaGrade() { return Controle<QTableView>("DBGrid1")->model()->rowCount(); }
  void RolarAteOFim() {
    // The view lays out rows added by a page later; a user's scroll comes after that.
    Controle<QTableView>("DBGrid1")->doItemsLayout();
    QScrollBar* barra = Controle<QTableView>("DBGrid1")->verticalScrollBar();
    barra->setValue(barra->maximum());
  }
  // A wheel turn downwards over the rows, as the user scrolls on.
  void GirarRoda() {
    QWidget* area = Controle<QTableView>("DBGrid1")->viewport();
    const QPointF centro(area->width() / 2.0, area->height() / 2.0);
    QWheelEvent roda(centro, area->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &roda);
  }

  static ServidorPrivado* servidor_;
  static archive::ConfiguracaoBanco config_;
  QTemporaryDir executavel_;
  DialogosGravados dialogos_;
  std::unique_ptr<TForm1> janela_;
};

ServidorPrivado* ReconexaoJanela::servidor_ = nullptr;
archive::ConfiguracaoBanco ReconexaoJanela::config_;

TEST_F(ReconexaoJanela, TheGridPagesOnAcrossARestartAndKeepsItsRowsWhileTheServerIsAway) {
  ASSERT_EQ(LinhasNaGrade(), archive::ModeloGrade::kTamanhoPagina);

  // Restarted between two scrolls: the next page comes as if nothing happened.
  servidor_->Parar();
  servidor_->Iniciar();
  RolarAteOFim();
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(LinhasNaGrade(), 2 * archive::ModeloGrade::kTamanhoPagina);
  EXPECT_TRUE(dialogos_.caixas.empty());

  // Away: one error box, however the view asks for rows while it is open; the rows
  // shown stay.
  dialogos_.msAberta = 1000;
  servidor_->Parar();
  QTest::keyClick(Controle<QTableView>("DBGrid1"), Qt::Key_End, Qt::ControlModifier);
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(LinhasNaGrade(), 2 * archive::ModeloGrade::kTamanhoPagina);
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  EXPECT_TRUE(dialogos_.caixas[0].texto.startsWith(kPerdida))
      << dialogos_.caixas[0].texto.toStdString();

  // Back: the scroll bar is at its end already, and the next wheel turn brings the rest.
  servidor_->Iniciar();
  GirarRoda();
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(LinhasNaGrade(), kLinhas);
  EXPECT_EQ(dialogos_.caixas.size(), 1u);
}

struct CasoQueda {
  const char* nome;
  std::function<void(ServidorPrivado&, QSqlDatabase)> derrubar;
};

void PrintTo(const CasoQueda& caso, std::ostream* saida) { *saida << caso.nome; }

class BuscaAposQueda : public ReconexaoJanela, public ::testing::WithParamInterface<CasoQueda> {};

TEST_P(BuscaAposQueda, TheNextKeystrokeSearchesWithoutRestartingTheProgram) {
  auto* edit = Controle<QLineEdit>("Edit1");
  QTest::keyClicks(edit, "59");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  ASSERT_EQ(LinhasNaGrade(), 16);  // 59, 159, ... 559 and 590 to 599

  GetParam().derrubar(*servidor_, Db());
  QTest::keyClicks(edit, "9");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_TRUE(dialogos_.caixas.empty()) << dialogos_.caixas.front();
  ASSERT_EQ(LinhasNaGrade(), 1);
  EXPECT_EQ(Controle<QTableView>("DBGrid1")->model()->index(0, 6).data().toInt(), 599);
}

INSTANTIATE_TEST_SUITE_P(
    Quedas, BuscaAposQueda,
    ::testing::Values(CasoQueda{"ServerRestarted",
                                [](ServidorPrivado& servidor, QSqlDatabase) {
                                  servidor.Parar();
                                  servidor.Iniciar();
                                }},
                      // What wait_timeout does to a window left open overnight.
                      CasoQueda{"IdleSessionsDropped",
                                [](ServidorPrivado&, QSqlDatabase db) {
                                  QSqlQuery sessoes = Executar(
                                      db,
                                      "SELECT ID FROM information_schema.PROCESSLIST WHERE DB = "
                                      "DATABASE() AND ID <> CONNECTION_ID()");
                                  std::vector<qlonglong> ids;
                                  while (sessoes.next()) ids.push_back(sessoes.value(0).toLongLong());
                                  ASSERT_FALSE(ids.empty());
                                  for (qlonglong id : ids) {
                                    Executar(db, QStringLiteral("KILL CONNECTION %1").arg(id));
                                  }
                                }}),
    [](const ::testing::TestParamInfo<CasoQueda>& caso) { return std::string(caso.param.nome); });

TEST_F(ReconexaoJanela, AnImportWithTheServerAwayEndsWithOneMessageAndARerunStoresTheFiles) {
  Executar(Db(), "DELETE FROM CadXML");
  QTemporaryDir pasta;
  for (const char* nome : {"35180834128745000152550010000474491454651420-nfe.xml",
                           "26180875335849000115550010000016871192213331-nfe.xml"}) {
    ASSERT_TRUE(QFile::copy(kFixtures + nome, pasta.path() + "/" + nome));
  }
  Controle<QLineEdit>("edtDiretorio")->setText(pasta.path());
  QTest::mouseClick(Controle<QPushButton>("Button1"), Qt::LeftButton);
  const QString lista = Controle<QPlainTextEdit>("memLista")->toPlainText();

  servidor_->Parar();
  QTest::mouseClick(Controle<QPushButton>("Button3"), Qt::LeftButton);
  ASSERT_TRUE(EsperarOcioso(*janela_));
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  EXPECT_TRUE(dialogos_.caixas[0].texto.startsWith(kPerdida))
      << dialogos_.caixas[0].texto.toStdString();
  EXPECT_TRUE(dialogos_.caixas[0].texto.contains("\n0 notas, 0 eventos importados antes da interrupção."))
      << dialogos_.caixas[0].texto.toStdString();
  EXPECT_EQ(Controle<QPlainTextEdit>("memLista")->toPlainText(), lista);

  servidor_->Iniciar();
  dialogos_.caixas.clear();
  QTest::mouseClick(Controle<QPushButton>("Button1"), Qt::LeftButton);
  QTest::mouseClick(Controle<QPushButton>("Button3"), Qt::LeftButton);
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(dialogos_.caixas,
            (std::vector<Caixa>{Mensagem(Icone::Informacao,
                                         "Importação concluída com sucesso: 2 notas, 0 eventos importados.")}));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 2);
}

// A server of 1 MiB (MySQL 5.5's default): the window's import refuses the invoice
// that cannot fit, names it in its message, and stores the files before and after it.
TEST_F(ReconexaoJanela, AnImportNamesAFileOverTheServersLimitAndStoresTheOthers) {
  Executar(Db(), "DELETE FROM CadXML");
  Executar(Db(), QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(1024 * 1024));
  struct Restaurar {
    ~Restaurar() {
      Executar(Db(), QStringLiteral("SET GLOBAL max_allowed_packet = %1").arg(16 * 1024 * 1024));
    }
  } restaurar;
  QTemporaryDir pasta;
  const char* const nomes[] = {"35180834128745000152550010000474491454651420-nfe.xml",
                               "26180875335849000115550010000016871192213331-nfe.xml"};
  for (const char* nome : nomes) ASSERT_TRUE(QFile::copy(kFixtures + nome, pasta.path() + "/" + nome));
  const QString grande = pasta.path() + "/35180834128745000152550010000999991000000000-nfe.xml";
  QFile arquivo(grande);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(QByteArray::fromStdString(
      bench::GeradorNFe(bench::LerArquivoInteiro((kFixtures + nomes[0]).toStdString())).ComItens(990)));
  arquivo.close();
  ASSERT_GT(arquivo.size(), 1024 * 1024);
  Controle<QLineEdit>("edtDiretorio")->setText(pasta.path());
  QTest::mouseClick(Controle<QPushButton>("Button1"), Qt::LeftButton);
  // The large one between the others, whatever order the folder gives.
  Controle<QPlainTextEdit>("memLista")->setPlainText(pasta.path() + "/" + nomes[0] + "\n" + grande +
                                                     "\n" + pasta.path() + "/" + nomes[1]);
  QTest::mouseClick(Controle<QPushButton>("Button3"), Qt::LeftButton);
  ASSERT_TRUE(EsperarOcioso(*janela_));

  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  const QString texto = dialogos_.caixas[0].texto;
  EXPECT_TRUE(texto.startsWith(grande + ": o arquivo (")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("excede o limite do servidor (max_allowed_packet = 1 MB)")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("\n2 notas, 0 eventos importados.")) << texto.toStdString();
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 2);
}

}  // namespace
}  // namespace app::teste
