// A double click on the archive grid prints the stored invoice of that row: read by its
// CodXML on a worker, loaded into the window's invoice list and handed to the DANFE
// layout, here one that records what it is handed instead of opening the preview.
#include <QCursor>
#include <QLabel>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <chrono>

#include "app/janela_teste.h"
#include "archive/trava_de_outra_sessao.h"
#include "danfe/componente/layout_falso.h"
#include "danfe/componente/valores_janela.h"

namespace app::teste {
namespace {

using archive::teste::Executar;

const QString kNota47428 =
    QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000474281920007498-nfe.xml");
const QString kNota1687 =
    QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/26180875335849000115550010000016871192213331-nfe.xml");

QByteArray Ler(const QString& caminho) {
  QFile arquivo(caminho);
  EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
  return arquivo.readAll();
}

class DanfeJanela : public JanelaNoBanco {
 protected:
  DanfeJanela() : JanelaNoBanco("janela_danfe") {}

  // A row as the import would store it, with the number that orders the grid.
  static void Guardar(const QByteArray& xml, const QString& chave, qlonglong numNota) {
    QSqlQuery consulta(Db());
    consulta.prepare(
        "INSERT INTO CadXML (ArqXML, Chave, UF, AnoMes, CNPJ, NumNota) VALUES (?, ?, '35', '1808', "
        "'34128745000152', ?)");
    consulta.addBindValue(xml);
    consulta.addBindValue(chave);
    consulta.addBindValue(numNota);
    ASSERT_TRUE(consulta.exec()) << consulta.lastError().text().toStdString();
  }

  void ClicarDuasVezesNaLinha(int linha) {
    QTableView* grade = Grade();
    const QRect celula = grade->visualRect(grade->model()->index(linha, 2));
    // The first click of a real double click makes the row current.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
  }

  // Waits until the layout was handed an invoice or a box appeared.
  bool EsperarResposta() {
    return QTest::qWaitFor([this] { return !layout_.chamadas.empty() || !dialogos_.caixas.empty(); },
                           30000);
  }
};

TEST_F(DanfeJanela, DoubleClickOnARowPrintsThatRowsInvoiceWithTheWindowsSettings) {
  Guardar(Ler(kNota1687), "26180875335849000115550010000016871192213331", 1687);
  Guardar(Ler(kNota47428), "35180834128745000152550010000474281920007498", 47428);
  Abrir();
  ASSERT_EQ(Grade()->model()->rowCount(), 2);

  ClicarDuasVezesNaLinha(1);
  ASSERT_TRUE(EsperarResposta());
  EXPECT_TRUE(dialogos_.caixas.empty());
  ASSERT_EQ(layout_.chamadas.size(), 1u);
  const danfe::Chamada& chamada = layout_.chamadas[0];
  EXPECT_EQ(chamada.nfe->infNFe.ID, "NFe35180834128745000152550010000474281920007498");
  EXPECT_TRUE(chamada.ultimaNota);  // one job: the preview of this invoice alone
  EXPECT_TRUE(chamada.parametros.MostrarPreview);
  EXPECT_EQ(chamada.parametros.Sistema, danfe::kSistemaQueltra);

  // A second double click prints only the newly chosen invoice: the list was emptied.
  ClicarDuasVezesNaLinha(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return layout_.chamadas.size() == 2; }, 30000));
  EXPECT_EQ(layout_.chamadas[1].nfe->infNFe.ID, "NFe26180875335849000115550010000016871192213331");
  EXPECT_TRUE(layout_.chamadas[1].ultimaNota);
}

TEST_F(DanfeJanela, EnterOnARowPrintsItAsADoubleClickDoes) {
  Guardar(Ler(kNota1687), "26180875335849000115550010000016871192213331", 1687);
  Guardar(Ler(kNota47428), "35180834128745000152550010000474281920007498", 47428);
  Abrir();
  ASSERT_EQ(Grade()->model()->rowCount(), 2);
  QTableView* grade = Grade();
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, 2)).center());
  QTest::keyClick(grade, Qt::Key_Return);
  ASSERT_TRUE(EsperarResposta());
  ASSERT_EQ(layout_.chamadas.size(), 1u);
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, "NFe35180834128745000152550010000474281920007498");
}

// What the DANFE had to change is said in the status line once the preview is done,
// and a later DANFE without warnings clears it.
TEST_F(DanfeJanela, TheStatusLineSaysWhatTheDanfeChangedAndTheNextCleanOneClearsIt) {
  Guardar(Ler(kNota47428), "35180834128745000152550010000474281920007498", 47428);
  Abrir();
  layout_.avisos = {"Texto encurtado para caber no quadro: \"RUA\""};
  ClicarDuasVezesNaLinha(0);
  ASSERT_TRUE(EsperarResposta());
  auto* situacao = janela_->findChild<QLabel*>("lblSituacao");
  ASSERT_NE(situacao, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return situacao->isVisible(); }, 5000));
  EXPECT_TRUE(situacao->text().contains(QStringLiteral("35180834128745000152550010000474281920007498")));
  EXPECT_TRUE(situacao->text().contains(QStringLiteral("Texto encurtado para caber no quadro")));

  layout_.avisos.clear();
  ClicarDuasVezesNaLinha(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return layout_.chamadas.size() == 2; }, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !situacao->isVisible(); }, 5000));
}

