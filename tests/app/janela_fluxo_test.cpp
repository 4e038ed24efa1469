// The archive window at work against the private test server: listing a folder,
// importing it (also when a file fails) and searching the grid as the user types.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "app/janela_teste.h"

namespace app::teste {
namespace {

using archive::teste::BancoTeste;
using archive::teste::Escalar;
using archive::teste::Executar;

// Written into both password slots of the configuration, so none of these tests depends on which
// of the two the start-up tries first.
const std::string kSenha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
// Ends in a slash, so a file name is appended to it directly.
const QString kFixtures = QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/");

// Invoices of the test data: file name, and the number the grid shows.
const QString kNota47428 = "35180834128745000152550010000474281920007498-nfe.xml";
const QString kNota47449 = "35180834128745000152550010000474491454651420-nfe.xml";
const QString kNota47450 = "35180834128745000152550010000474501597356342-nfe.xml";
const QString kNota1687 = "26180875335849000115550010000016871192213331-nfe.xml";

// The key is the first 44 characters of an invoice's file name: "26180875...13331-nfe.xml" loses
// its "-nfe.xml" ending. It holds only for names that begin with the key.
QString Chave(const QString& nomeArquivo) { return nomeArquivo.left(44); }

// Each test gets a window of its own, already started, an empty archive and an empty temporary
// folder, while the database behind them is shared by the suite. Tests act through the window's
// named controls and then check three places: the controls, the boxes recorded in dialogos_, and
// the tables, read through a separate connection. Import and search finish later than the click or
// key that starts them, so a result is read only after EsperarOcioso.
class FluxoJanela : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a server that did not start.
  static void TearDownTestSuite() {
    delete banco_;
    // SetUp takes a null pointer as the sign to create the database, so a suite run again in the
    // same process gets a new one instead of the deleted one.
    banco_ = nullptr;
  }

  void SetUp() override {
    if (banco_ == nullptr) banco_ = new BancoTeste("janela_fluxo");
    EscreverConfiguracao(executavel_.path(), banco_->Configuracao(), kSenha, kSenha);
    janela_ = NovaJanela(executavel_.path(), dialogos_);
    // A fatal failure here keeps the test body from running against a window that never became
    // ready.
    ASSERT_EQ(Iniciar(*janela_), TForm1::Inicio::Pronto);
    ASSERT_TRUE(dialogos_.caixas.empty());
    // The rows go after the window has started, so the grid may still show what an earlier test
    // stored until a search or an import refreshes it.
    Executar(Db(), "DELETE FROM CadXML");
    Executar(Db(), "DELETE FROM CadEvento");
    janela_->show();
  }
  void TearDown() override {
    // The window goes first, before the connection used for checking and before the members it was
    // given.
    janela_.reset();
    // Db() hands out temporaries and keeps no handle, so the connection can be closed by name
    // here; the next SetUp opens it again.
    archive::FecharConexao("verificacao");
  }

  // Opens the checking connection on first use and finds it by name afterwards. It needs banco_,
  // so it can be called only once SetUp has created the database.
  static QSqlDatabase Db() {
    if (QSqlDatabase::contains("verificacao")) return QSqlDatabase::database("verificacao");
    return archive::AbrirConexao(banco_->Configuracao(), "verificacao");
  }

  // Finds a control by both type and object name and reports the name when there is no match.
  // EXPECT is used because gtest's fatal assertions need a function that returns void.
  template <typename T>
  T* Controle(const char* nome) {
    T* controle = janela_->findChild<T*>(nome);
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
  }
  // Looks the control up as QAbstractButton so that it serves push buttons and the folder tool
  // button alike. A disabled button ignores the click, so the test must have it enabled first.
  void Clicar(const char* nome) {
    QTest::mouseClick(Controle<QAbstractButton>(nome), Qt::LeftButton);
  }
  QString Pasta() const { return pasta_.path(); }
  // QFile::copy does not overwrite, so copying the same name twice into the folder fails the
  // assertion.
  void CopiarNota(const QString& nome, const QString& destino = {}) {
    ASSERT_TRUE(
        QFile::copy(kFixtures + nome, Pasta() + "/" + (destino.isEmpty() ? nome : destino)));
  }
  // An empty memo gives a list of one empty string, not an empty list; tests for emptiness
  // therefore look at toPlainText() itself.
  QStringList Lista() { return Controle<QPlainTextEdit>("memLista")->toPlainText().split('\n'); }

