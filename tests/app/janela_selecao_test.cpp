// The grid's filter row (issuer, recipient, from, to) under the search edit, and what
// the window does with several selected rows: one DANFE job for them all, their XML
// exported, their signatures checked, each on a worker with the gauge.
#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <set>

#include "app/janela_teste.h"
#include "archive/importador.h"
#include "cli/notas_assinadas_teste.h"

namespace app::teste {
namespace {

// Each test stores its rows through the "verificacao" connection and only then calls Abrir, so the
// grid's first page already holds them. It then drives the real widgets, found by object name, and
// compares the keys read back from the grid with what layout_ and dialogos_ recorded. Rows are
// found by the key text in column 2 because the grid sorts by note number. Results are read only
// after a wait: EsperarOcioso for searches, EsperarTarefa for print and signature tasks.
const QString kFixtures = QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/");

// Four invoices whose issuers, recipients and dates tell them apart.
constexpr const char* k1687 = "26180875335849000115550010000016871192213331";  // 2018-08-16
// Differs from k1687 only in the CNPJ and the final digit, so both carry number 1687 and a search
// for "1687" finds the two.
constexpr const char* kPC3D = "261808PC3D315K000193550010000016871192213336";  // 2018-08-16
constexpr const char* k47428 = "35180834128745000152550010000474281920007498";  // 2018-08-07, CPF
// Its number, 26663, falls between 1687 and 47428 although its date is the latest, so grid order
// and date order differ.
constexpr const char* kFornos = "42210775277525000178550030000266631762885493";  // 2021-07-22

class SelecaoJanela : public JanelaNoBanco {
 protected:
  SelecaoJanela() : JanelaNoBanco("janela_selecao") {}

  // A failed ASSERT leaves only this helper, not the test that called it, and requires the void
  // return type.
  static void Importar(const std::vector<QString>& arquivos) {
    // Called for its effect: the connection must be open, since Importar receives only its name.
    Db();
    std::vector<std::string> caminhos;
    for (const QString& arquivo : arquivos) caminhos.push_back(arquivo.toStdString());
    const archive::ResultadoImportacao resultado = archive::Importar("verificacao", caminhos);
    ASSERT_TRUE(resultado.Sucesso());
  }

  static void ImportarQuatro() {
    Importar({kFixtures + k1687 + "-nfe.xml", kFixtures + kPC3D + "-nfe.xml", kFixtures + k47428 + "-nfe.xml",
              kFixtures + kFornos + "-procNFe.xml"});
  }

  QPushButton* Botao(const char* nome) { return janela_->findChild<QPushButton*>(nome); }

  // A set, so comparisons check which rows are shown and say nothing about their order.
  std::set<std::string> ChavesNaGrade() {
    std::set<std::string> chaves;
    for (int linha = 0; linha < Grade()->model()->rowCount(); ++linha) {
      chaves.insert(Grade()->model()->index(linha, 2).data().toString().toStdString());
    }
    return chaves;
  }

  // A missing key marks the test as failed but does not stop it; 0 is returned only because the
  // caller needs a row.
  int LinhaDaChave(const char* chave) {
    for (int linha = 0; linha < Grade()->model()->rowCount(); ++linha) {
      if (Grade()->model()->index(linha, 2).data().toString() == QLatin1String(chave)) return linha;
    }
    ADD_FAILURE() << "sem a linha " << chave;
    return 0;
  }

  // Clicks the rows as a user does: the first plainly, the others with Ctrl.
  void Selecionar(std::initializer_list<const char*> chaves) {
    bool primeira = true;
    for (const char* chave : chaves) {
      // visualRect answers in viewport coordinates, which is why the clicks go to viewport() and
      // not to the table itself.
      const QRect celula = Grade()->visualRect(Grade()->model()->index(LinhaDaChave(chave), 2));
      // The plain click replaces any earlier selection. Ctrl toggles a row, so a key given twice
      // would end up unselected.
      QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, primeira ? Qt::NoModifier : Qt::ControlModifier,
                        celula.center());
      primeira = false;
    }
  }

