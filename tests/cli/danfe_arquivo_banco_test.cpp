// queltra-cli danfe from the archive on the private test server: the stored rows of
// the keys asked for, or of a search, each printed from its stored XML.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "cli/arquivo_cli_teste.h"

namespace {

// Prints invoices out of a database filled from four invoice files and judges each run by its exit
// status, its messages and the names of the PDFs left behind. One table of keys decides both which
// files are imported and which names are expected, and the tests pick entries from it by index.
// The imported rows serve the whole suite, while the output and configuration folders are new for
// each test. One test goes further and reads the printed barcode back with outside tools.
const char* const kChaves[] = {"26180875335849000115550010000016871192213331",
                               "35180834128745000152550010000474281920007498",
                               "35180834128745000152550010000474491454651420",
                               // an issuer of 2026, whose CNPJ holds letters
                               "261808PC3D315K000193550010000016871192213336"};

using Execucao = cli::teste::ExecucaoCli;

class DanfeDoArquivo : public cli::teste::ArquivoCliTeste {
 protected:
  std::string Prefixo() const override { return "cli_danfe"; }
  std::vector<std::string> Notas(const QDir&) const override {
    std::vector<std::string> arquivos;
    // The set-up requires as many imported invoices as there are paths here, so a key added to the
    // table needs a matching fixture file that imports.
    for (const char* chave : kChaves)
      arquivos.push_back(QUELTRA_FIXTURES_DIR "/nfe/" + std::string(chave) + "-nfe.xml");
    return arquivos;
  }

  // This hides the base method of the same name, so the call must be qualified or it would
  // recurse. It puts the subcommand in front and the output folder at the end of what a test
  // passes.
  Execucao Executar(const QStringList& argumentos) const {
    return ArquivoCliTeste::Executar(QStringList{QStringLiteral("danfe")} + argumentos +
                                     QStringList{QStringLiteral("--pdf"), Saida()});
  }
  QString Saida() const { return saida_.filePath(QStringLiteral("pdf")); }
  // A folder that does not exist lists as empty, so tests expecting no output need not care
  // whether the command created it. Names come back in ascending order, and expected lists must be
  // written that way.
  QStringList Escritos() const { return QDir(Saida()).entryList(QDir::Files, QDir::Name); }
  static QString Pdf(const char* chave) { return QString::fromLatin1(chave) + QStringLiteral("-nfe.pdf"); }

  QTemporaryDir saida_;
};

TEST_F(DanfeDoArquivo, PrintsTheRowsOfTheKeysAndNamesAKeyNotStored) {
  // Differs from the stored kChaves[1] only in its last digit, 9 instead of 8. It is asked for
  // between two stored keys, so the run must carry on after the miss.
  const QString ausente = QStringLiteral("35180834128745000152550010000474281920007499");
  const Execucao execucao = Executar({QStringLiteral("--chave"), QString::fromLatin1(kChaves[2]),
                                      ausente, QString::fromLatin1(kChaves[0])});
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_NE(execucao.erros.find(ausente.toStdString() + ": chave não encontrada"), std::string::npos)
      << execucao.erros;
  // kChaves[2] was asked for first, but the listing is sorted, so the name starting with 26
  // precedes the one starting with 35.
  EXPECT_EQ(Escritos(), (QStringList{Pdf(kChaves[0]), Pdf(kChaves[2])}));
}

TEST_F(DanfeDoArquivo, PartOfAKeyIsNotAKey) {
  const Execucao execucao =
      Executar({QStringLiteral("--chave"), QString::fromLatin1(kChaves[1]).left(43)});
  EXPECT_EQ(execucao.status, 1);
  EXPECT_TRUE(Escritos().isEmpty());
}

// The key read back from page 1 of a PDF at 300 dpi, as a scanner at a desk would.
std::string CodigosNaPagina1(const QString& pdf, const QString& pasta) {
  // With -singlefile, pdftoppm adds only the extension to this name and no page number, which is
  // why zbarimg is given the same name plus .png.
  const QString png = pasta + QStringLiteral("/pagina");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                 QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("1"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                 pdf, png});
  QProcess zbar;
  // With --raw, zbarimg writes just the decoded data, one line per code found, so the caller
  // expects the key followed by a newline.
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                         QStringLiteral("-Scode128.enable"), png + QStringLiteral(".png")});
  zbar.waitForFinished(60000);
  return zbar.readAllStandardOutput().toStdString();
}

TEST_F(DanfeDoArquivo, AKeyWithLettersTypedInLowerCaseOrFoundByASearchPrintsAndReadsBack) {
  const QString chave = QString::fromLatin1(kChaves[3]);
  const Execucao porChave = Executar({QStringLiteral("--chave"), chave.toLower()});
  EXPECT_EQ(porChave.status, 0) << porChave.erros;
  // Stops the test here if the PDF is missing, since the next step opens it.
  ASSERT_EQ(Escritos(), QStringList{Pdf(kChaves[3])});
  EXPECT_EQ(CodigosNaPagina1(QDir(Saida()).filePath(Pdf(kChaves[3])), saida_.path()),
            std::string(kChaves[3]) + "\n");

  // Both runs produce the same file name, so without this the second check could pass on the first
  // run's PDF.
  QDir(Saida()).removeRecursively();
  // The lower-case form of characters 7 to 14 of the stored key, PC3D315K.
  const Execucao porBusca = Executar({QStringLiteral("--busca"), QStringLiteral("pc3d315k")});
  EXPECT_EQ(porBusca.status, 0) << porBusca.erros;
  EXPECT_EQ(Escritos(), QStringList{Pdf(kChaves[3])});
}

TEST_F(DanfeDoArquivo, PrintsEveryRowTheSearchFinds) {
  // The two invoices of one issuer share this part of their keys; the third does not.
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("34128745000152")});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_EQ(Escritos(), (QStringList{Pdf(kChaves[1]), Pdf(kChaves[2])}));
}

TEST_F(DanfeDoArquivo, ASearchThatFindsNothingWritesNothingAndSucceeds) {
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("99999999")});
  // An empty search result counts as success, unlike a key asked for by name and not found, which
  // gives status 1.
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_TRUE(Escritos().isEmpty());
}

TEST_F(DanfeDoArquivo, AServerThatCannotBeReachedFailsWithItsMessage) {
  // SetUp has already written this file. Opening it with WriteOnly truncates it, so the working
  // port, user and password are all replaced; the server and database names stay in their own
  // files.
  QFile ini(configuracao_.filePath(QStringLiteral("queltra.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[banco]\nporta=1\n");
  // Closing flushes the text to disk before the child process reads it.
  ini.close();
  // The digit 1 occurs in all four stored keys, so the empty folder checked below is not explained
  // by a term absent from them.
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("1")});
  EXPECT_EQ(execucao.status, 1);
  EXPECT_FALSE(execucao.erros.empty());
  EXPECT_TRUE(Escritos().isEmpty());
}

}  // namespace