  // The keys the grid shows, in its order.
  QStringList ChavesNaGrade() {
    const QAbstractItemModel* grade = Controle<QTableView>("DBGrid1")->model();
    QStringList chaves;
    for (int linha = 0; linha < grade->rowCount(); ++linha) {
      // Column 2 is the key, CHAVE in the grid's titles.
      chaves.append(grade->index(linha, 2).data().toString());
    }
    return chaves;
  }

  // Listing must come first, because it fills memLista and enables Button3. A finished import
  // enables Button1 again, which lets a test call this twice.
  void ListarEImportar() {
    Controle<QLineEdit>("edtDiretorio")->setText(Pasta());
    Clicar("Button1");
    Clicar("Button3");
    ASSERT_TRUE(EsperarOcioso(*janela_));
  }

  static BancoTeste* banco_;
  QTemporaryDir executavel_;
  QTemporaryDir pasta_;
  DialogosGravados dialogos_;
  // Declared last and so destroyed first: the window uses dialogos_, which must outlive it.
  std::unique_ptr<TForm1> janela_;
};

BancoTeste* FluxoJanela::banco_ = nullptr;

TEST_F(FluxoJanela, ListarFindsInvoiceFilesOfTheFolderAndOptionallyOfItsSubfolders) {
  // The endings .xml.bak and .xm must be refused and upper case accepted. The folder pasta-nfe.xml
  // is named like an invoice: it must not be listed itself, yet the file inside it must be found
  // when subfolders are included.
  for (const char* nome : {"a-nfe.xml", "b-NFE.XML", "c-nfe.xml.bak", "d-nfe.xm", "sub/e-nfe.xml",
                           "sub/fundo/f-nfe.xml", "pasta-nfe.xml/g-nfe.xml"}) {
    EscreverArquivo(Pasta() + "/" + nome, "x");
  }
  struct Caso {
    bool subpastas;
    QStringList esperados;
  };
  const Caso casos[] = {
      {false, {"/a-nfe.xml", "/b-NFE.XML"}},
      {true,
       {"/a-nfe.xml", "/b-NFE.XML", "/sub/e-nfe.xml", "/sub/fundo/f-nfe.xml",
        "/pasta-nfe.xml/g-nfe.xml"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.subpastas);
    Controle<QLineEdit>("edtDiretorio")->setText(Pasta());
    Controle<QCheckBox>("chkSub")->setChecked(caso.subpastas);
    Clicar("Button1");
    QStringList esperados;
    for (const QString& fim : caso.esperados) esperados.append(Pasta() + fim);
    QStringList listados = Lista();
    // Both sides are sorted because the order in which the folder returns its files is not part of
    // what is checked.
    listados.sort();
    esperados.sort();
    EXPECT_EQ(listados, esperados);
    EXPECT_FALSE(Controle<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>("Button3")->isEnabled());
    // Listing again starts from an empty list.
    Controle<QPushButton>("Button1")->setEnabled(true);
  }
}

// Listing says nothing of a folder that is not there, but importing its empty list is
// no success: the box names the folder.
TEST_F(FluxoJanela, ImportarAfterListingAMissingFolderSaysItDoesNotExist) {
  // Old text in the memo shows that listing clears it even when the folder yields nothing.
  Controle<QPlainTextEdit>("memLista")->setPlainText("antiga");
  const QString pasta = Pasta() + "/nao-existe";
  Controle<QLineEdit>("edtDiretorio")->setText(pasta);
  Clicar("Button1");
  EXPECT_TRUE(Controle<QPlainTextEdit>("memLista")->toPlainText().isEmpty());
  EXPECT_TRUE(Controle<QPushButton>("Button3")->isEnabled());
  EXPECT_TRUE(dialogos_.caixas.empty());

  Clicar("Button3");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  const std::string texto =
      pasta.toStdString() + ": a pasta não existe.\nNenhum arquivo foi importado.";
  EXPECT_EQ(dialogos_.caixas, (std::vector<Caixa>{Mensagem(Icone::Aviso, texto.c_str())}));
  EXPECT_EQ(Controle<QProgressBar>("Gauge1")->value(), 0);
  EXPECT_TRUE(Controle<QPushButton>("Button1")->isEnabled());
}

// An empty folder that does exist still imports nothing with success.
TEST_F(FluxoJanela, ImportarAfterListingAnEmptyFolderSucceeds) {
  Controle<QLineEdit>("edtDiretorio")->setText(Pasta());
  Clicar("Button1");
  Clicar("Button3");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(dialogos_.caixas,
            (std::vector<Caixa>{Mensagem(Icone::Informacao,
                                         "Importação concluída com sucesso: 0 notas, 0 eventos importados.")}));
}

// A cancellation alone in the folder is no failed invoice: it is stored, and the
// message says so.
TEST_F(FluxoJanela, AnEventAloneInTheFolderIsImportedAndCounted) {
  // In this name the key stands in the middle, after a prefix, whereas the fixture's own name
  // starts with it.
  const QString nome = "ID1101113518083412874500015255001000047678142169396801-procEventoNFe.xml";
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUELTRA_FIXTURES_DIR "/eventos/") +
                              "35180834128745000152550010000476781421693968-procEventoNFe.xml",
                          Pasta() + "/" + nome));
  ListarEImportar();
  EXPECT_EQ(dialogos_.caixas,
            (std::vector<Caixa>{Mensagem(Icone::Informacao,
                                         "Importação concluída com sucesso: 0 notas, 1 eventos importados.")}));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadEvento"), 1);
}

