/*
 * Runs imports from a folder of copied or written files into a test database and compares the
 * returned counts and failures with the rows the table then holds. The tests share one database
 * and one connection, opened on first use, while rows and folder start empty for each test. Files
 * usually get their key from the name they are copied under rather than from their content, which
 * lets a test tell where a stored value came from. Options choose whether a failure stops the run,
 * how many files form a batch, and how progress and cancelling are wired.
 */
#include "archive/importador.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/listagem.h"
#include "banco_teste.h"

namespace archive {
namespace {

namespace fs = std::filesystem;
using teste::Escalar;
using teste::Executar;

const fs::path kFixtures = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
// The first 44 characters of each fixture name are its key; tests cut them off to look up the row
// or to build another file name.
constexpr const char* kPequena = "35180834128745000152550010000476781421693968-nfe.xml";
constexpr const char* kOutra = "35180834128745000152550010000476121675985748-nfe.xml";
constexpr const char* kGrande = "35180834128745000152550010000476861118934859-nfe.xml";
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Binary mode keeps line endings as they are, which the byte for byte comparison depends on. A
// file that cannot be opened gives an empty string, not an error.
std::string Ler(const fs::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

// A null banco_ means the suite is not prepared yet, so SetUp must check it before it touches
// Db().
class ImportadorTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("importador");
    PrepararTabela(AbrirConexao(banco_->Configuracao(), kNome));
  }
  static void TearDownTestSuite() {
    // The connection is closed while the database object still exists, and only then is that
    // object deleted.
    FecharConexao(kNome);
    delete banco_;
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
    Executar(Db(), "DELETE FROM CadXML");
    // The test's own name is part of the folder, so files left by one test are never listed by
    // another.
    pasta_ = fs::temp_directory_path() /
             ("queltra-importador-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  // The false asks for the connection as it stands, without opening it; PrepararSuite must have
  // opened it first.
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }
  // Copies a fixture into the test folder under another name.
  std::string Copiar(const char* fixture, const std::string& nome) {
    const fs::path destino = pasta_ / nome;
    // A name may carry a subfolder, as "a/" and "b/" do below, which lets two files share the same
    // base name.
    fs::create_directories(destino.parent_path());
    fs::copy_file(kFixtures / fixture, destino, fs::copy_options::overwrite_existing);
    return destino.string();
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned.
  std::string Escrever(const std::string& nome, const std::string& texto) {
    std::ofstream(pasta_ / nome, std::ios::binary) << texto;
    return (pasta_ / nome).string();
  }
  static qlonglong Linhas() { return Escalar(Db(), "SELECT COUNT(*) FROM CadXML"); }
  // Returns an empty array when no row has the key, so isEmpty() also serves as a check that the
  // row is there.
  static QByteArray Xml(const QString& chave) {
    QSqlQuery consulta(Db());
    consulta.prepare("SELECT ArqXML FROM CadXML WHERE Chave = ?");
    consulta.addBindValue(chave);
    consulta.exec();
    return consulta.next() ? consulta.value(0).toByteArray() : QByteArray();
  }

  static constexpr const char* kNome = "importador_test";
  static teste::BancoTeste* banco_;
  fs::path pasta_;
};

teste::BancoTeste* ImportadorTest::banco_ = nullptr;

TEST_F(ImportadorTest, ColumnsAreCutFromTheFileName) {
  // The content belongs to another invoice, so the values checked below can only come from the new
  // name.
  Copiar(kPequena, "35160312345678000199550010000012341000012345-nfe.xml");
  const ResultadoImportacao r = Importar(kNome, ListarArquivos(pasta_.string(), false).arquivos);
  ASSERT_TRUE(r.Sucesso()) << r.falhas.front().motivo;
  EXPECT_EQ(r.importadas, 1);
  QSqlQuery consulta = Executar(Db(), "SELECT Chave, UF, AnoMes, CNPJ, NumNota FROM CadXML");
  ASSERT_TRUE(consulta.next());
  EXPECT_EQ(consulta.value(0).toString(), "35160312345678000199550010000012341000012345");
  EXPECT_EQ(consulta.value(1).toInt(), 35);
  EXPECT_EQ(consulta.value(2).toInt(), 1603);
  // Thirteen of the key's fourteen CNPJ characters are kept: 12345678000199 is stored without its
  // final 9.
  EXPECT_EQ(consulta.value(3).toString(), "1234567800019");
  EXPECT_EQ(consulta.value(4).toInt(), 1234);
}

// Since 2026 the issuer's CNPJ in the key may hold letters: such a file is imported,
// its letters kept in Chave and CNPJ, and a search typed in lower case finds it.
TEST_F(ImportadorTest, AKeyWithLettersIsStoredAndFoundTypedInLowerCase) {
  const std::string chave = "261808PC3D315K000193550010000016871192213336";
  Copiar((chave + "-nfe.xml").c_str(), chave + "-nfe.xml");
  // Letters outside the CNPJ's twelve places are not a key.
  Copiar(kPequena, "3518083412874500015255001000047678142169396A-nfe.xml");
  // The default mode stops at the first failure, and the outcome would then depend on which of the
  // two files is listed first.
  OpcoesImportacao continuar;
  continuar.modo = ModoFalha::Continuar;
  const ResultadoImportacao r =
      Importar(kNome, ListarArquivos(pasta_.string(), false).arquivos, continuar);
  EXPECT_EQ(r.importadas, 1);
  ASSERT_EQ(r.falhas.size(), 1u);
  EXPECT_NE(r.falhas.front().motivo.find("não começa com uma chave de acesso"), std::string::npos)
      << r.falhas.front().motivo;

  QSqlQuery consulta = Executar(Db(), "SELECT Chave, UF, AnoMes, CNPJ, NumNota FROM CadXML");
  ASSERT_TRUE(consulta.next());
  EXPECT_EQ(consulta.value(0).toString().toStdString(), chave);
  EXPECT_EQ(consulta.value(1).toInt(), 26);
  EXPECT_EQ(consulta.value(2).toInt(), 1808);
  EXPECT_EQ(consulta.value(3).toString(), "PC3D315K00019");
  EXPECT_EQ(consulta.value(4).toInt(), 1687);
  // The last text starts inside the year and month, 1808, and runs on into the CNPJ, so it matches
  // only within the whole key and at the start of neither.
  for (const char* texto : {"pc3d", "PC3D315K", "08pc3d"}) {
    const PaginaGrade pagina = LerPagina(Db(), QString::fromUtf8(texto), std::nullopt, 10);
    ASSERT_EQ(pagina.linhas.size(), 1u) << texto;
    EXPECT_EQ(pagina.linhas.front().chave.toString().toStdString(), chave) << texto;
  }
  EXPECT_EQ(CodXMLDaChave(Db(), QString::fromStdString(chave)),
            Escalar(Db(), "SELECT CodXML FROM CadXML"));
}

// The stored text is the file's first invoice, byte for byte, behind the fixed
// declaration; the large one passes the 64 KiB an old BLOB column would cut it to.
TEST_F(ImportadorTest, StoredXmlIsTheInvoiceByteForByteAtAnySize) {
  for (const char* fixture : {kPequena, kGrande}) {
    SCOPED_TRACE(fixture);
    const std::string original = Ler(kFixtures / fixture);
    // The 10 is the length of the closing tag, so corpo runs from the opening tag through the end
    // of the closing one.
    const std::string corpo = original.substr(
        original.find("<nfeProc"), original.find("</nfeProc>") + 10 - original.find("<nfeProc"));
    Copiar(fixture, fixture);
    const ResultadoImportacao r = Importar(kNome, {(pasta_ / fixture).string()});
    ASSERT_TRUE(r.Sucesso()) << r.falhas.front().motivo;
    const QByteArray xml = Xml(QString::fromLatin1(fixture, 44));
    const std::string guardado(xml.constData(), static_cast<std::size_t>(xml.size()));
    ASSERT_TRUE(guardado.rfind(kDeclaracao, 0) == 0) << guardado.substr(0, 60);
    // Comparing through to the end of the stored text also catches anything added after the
    // closing tag.
    EXPECT_EQ(guardado.substr(guardado.find("<nfeProc")), corpo);
  }
  EXPECT_GT(Escalar(Db(), "SELECT MAX(LENGTH(ArqXML)) FROM CadXML"), 65535);
}

TEST_F(ImportadorTest, SecondImportWritesNothingAndEqualKeysKeepTheFirst) {
  std::vector<std::string> arquivos = {
      Copiar(kPequena, std::string("a/") + kPequena),
      Copiar(kOutra, std::string("a/") + kOutra),
      // Same key as the first, different content: must not replace it.
      Copiar(kOutra, std::string("b/") + kPequena),
  };
  std::vector<int> progresso;
  OpcoesImportacao opcoes;
  opcoes.progresso = [&](int feitos, int total) {
    EXPECT_EQ(total, 3);
    progresso.push_back(feitos);
  };
  ResultadoImportacao r = Importar(kNome, arquivos, opcoes);
  EXPECT_EQ(r.importadas, 2);
  EXPECT_EQ(r.jaExistentes, 1);
  EXPECT_EQ(progresso, (std::vector<int>{1, 2, 3}));
  // These digits end the first file's key and show that its content was kept, not that of the
  // later file with the same key.
  EXPECT_NE(Xml(QString::fromLatin1(kPequena, 44)).indexOf("476781421693968"), -1);

  // Equal row counts would not reveal a row deleted and inserted again; a higher CodXML would.
  const qlonglong ultimo = Escalar(Db(), "SELECT MAX(CodXML) FROM CadXML");
  r = Importar(kNome, arquivos);
  EXPECT_EQ(r.importadas, 0);
  EXPECT_EQ(r.jaExistentes, 3);
  EXPECT_EQ(Linhas(), 2);
  EXPECT_EQ(Escalar(Db(), "SELECT MAX(CodXML) FROM CadXML"), ultimo);
}

TEST_F(ImportadorTest, AQuoteInTheFileNameIsData) {
  // The quote comes after the 44 characters of the key, so the name still starts with a valid key
  // and the file must be stored.
  const std::string nome = std::string(kPequena).substr(0, 44) + "-o'brien-nfe.xml";
  const ResultadoImportacao r = Importar(kNome, {Copiar(kPequena, nome)});
  ASSERT_TRUE(r.Sucesso()) << r.falhas.front().motivo;
  EXPECT_EQ(Linhas(), 1);
}

// Each bad file leaves no row; the window's mode stops there, keeping earlier rows,
// the command line's mode names it and goes on.
TEST_F(ImportadorTest, AFailingFileLeavesNoRowAndStopsOrIsListed) {
  const std::string chave = std::string(kOutra).substr(0, 44);
  // One good file, four bad ones, then another good one: the last shows whether the run went on
  // past the failures.
  const std::vector<std::string> arquivos = {
      Copiar(kPequena, kPequena),
      Escrever("3518083412874500015255001000047abc1421693968-nfe.xml", "<NFe></NFe>"),
      Escrever("curto-nfe.xml", "<NFe></NFe>"),
      Escrever("35180834128745000152550010000000011000000011-nfe.xml", "sem nota nenhuma"),
      (pasta_ / "35180834128745000152550010000000021000000021-nfe.xml").string(),  // missing
      Copiar(kOutra, kOutra),
  };
  // Entry i belongs to arquivos[i + 1], because the first file is good.
  const std::vector<std::string> motivos = {"44", "44", "NF-e", ""};

  ResultadoImportacao r = Importar(kNome, arquivos);
  ASSERT_EQ(r.falhas.size(), 1u);
  EXPECT_EQ(r.falhas[0].arquivo, arquivos[1]);
  EXPECT_NE(r.falhas[0].motivo.find(arquivos[1]), std::string::npos) << r.falhas[0].motivo;
  // The row read before the failure is written even though the run stops there.
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(Linhas(), 1);

  OpcoesImportacao continuar;
  continuar.modo = ModoFalha::Continuar;
  r = Importar(kNome, arquivos, continuar);
  ASSERT_EQ(r.falhas.size(), 4u);
  for (std::size_t i = 0; i < motivos.size(); ++i) {
    EXPECT_EQ(r.falhas[i].arquivo, arquivos[i + 1]);
    EXPECT_FALSE(r.falhas[i].motivo.empty());
    EXPECT_NE(r.falhas[i].motivo.find(motivos[i]), std::string::npos) << r.falhas[i].motivo;
  }
  // The first file was stored by the previous run and now counts as existing, so only the last one
  // is new.
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(r.jaExistentes, 1);
  EXPECT_EQ(Linhas(), 2);
  EXPECT_FALSE(Xml(QString::fromStdString(chave)).isEmpty());
}

TEST_F(ImportadorTest, RowsAlreadyReadAreWrittenWhenCancelled) {
  const std::vector<std::string> arquivos = {Copiar(kPequena, kPequena), Copiar(kOutra, kOutra)};
  std::atomic<bool> cancelar = false;
  OpcoesImportacao opcoes;
  opcoes.cancelar = &cancelar;
  // The flag goes up on the first progress call, with one of two files done: that row must still
  // be written and the second file left out.
  opcoes.progresso = [&](int, int) { cancelar = true; };
  const ResultadoImportacao r = Importar(kNome, arquivos, opcoes);
  EXPECT_TRUE(r.cancelada);
  EXPECT_EQ(r.importadas, 1);
  EXPECT_EQ(Linhas(), 1);
}

// Small batches so that keys in separate batches and within one batch both meet.
TEST_F(ImportadorTest, BatchBoundariesChangeNothingObservable) {
  std::vector<std::string> arquivos;
  for (int i = 0; i < 7; ++i) {
    char chave[45];
    // Thirty fixed digits, four for the number and ten more make 44, plus the terminator. Seven
    // files share five keys: files 5 and 6 repeat keys 0 and 1, and the index in the name keeps
    // them apart on disk.
    std::snprintf(chave, sizeof chave, "351808341287450001525500100000%04d1000000000", i % 5);
    arquivos.push_back(Copiar(kPequena, std::string(chave) + "-" + std::to_string(i) + "-nfe.xml"));
  }
  // Equal keys lie five files apart, so sizes 1 to 3 put them in separate batches and 200 puts
  // them in one.
  for (int lote : {1, 2, 3, 200}) {
    SCOPED_TRACE(lote);
    Executar(Db(), "DELETE FROM CadXML");
    OpcoesImportacao opcoes;
    opcoes.tamanhoLote = lote;
    const ResultadoImportacao r = Importar(kNome, arquivos, opcoes);
    EXPECT_EQ(r.importadas, 5);
    EXPECT_EQ(r.jaExistentes, 2);
    EXPECT_EQ(Escalar(Db(), "SELECT COUNT(DISTINCT Chave) FROM CadXML"), 5);
    // The sum is 10; a second row for key 1 would make it 11, while the distinct count above would
    // stay 5.
    EXPECT_EQ(Escalar(Db(), "SELECT SUM(NumNota) FROM CadXML"), 0 + 1 + 2 + 3 + 4);
  }
}

}  // namespace
}  // namespace archive