// The user double-clicks a row whose read waits at the server (another session locks
// the table), then another row. Whatever becomes of the first read, a late answer or an
// error, only the last row's invoice is printed (a preview of the first would open over
// it), and the busy cursor shows until then.
TEST_F(DanfeJanela, OfTwoDoubleClicksOnlyTheLastRowIsPrinted) {
  Guardar(Ler(kNota1687), "26180875335849000115550010000016871192213331", 1687);
  Guardar(Ler(kNota47428), "35180834128745000152550010000474281920007498", 47428);
  struct Caso {
    const char* nome;
    bool primeiraFalha;
  };
  const Caso casos[] = {{"the first read answers late", false}, {"the first read fails", true}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    dialogos_.caixas.clear();
    Abrir();
    ASSERT_EQ(Grade()->model()->rowCount(), 2);
    layout_.chamadas.clear();
    {
      archive::teste::TravaDeOutraSessao trava(
          banco_->Configuracao(), {"LOCK TABLES CadXML WRITE"}, std::chrono::seconds(60));
      ClicarDuasVezesNaLinha(1);
      qlonglong sessao = 0;
      ASSERT_TRUE(QTest::qWaitFor(
          [&sessao] {
            QSqlQuery leitura = Executar(
                Db(), "SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND "
                      "INFO LIKE 'SELECT ArqXML%'");
            if (leitura.next()) sessao = leitura.value(0).toLongLong();
            return sessao != 0;
          },
          30000));
      const QCursor* cursor = QGuiApplication::overrideCursor();
      EXPECT_TRUE(cursor != nullptr && cursor->shape() == Qt::WaitCursor);

      ClicarDuasVezesNaLinha(0);
      if (caso.primeiraFalha) Executar(Db(), QStringLiteral("KILL QUERY %1").arg(sessao));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          return !layout_.chamadas.empty() &&
                 layout_.chamadas.back().nfe->infNFe.ID ==
                     "NFe26180875335849000115550010000016871192213331";
        },
        30000));
    QTest::qWait(300);  // room for an answer that should not come
    EXPECT_EQ(layout_.chamadas.size(), 1u);
    EXPECT_TRUE(dialogos_.caixas.empty()) << dialogos_.caixas.front();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST_F(DanfeJanela, DoubleClickOnATitlePrintsTheCurrentRow) {
  Guardar(Ler(kNota1687), "26180875335849000115550010000016871192213331", 1687);
  Guardar(Ler(kNota47428), "35180834128745000152550010000474281920007498", 47428);
  Abrir();
  Grade()->setCurrentIndex(Grade()->model()->index(1, 0));
  QHeaderView* titulos = Grade()->horizontalHeader();
  QTest::mouseDClick(titulos->viewport(), Qt::LeftButton, {},
                     QPoint(titulos->sectionViewportPosition(2) + 5, titulos->height() / 2));
  ASSERT_TRUE(EsperarResposta());
  ASSERT_EQ(layout_.chamadas.size(), 1u);
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, "NFe35180834128745000152550010000474281920007498");
}

TEST_F(DanfeJanela, AnEmptyGridOrAStoredTextWithoutAnInvoiceShowsNothing) {
  Abrir();
  QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  QTest::mouseDClick(Grade()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
  QTest::qWait(300);
  EXPECT_TRUE(layout_.chamadas.empty());
  EXPECT_TRUE(dialogos_.caixas.empty());

  janela_.reset();
  Guardar("<html>sem nota</html>", "11111111111111111111111111111111111111111111", 1);
  Abrir();
  ClicarDuasVezesNaLinha(0);
  QTest::qWait(1000);  // the read and the load answer in a few milliseconds
  EXPECT_TRUE(layout_.chamadas.empty());
  EXPECT_TRUE(dialogos_.caixas.empty());
}

TEST_F(DanfeJanela, ADamagedStoredTextShowsTheReadersErrorAndTheWindowGoesOn) {
  QByteArray danificada = Ler(kNota47428);
  const qsizetype inicio = danificada.indexOf("<dhEmi>") + 7;
  danificada.replace(inicio, danificada.indexOf("</dhEmi>") - inicio, "xx");
  Guardar(danificada, "35180834128745000152550010000474281920007498", 47428);
  Guardar(Ler(kNota1687), "26180875335849000115550010000016871192213331", 1687);
  Abrir();

  ClicarDuasVezesNaLinha(1);
  ASSERT_TRUE(EsperarResposta());
  EXPECT_TRUE(layout_.chamadas.empty());
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0],
            (Caixa{Caixa::Tipo::Erro, Icone::Erro, "'xx' is not a valid integer value"}));

  ClicarDuasVezesNaLinha(0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !layout_.chamadas.empty(); }, 30000));
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, "NFe26180875335849000115550010000016871192213331");
}

}  // namespace
}  // namespace app::teste