#if !defined(_WIN32)
// A FIFO under an invoice's name is left out of the list, never opened (that would
// wait for a writer forever), and named when the import of the others ends.
TEST_F(FluxoJanela, AFifoInTheFolderIsNamedWhenTheImportEnds) {
  CopiarNota(kNota47449);
  const QString fifo = Pasta() + "/" + kNota1687;
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ListarEImportar();
  const std::string texto =
      fifo.toStdString() + ": não é um arquivo comum (é um FIFO)\n1 notas, 0 eventos importados.";
  EXPECT_EQ(dialogos_.caixas, (std::vector<Caixa>{Mensagem(Icone::Aviso, texto.c_str())}));
  EXPECT_EQ(ChavesNaGrade(), (QStringList{Chave(kNota47449)}));
  // The list is emptied although one entry was skipped; a file that fails to import keeps it
  // instead.
  EXPECT_TRUE(Controle<QPlainTextEdit>("memLista")->toPlainText().isEmpty());
}
#endif

TEST_F(FluxoJanela, LerFillsTheHiddenMemoWithTheKeysOfTheListedFiles) {
  CopiarNota(kNota47428);
  CopiarNota(kNota1687);
  Controle<QLineEdit>("edtDiretorio")->setText(Pasta());
  Clicar("Button1");
  // Button2 is hidden, so it is pressed with click() rather than with a simulated mouse.
  Controle<QPushButton>("Button2")->click();
  QStringList chaves = Controle<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
  chaves.sort();
  EXPECT_EQ(chaves, (QStringList{Chave(kNota1687), Chave(kNota47428)}));
  // Reading the keys stores nothing.
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 0);
}

TEST_F(FluxoJanela, FolderButtonStartsAtTheEditsFolderAndKeepsItWhenCancelled) {
  auto* edit = Controle<QLineEdit>("edtDiretorio");
  // Disabled by hand to show that the folder button enables listing again even when the choice is
  // cancelled.
  Controle<QPushButton>("Button1")->setEnabled(false);

  edit->setText("/inicio");
  // No value stands for a cancelled dialog.
  dialogos_.respostaPasta = std::nullopt;
  Clicar("sbtnPathSalvar");
  EXPECT_EQ(edit->text(), "/inicio");
  EXPECT_TRUE(Controle<QPushButton>("Button1")->isEnabled());

  edit->clear();
  dialogos_.respostaPasta = Pasta();
  Clicar("sbtnPathSalvar");
  EXPECT_EQ(edit->text(), Pasta());

  // The first dialog opened at the edit's folder; the second, with the edit empty, at the
  // executable's folder.
  EXPECT_EQ(dialogos_.iniciosPasta, (std::vector<QString>{"/inicio", executavel_.path()}));
}

TEST_F(FluxoJanela, ImportarStoresEachNewFileOnceAndRefreshesTheGrid) {
  CopiarNota(kNota47449);
  CopiarNota(kNota1687);
  ListarEImportar();

  const std::vector<Caixa> concluida = {
      Mensagem(Icone::Informacao, "Importação concluída com sucesso: 2 notas, 0 eventos importados.")};
  EXPECT_EQ(dialogos_.caixas, concluida);
  // Ordered by invoice number, 1687 before 47449, not by the order of copying.
  EXPECT_EQ(ChavesNaGrade(), (QStringList{Chave(kNota1687), Chave(kNota47449)}));
  EXPECT_TRUE(Controle<QPlainTextEdit>("memLista")->toPlainText().isEmpty());
  EXPECT_FALSE(Controle<QPlainTextEdit>("memLista")->isReadOnly());
  EXPECT_EQ(Controle<QProgressBar>("Gauge1")->maximum(), 2);
  EXPECT_EQ(Controle<QProgressBar>("Gauge1")->value(), 2);
  EXPECT_TRUE(Controle<QPushButton>("Button1")->isEnabled());
  // Another import needs a new listing first.
  EXPECT_FALSE(Controle<QPushButton>("Button3")->isEnabled());

  // The same folder again writes nothing and says so.
  dialogos_.caixas.clear();
  ListarEImportar();
  EXPECT_EQ(dialogos_.caixas,
            (std::vector<Caixa>{Mensagem(Icone::Informacao,
                                         "Importação concluída com sucesso: 0 notas, 0 eventos importados.")}));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 2);
}