  // qWaitFor keeps the event loop running, so what the worker sends to the window can arrive.
  // False means the task was still running after 60 seconds.
  [[nodiscard]] bool EsperarTarefa() {
    return QTest::qWaitFor([this] { return !janela_->TarefaEmAndamento(); }, 60000);
  }
};

TEST_F(SelecaoJanela, TheFilterRowNarrowsTheGridAlongWithTheSearchEdit) {
  ImportarQuatro();
  Abrir();
  ASSERT_EQ(ChavesNaGrade().size(), 4u);
  struct Caso {
    const char *texto, *emitente, *destinatario, *de, *ate;
    std::set<std::string> chaves;
  };
  // Fields are search text, issuer, recipient, from and to, then the expected keys. Filled fields
  // must all match: "medicos" alone keeps two notes, and "PC3D" beside it leaves one. Both dates
  // are inclusive: 07/08/2018 to 16/08/2018 keeps the notes of the 7th and of the 16th.
  const Caso casos[] = {
      {"", "75335849", "", "", "", {k1687}},                  // the start of a CNPJ
      {"", "34.128.745/0001-52", "", "", "", {k47428}},       // written as printed
      {"", "pc3d315k", "", "", "", {kPC3D}},                  // a CNPJ with letters
      {"", "medicos ltda", "", "", "", {k1687, kPC3D}},       // a name, without accent or case
      {"", "", "fulano", "", "", {k47428}},
      {"", "", "68161525650", "", "", {k47428}},              // a CPF
      {"", "", "gerätebau", "", "", {kFornos}},
      {"", "", "", "01/01/2021", "", {kFornos}},
      {"", "", "", "", "7/8/2018", {k47428}},                 // one-digit day and month
      {"", "", "", "07/08/2018", "16/08/2018", {k1687, kPC3D, k47428}},
      {"PC3D", "medicos", "", "", "", {kPC3D}},               // with the search edit
      {"1687", "", "", "", "31/12/2018", {k1687, kPC3D}},
      {"", "fornos", "", "", "31/12/2018", {}},
      // Not a whole date yet: it narrows nothing.
      {"", "", "", "01/01/20", "", {k1687, kPC3D, k47428, kFornos}},
      // Not a day of the calendar: shown in red, narrows nothing.
      {"", "", "", "31/02/2021", "", {k1687, kPC3D, k47428, kFornos}},
  };
  auto* busca = janela_->findChild<QLineEdit*>("Edit1");
  const char* nomes[] = {"edtEmitente", "edtDestinatario", "edtDe", "edtAte"};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.texto) + "|" + caso.emitente + "|" + caso.destinatario + "|" + caso.de + "|" +
                 caso.ate);
    busca->setText(QString::fromUtf8(caso.texto));
    const char* valores[] = {caso.emitente, caso.destinatario, caso.de, caso.ate};
    // Every field is set in each case, empty ones included, so nothing typed for the previous case
    // still filters.
    for (int i = 0; i < 4; ++i) {
      auto* filtro = janela_->findChild<QLineEdit*>(nomes[i]);
      ASSERT_NE(filtro, nullptr);
      filtro->setText(QString::fromUtf8(valores[i]));
    }
    // Each edit may start a search; read before the last is answered, the grid could still show
    // the previous case's rows.
    ASSERT_TRUE(EsperarOcioso(*janela_));
    EXPECT_EQ(ChavesNaGrade(), caso.chaves);
  }
  // Emptied, the row narrows nothing again and the search edit works alone.
  for (const char* nome : nomes) janela_->findChild<QLineEdit*>(nome)->clear();
  busca->setText("47428");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(ChavesNaGrade(), std::set<std::string>{k47428});
  // The impossible date 31/02/2021 must not have opened a box either.
  EXPECT_TRUE(dialogos_.caixas.empty());
}

TEST_F(SelecaoJanela, SelectedRowsPrintAsOneJobInGridOrderWhileTheDoubleClickPrintsOneRow) {
  ImportarQuatro();
  Abrir();
  // The buttons are checked with nothing selected, whatever opening the window may have selected.
  Grade()->clearSelection();
  for (const char* nome : {"btnImprimirSelecao", "btnExportarSelecao", "btnVerificarSelecao"}) {
    EXPECT_FALSE(Botao(nome)->isEnabled()) << nome;  // nothing selected yet
  }
  // Clicked as 26663, 1687, 47428; the print must come out as 1687, 26663, 47428. kPC3D, also
  // number 1687, stays unselected and must not be printed.
  Selecionar({kFornos, k1687, k47428});
  // selectedRows counts a row only when all its columns are selected, so clicking one cell must
  // take in the whole row.
  EXPECT_EQ(Grade()->selectionModel()->selectedRows().size(), 3);
  ASSERT_TRUE(Botao("btnImprimirSelecao")->isEnabled());
  // The grid's context menu offers the same actions.
  ASSERT_EQ(Grade()->actions().size(), 3);
  EXPECT_TRUE(Grade()->actions()[0]->isEnabled());

  Grade()->actions()[0]->trigger();
  // No event has been processed since the trigger, so the task must already count as running when
  // trigger returns.
  EXPECT_TRUE(janela_->TarefaEmAndamento());
  ASSERT_TRUE(EsperarTarefa());
  EXPECT_TRUE(dialogos_.caixas.empty());
  ASSERT_EQ(layout_.chamadas.size(), 3u);
  // Grid order (by number), not click order; only the last closes the job.
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, std::string("NFe") + k1687);
  EXPECT_EQ(layout_.chamadas[1].nfe->infNFe.ID, std::string("NFe") + kFornos);
  EXPECT_EQ(layout_.chamadas[2].nfe->infNFe.ID, std::string("NFe") + k47428);
  EXPECT_FALSE(layout_.chamadas[0].ultimaNota);
  EXPECT_FALSE(layout_.chamadas[1].ultimaNota);
  EXPECT_TRUE(layout_.chamadas[2].ultimaNota);
  // The gauge ends at the number of selected notes.
  EXPECT_EQ(janela_->findChild<QProgressBar*>("Gauge1")->value(), 3);
  EXPECT_TRUE(Botao("btnImprimirSelecao")->isEnabled());

  // A double click still prints the row under it alone.
  layout_.chamadas.clear();
  const QRect celula = Grade()->visualRect(Grade()->model()->index(LinhaDaChave(kPC3D), 2));
  // Replaces the three-row selection with this row before the double click.
  QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, {}, celula.center());
  // Waits for the recorded call itself, because EsperarTarefa would return at once if no task had
  // begun.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !layout_.chamadas.empty(); }, 30000));
  ASSERT_EQ(layout_.chamadas.size(), 1u);
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, std::string("NFe") + kPC3D);
  EXPECT_TRUE(layout_.chamadas[0].ultimaNota);
}

