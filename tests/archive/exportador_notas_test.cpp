// The export engine's stop: a folder keeps the whole files written before the stop and
// nothing else, and a zip stopped at any point leaves nothing under its name (nor a
// temporary file beside it). What each export writes is tested through queltra-cli
// exportar (tests/cli/exportar_banco_test.cpp).
#include "archive/exportador_notas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/importador.h"
#include "banco_teste.h"

namespace archive {
namespace {

const char* const kArquivos[] = {"26180875335849000115550010000016871192213331-nfe.xml",
                                 "261808PC3D315K000193550010000016871192213336-nfe.xml",
                                 "35180834128745000152550010000474281920007498-nfe.xml",
                                 "35180834128745000152550010000474491454651420-nfe.xml",
                                 "42210775277525000178550030000266631762885493-procNFe.xml"};
constexpr int kNotas = 5;
const QString kNome = QStringLiteral("exportador_notas");

class ExportadorNotasTest : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new teste::BancoTeste("exportador_notas");
    ConectarArquivo(banco_->Configuracao(), kNome);
    std::vector<std::string> arquivos;
    for (const char* arquivo : kArquivos) arquivos.push_back(QUELTRA_FIXTURES_DIR "/nfe/" + std::string(arquivo));
    const ResultadoImportacao resultado = Importar(kNome, arquivos);
    ASSERT_TRUE(resultado.Sucesso()) << resultado.conexaoPerdida;
    ASSERT_EQ(resultado.importadas, kNotas);
  }
  static void TearDownTestSuite() {
    FecharConexao(kNome);
    delete banco_;
    banco_ = nullptr;
  }
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
    ASSERT_TRUE(saida_.isValid());
  }
  static QSqlDatabase Db() { return QSqlDatabase::database(kNome, false); }

  // Every entry of the output folder, hidden ones (a temporary file) included.
  QStringList Presentes() const {
    return QDir(saida_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                         QDir::Name);
  }

  // The file names of the first `n` rows by CodXML, as the export walks them.
  static QStringList Primeiros(int n) {
    QStringList nomes;
    QSqlQuery consulta = teste::Executar(Db(), QStringLiteral("SELECT Chave FROM CadXML ORDER BY CodXML LIMIT %1").arg(n));
    while (consulta.next()) nomes << consulta.value(0).toString() + QStringLiteral("-nfe.xml");
    nomes.sort();
    return nomes;
  }

  static QByteArray Guardado(const QString& nomeArquivo) {
    const std::optional<std::int64_t> cod = CodXMLDaChave(Db(), nomeArquivo.left(44));
    EXPECT_TRUE(cod.has_value()) << nomeArquivo.toStdString();
    return cod ? LerXML(Db(), *cod).value_or(QByteArray()) : QByteArray();
  }

  static teste::BancoTeste* banco_;
  QTemporaryDir saida_;
};

teste::BancoTeste* ExportadorNotasTest::banco_ = nullptr;

TEST_F(ExportadorNotasTest, StoppedHalfWayAFolderKeepsTheWholeFilesWrittenAndNothingElse) {
  const QString pasta = saida_.filePath(QStringLiteral("xml"));
  std::atomic<bool> parar{false};
  int avancos = 0;
  std::vector<std::string> erros;
  ExportadorNotas exportador(
      Db(), [&] { parar = ++avancos == 2; }, [&](const std::string& texto) { erros.push_back(texto); }, &parar);
  exportador.ParaPasta(SelecaoNotas{}, pasta);
  EXPECT_TRUE(exportador.Interrompida());
  EXPECT_EQ(avancos, 2);
  EXPECT_TRUE(erros.empty());
  EXPECT_EQ(exportador.Contar().escritas, 2);
  // The first two rows, each whole, and no temporary file beside them.
  const QStringList escritos =
      QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(escritos, Primeiros(2));
  for (const QString& nome : escritos) {
    QFile arquivo(QDir(pasta).filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), Guardado(nome)) << nome.toStdString();
  }

  // A run without a stop goes on: the two files are the same, the others are written.
  ExportadorNotas resto(Db(), {}, {});
  resto.ParaPasta(SelecaoNotas{}, pasta);
  EXPECT_FALSE(resto.Interrompida());
  EXPECT_EQ(resto.Contar().iguais, 2);
  EXPECT_EQ(resto.Contar().escritas, kNotas - 2);
  EXPECT_EQ(resto.Contar().erros, 0);
}

TEST_F(ExportadorNotasTest, AZipStoppedWhileItsEntriesAreWrittenLeavesNothingUnderItsName) {
  const std::string zip = saida_.filePath(QStringLiteral("notas.zip")).toStdString();
  std::atomic<bool> parar{false};
  int avancos = 0;
  std::vector<std::string> erros;
  ExportadorNotas exportador(
      Db(), [&] { parar = ++avancos == 2; }, [&](const std::string& texto) { erros.push_back(texto); }, &parar);
  EXPECT_FALSE(exportador.ParaZip(SelecaoNotas{}, zip));
  EXPECT_TRUE(exportador.Interrompida());
  // The stop came after the second entry had been read for libzip.
  EXPECT_EQ(avancos, 2);
  EXPECT_TRUE(erros.empty()) << erros.front();
  EXPECT_EQ(exportador.Contar().escritas, 0);
  EXPECT_EQ(exportador.Contar().erros, 0);
  EXPECT_TRUE(Presentes().isEmpty()) << Presentes().join(u' ').toStdString();

  // The name is still free: the next export makes the whole zip.
  ExportadorNotas outro(Db(), {}, {});
  EXPECT_TRUE(outro.ParaZip(SelecaoNotas{}, zip));
  EXPECT_EQ(outro.Contar().escritas, kNotas);
  EXPECT_EQ(Presentes(), QStringList{QStringLiteral("notas.zip")});
}

TEST_F(ExportadorNotasTest, AZipStoppedBeforeItIsWrittenLeavesNothingUnderItsName) {
  const std::string zip = saida_.filePath(QStringLiteral("notas.zip")).toStdString();
  const std::atomic<bool> parar{true};
  int avancos = 0;
  ExportadorNotas exportador(Db(), [&] { ++avancos; }, {}, &parar);
  EXPECT_FALSE(exportador.ParaZip(SelecaoNotas{}, zip));
  EXPECT_TRUE(exportador.Interrompida());
  EXPECT_EQ(avancos, 0);
  EXPECT_EQ(exportador.Contar().erros, 0);
  EXPECT_TRUE(Presentes().isEmpty()) << Presentes().join(u' ').toStdString();
}

}  // namespace
}  // namespace archive