TEST_F(FluxoJanela, AFailingFileEndsTheImportKeepingEarlierRowsAndTheList) {
  CopiarNota(kNota47449);
  const QString ruim = Pasta() + "/35180834128745000152550010000999991454651420-nfe.xml";
  EscreverArquivo(ruim, "isto nao e uma nota");
  const QString depois = Pasta() + "/" + kNota1687;
  CopiarNota(kNota1687);
  // Listed in this order, whatever order the folder returns.
  Controle<QLineEdit>("edtDiretorio")->setText(Pasta() + "/vazia");
  // The folder does not exist, so the list comes out empty, but Button3 is enabled all the same
  // and the memo can be filled by hand.
  Clicar("Button1");
  const QString lista = Pasta() + "/" + kNota47449 + "\n" + ruim + "\n" + depois;
  Controle<QPlainTextEdit>("memLista")->setPlainText(lista);
  Clicar("Button3");
  ASSERT_TRUE(EsperarOcioso(*janela_));

  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  EXPECT_FALSE(dialogos_.caixas[0].texto.isEmpty());
  // Only the file before the bad one is stored; the valid one after it is never reached.
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 1);
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML WHERE Chave = '" + Chave(kNota47449) + "'"),
            1);
  EXPECT_EQ(Controle<QPlainTextEdit>("memLista")->toPlainText(), lista);
  EXPECT_TRUE(Controle<QPushButton>("Button1")->isEnabled());
  EXPECT_FALSE(Controle<QPushButton>("Button3")->isEnabled());
}

TEST_F(FluxoJanela, ListarIsIgnoredWhileAnImportRuns) {
  CopiarNota(kNota47428);
  CopiarNota(kNota47449);
  CopiarNota(kNota47450);
  CopiarNota(kNota1687);
  Controle<QLineEdit>("edtDiretorio")->setText(Pasta());
  Clicar("Button1");
  const QString lista = Controle<QPlainTextEdit>("memLista")->toPlainText();
  Clicar("Button3");
  // Fatal, because the checks below mean nothing once the import has ended.
  ASSERT_TRUE(janela_->ImportacaoEmAndamento());
  EXPECT_TRUE(Controle<QPlainTextEdit>("memLista")->isReadOnly());
  Controle<QLineEdit>("edtDiretorio")->setText(Pasta() + "/vazia");
  // Were this click obeyed, the memo would end up empty, since the folder /vazia was never
  // created.
  Clicar("Button1");
  EXPECT_EQ(Controle<QPlainTextEdit>("memLista")->toPlainText(), lista);
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(Escalar(Db(), "SELECT COUNT(*) FROM CadXML"), 4);
}