TEST_F(SelecaoJanela, ARowThatIsNoInvoiceStaysOutOfThePrintAndIsReported) {
  ImportarQuatro();
  QSqlQuery consulta(Db());
  // Only the stored XML is broken; key and number stay, so the row still appears in the grid and
  // can be clicked.
  ASSERT_TRUE(consulta.exec("UPDATE CadXML SET ArqXML = '<NFe><infNFe>quebrada' WHERE Chave = '" +
                            QString::fromLatin1(k47428) + "'"));
  Abrir();
  Selecionar({k1687, k47428, kFornos});
  Botao("btnImprimirSelecao")->click();
  ASSERT_TRUE(EsperarTarefa());
  ASSERT_EQ(layout_.chamadas.size(), 2u);
  EXPECT_EQ(layout_.chamadas[0].nfe->infNFe.ID, std::string("NFe") + k1687);
  EXPECT_EQ(layout_.chamadas[1].nfe->infNFe.ID, std::string("NFe") + kFornos);
  // Number 47428 would have closed the job, so the closing flag has to move back to 26663, the
  // last note that could be read.
  EXPECT_TRUE(layout_.chamadas[1].ultimaNota);
  // Unreadable notes are gathered into one box, with a count and then the key and reason, and do
  // not stop the others from printing.
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  EXPECT_EQ(dialogos_.caixas[0].texto,
            QStringLiteral("1 nota(s) não puderam ser lidas e ficaram fora da impressão:\n") + k47428 +
                ": o XML guardado não tem NF-e");
}

TEST_F(SelecaoJanela, CheckingTheSignaturesOfTheSelectedRowsReportsEachRow) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const cli::teste::NotasAssinadas notas = cli::teste::GravarNotasAssinadas(QDir(pasta.path()));
  Importar({notas.valida, notas.validaComProtocolo, notas.adulterada, notas.semAssinatura});
  Abrir();
  Selecionar({cli::teste::kValida, cli::teste::kValidaComProtocolo, cli::teste::kAdulterada,
              cli::teste::kSemAssinatura});
  Botao("btnVerificarSelecao")->click();
  EXPECT_FALSE(Botao("btnVerificarSelecao")->isEnabled());  // one task at a time
  ASSERT_TRUE(EsperarTarefa());
  EXPECT_TRUE(dialogos_.caixas.empty());
  ASSERT_EQ(dialogos_.relatorios.size(), 1u);
  const QString texto = dialogos_.relatorios[0].second;
  // Counts notes, not signatures: kValidaComProtocolo gets two "válida" lines below, one for its
  // protocol, yet adds one to the 2.
  const QString resumo = "Assinaturas: 2 válida(s), 1 inválida(s), 1 sem assinatura.";
  EXPECT_TRUE(texto.startsWith(resumo)) << texto.toStdString();
  EXPECT_TRUE(janela_->findChild<QLabel*>("lblSituacao")->text().startsWith(resumo));
  for (const QString& linha :
       {QString(cli::teste::kValida) + " válida", QString(cli::teste::kValidaComProtocolo) + " válida",
        QString(cli::teste::kValidaComProtocolo) + " protocolo válida",
        QString(cli::teste::kAdulterada) + " inválida: ", QString(cli::teste::kSemAssinatura) + " sem assinatura"}) {
    // The leading line break ties each match to the start of a line; the order of the lines is not
    // checked. For kAdulterada the text stops at the colon, leaving the reason open.
    EXPECT_TRUE(texto.contains("\n" + linha)) << linha.toStdString() << "\n" << texto.toStdString();
  }
  EXPECT_TRUE(texto.contains("cadeia não verificada"));
}

}  // namespace
}  // namespace app::teste