TEST_F(FluxoJanela, TypingFiltersTheGridByKeyOrNumber) {
  for (const QString& nome : {kNota47428, kNota47449, kNota47450, kNota1687}) CopiarNota(nome);
  ListarEImportar();
  dialogos_.caixas.clear();

  struct Caso {
    const char* teclas;
    const char* texto;  // what the edit shows
    QStringList chaves;
  };
  // In a search _ and % act as wildcards: 47_5 and 47%50 both find 47450, though no key contains
  // those characters. Quotes are plain text that matches nothing and raises no error box. Spaces
  // are left out of the match but stay in the edit, so "4744 9" finds 47449.
  const Caso casos[] = {
      {"4744", "4744", {Chave(kNota47449)}},
      {"1687", "1687", {Chave(kNota1687)}},
      // Digits of a state code match inside keys.
      {"26", "26", {Chave(kNota1687)}},
      {"47_5", "47_5", {Chave(kNota47450)}},
      {"47%50", "47%50", {Chave(kNota47450)}},
      {"ab", "AB", {}},
      {"1'", "1'", {}},
      {"' OR '1'='1", "' OR '1'='1", {}},
      // The key pasted as its DANFE prints it, whole or its start.
      {"2618 0875 3358 4900 0115 5500 1000 0016 8711 9221 3331",
       "2618 0875 3358 4900 0115 5500 1000 0016 8711 9221 3331",
       {Chave(kNota1687)}},
      {"4744 9", "4744 9", {Chave(kNota47449)}},
      {"", "", {Chave(kNota1687), Chave(kNota47428), Chave(kNota47449), Chave(kNota47450)}},
  };
  auto* edit = Controle<QLineEdit>("Edit1");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.teclas);
    // In the last case no key is typed, so it is this clearing that brings all four invoices back.
    edit->clear();
    QTest::keyClicks(edit, caso.teclas);
    EXPECT_EQ(edit->text(), QString::fromUtf8(caso.texto));
    ASSERT_TRUE(EsperarOcioso(*janela_));
    EXPECT_EQ(ChavesNaGrade(), caso.chaves);
  }
  EXPECT_TRUE(dialogos_.caixas.empty());

  // Each digit narrows; deleting the last character widens again. The search field
  // keeps the focus while the grid fills, for the next key.
  janela_->activateWindow();
  edit->setFocus();
  // Activation and focus may arrive later than the calls that ask for them, so the test waits
  // before checking that the focus stays.
  ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, 5000));
  edit->clear();
  QTest::keyClicks(edit, "4742");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(ChavesNaGrade(), QStringList{Chave(kNota47428)});
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // This leaves 474, which the three 474xx invoices contain and 1687 does not.
  QTest::keyClick(edit, Qt::Key_Backspace);
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(ChavesNaGrade(),
            (QStringList{Chave(kNota47428), Chave(kNota47449), Chave(kNota47450)}));
}

TEST_F(FluxoJanela, SearchEditUpperCasesWhatIsTypedWhereTheCursorIs) {
  auto* edit = Controle<QLineEdit>("Edit1");
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(edit, Qt::Key_Home);
  // A letter that grows when upper-cased still leaves the cursor right after it.
  QTest::keyClicks(edit, QString::fromUtf8("ß"));
  // Typed at the start of AB, ß becomes SS, so the cursor must stand at 2, not at 1.
  EXPECT_EQ(edit->text(), "SSAB");
  EXPECT_EQ(edit->cursorPosition(), 2);
  ASSERT_TRUE(EsperarOcioso(*janela_));
}

TEST_F(FluxoJanela, AFailedSearchShowsTheServersErrorAndTheNextSearchRecovers) {
  CopiarNota(kNota1687);
  ListarEImportar();
  dialogos_.caixas.clear();

  // With the table under another name, the next search fails at the server.
  Executar(Db(), "RENAME TABLE CadXML TO CadXML_fora");
  auto* edit = Controle<QLineEdit>("Edit1");
  QTest::keyClicks(edit, "1");
  // The outcome is kept and asserted only after the table has its name back; a fatal failure in
  // between would leave the shared database without CadXML for the tests that follow.
  const bool ocioso = EsperarOcioso(*janela_);
  Executar(Db(), "RENAME TABLE CadXML_fora TO CadXML");
  ASSERT_TRUE(ocioso);
  ASSERT_EQ(dialogos_.caixas.size(), 1u);
  EXPECT_EQ(dialogos_.caixas[0].tipo, Caixa::Tipo::Erro);
  // Case is ignored because the server may report the table name in lower case.
  EXPECT_TRUE(dialogos_.caixas[0].texto.contains("cadxml", Qt::CaseInsensitive))
      << dialogos_.caixas[0].texto.toStdString();
  EXPECT_TRUE(ChavesNaGrade().isEmpty());

  // The edit now holds 16, which is found in 1687.
  QTest::keyClicks(edit, "6");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  EXPECT_EQ(ChavesNaGrade(), QStringList{Chave(kNota1687)});
  EXPECT_EQ(dialogos_.caixas.size(), 1u);
}

TEST_F(FluxoJanela, AnImportRefreshesTheGridUnderTheActiveSearch) {
  CopiarNota(kNota47449);
  CopiarNota(kNota1687);
  QTest::keyClicks(Controle<QLineEdit>("Edit1"), "1687");
  ASSERT_TRUE(EsperarOcioso(*janela_));
  // Nothing has been imported yet, so the search finds no row.
  EXPECT_TRUE(ChavesNaGrade().isEmpty());
  ListarEImportar();
  // Both files were imported, but 47449 stays out of the grid because the typed search still
  // applies.
  EXPECT_EQ(ChavesNaGrade(), QStringList{Chave(kNota1687)});
}

}  // namespace
}  // namespace app::teste
