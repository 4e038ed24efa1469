// queltra-cli danfe from invoice files: run as a user runs it, and judged by the files
// it leaves and what it says.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "nfe/base/disco_pequeno.h"

namespace {

// Runs the danfe command on invoice files and judges it by its status, its stderr and the files
// left in the output folder. Executar starts the command, Fixture and ArquivoSemNota supply good
// and bad inputs, and ChaveDoNome derives the name each PDF must have from the input's name. Tests
// that need a special environment, or must kill the process, start it themselves. Each test works
// in a temporary folder or small disk of its own, so the listing of that folder can be compared
// whole.
struct Execucao {
  int status = -1;
  std::string erros;
};

// Puts "danfe" before the arguments, so callers pass just what follows it. Stdout is not kept. The
// limit is two minutes, since a run may print several invoices.
Execucao Executar(const QStringList& argumentos) {
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), QStringList{QStringLiteral("danfe")} + argumentos);
  EXPECT_TRUE(processo.waitForFinished(120000)) << "queltra-cli did not finish";
  // The -1 stands for a crash, so it cannot be taken for one of the command's own statuses.
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardError().toStdString()};
}

// The folder is a macro that must expand to a string literal, as it is joined to "/nfe/" at
// compile time.
QString Fixture(const char* nome) {
  return QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/") + QString::fromLatin1(nome);
}

// The key of a file named after it ("<key>-nfe.xml", "<key>-procNFe.xml").
QString ChaveDoNome(const QString& arquivo) { return QFileInfo(arquivo).fileName().left(44); }

// A file in pasta whose text holds no invoice.
QString ArquivoSemNota(const QTemporaryDir& pasta, const char* nome) {
  // The file is closed and flushed when the function returns, so the path handed back is ready for
  // another process to read. It stays valid while the caller's pasta lives.
  const QString caminho = pasta.filePath(QString::fromLatin1(nome));
  QFile arquivo(caminho);
  EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("<html>nada aqui</html>");
  return caminho;
}

// The four fixtures mix plain invoices and processed ones (-nfe.xml and -procNFe.xml); either kind
// must give a PDF named <key>-nfe.pdf.
TEST(DanfeArquivos, WritesOnePdfPerInvoiceNamedByItsKey) {
  const QStringList arquivos = {
      Fixture("26180875335849000115550010000016871192213331-nfe.xml"),
      Fixture("35180834128745000152550010000474281920007498-nfe.xml"),
      Fixture("41170706117473000150550010000463202612756525-procNFe.xml"),
      Fixture("42220575277525000178550030000292481295366801-procNFe.xml")};
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString saida = pasta.filePath(QStringLiteral("pdf"));  // created by the command
  const Execucao execucao = Executar(arquivos + QStringList{QStringLiteral("--pdf"), saida});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;

  // The expected names come from the inputs and are sorted because the folder is listed by name,
  // not in the order the files were given.
  QStringList esperados;
  for (const QString& arquivo : arquivos) esperados << ChaveDoNome(arquivo) + QStringLiteral("-nfe.pdf");
  esperados.sort();
  // Comparing the whole listing catches an extra file as well as a missing one.
  EXPECT_EQ(QDir(saida).entryList(QDir::Files, QDir::Name), esperados);
  for (const QString& nome : esperados) {
    QFile pdf(saida + QLatin1Char('/') + nome);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Five bytes are enough to tell a PDF from an empty file or one of another type, as the format
    // starts with "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-") << nome.toStdString();
  }
}

// Run from a plain shell: no display, no runtime folder named. Qt has things to say
// about that; the command says nothing but its own messages, and here it has none.
TEST(DanfeArquivos, APlainShellRunPrintsNothingButItsOwnMessages) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Started by hand because Executar offers no way to change the environment.
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  // These variables are removed from a copy of the environment, so a developer's desktop session
  // cannot hide a message that Qt would print without them.
  ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
  ambiente.remove(QStringLiteral("DISPLAY"));
  processo.setProcessEnvironment(ambiente);
  processo.start(QStringLiteral(QUELTRA_CLI),
                 {QStringLiteral("danfe"), Fixture("26180875335849000115550010000016871192213331-nfe.xml"),
                  QStringLiteral("--pdf"), pasta.filePath(QStringLiteral("pdf"))});
  ASSERT_TRUE(processo.waitForFinished(120000));
  EXPECT_EQ(processo.exitCode(), 0);
  // Compared with the empty text and not searched, so a single stray warning fails the test.
  EXPECT_EQ(processo.readAllStandardError().toStdString(), "");
  EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("pdf"))).entryList(QDir::Files).size(), 1);
}

TEST(DanfeArquivos, NamesEachBadFileAndStillWritesTheOthers) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // One bad file comes before the good one and the other after it, so the test shows both that
  // printing goes on after a failure and that a later failure does not undo a PDF already written.
  const QString semNota = ArquivoSemNota(pasta, "sem_nota.xml");
  const QString inexistente = pasta.filePath(QStringLiteral("nao_existe.xml"));
  const QString boa = Fixture("35180834128745000152550010000474281920007498-nfe.xml");
  const QString saida = pasta.filePath(QStringLiteral("pdf"));
  // One process: the files are printed in turn by the same component.
  const Execucao execucao = Executar({semNota, boa, inexistente, QStringLiteral("-j"),
                                      QStringLiteral("1"), QStringLiteral("--pdf"), saida});

  EXPECT_EQ(execucao.status, 1);
  EXPECT_NE(execucao.erros.find(semNota.toStdString() + ": nenhuma NF-e"), std::string::npos)
      << execucao.erros;
  EXPECT_NE(execucao.erros.find(inexistente.toStdString() + ": arquivo não encontrado"), std::string::npos)
      << execucao.erros;
  // The good file must not be mentioned at all, so a failure cannot be pinned on the wrong input.
  EXPECT_EQ(execucao.erros.find(boa.toStdString()), std::string::npos) << execucao.erros;
  EXPECT_TRUE(QFile::exists(saida + QLatin1Char('/') + ChaveDoNome(boa) + QStringLiteral("-nfe.pdf")));
}

// What the print changed or left out is said with the invoice's key; the PDF is
// still written and the command still succeeds.
TEST(DanfeArquivos, ALogoThatIsNoPictureIsAWarningWithTheKeyAndThePdfIsWritten) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // The logo exists but holds HTML. That is a warning with status 0, unlike a logo path that does
  // not exist, which ends the command with status 1.
  const QString logo = ArquivoSemNota(pasta, "logo.png");
  const QString nota = Fixture("35180834128745000152550010000474281920007498-nfe.xml");
  const QString saida = pasta.filePath(QStringLiteral("pdf"));
  const Execucao execucao = Executar({nota, QStringLiteral("--logo"), logo, QStringLiteral("--pdf"), saida});

  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  // The line is built in full: input path, "aviso", the 44-character key, then the reason with the
  // logo's path. Equality with stderr also proves that the warning is given once.
  const std::string esperado = nota.toStdString() + ": aviso: " + ChaveDoNome(nota).toStdString() +
                               ": Logotipo não impresso: " + logo.toStdString() + " não é uma imagem\n";
  EXPECT_EQ(execucao.erros, esperado);
  EXPECT_TRUE(QFile::exists(saida + QLatin1Char('/') + ChaveDoNome(nota) + QStringLiteral("-nfe.pdf")));
}

TEST(DanfeArquivos, TwoWorkerProcessesWriteEveryFileAndPassOnTheFailures) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Sits fourth of six inputs, after three good files and before two. Two workers given halves, or
  // files in turn, would both leave it to the second, so its message has to come back from a
  // worker process.
  const QString ruim = ArquivoSemNota(pasta, "ruim.xml");
  const QStringList boas = {
      Fixture("26180875335849000115550010000016871192213331-nfe.xml"),
      Fixture("35180834128745000152550010000474281920007498-nfe.xml"),
      Fixture("35180834128745000152550010000474491454651420-nfe.xml"),
      Fixture("41170706117473000150550010000463202612756525-procNFe.xml"),
      Fixture("42220575277525000178550030000292481295366801-procNFe.xml")};
  const QString saida = pasta.filePath(QStringLiteral("pdf"));
  // The bad file in the middle: it falls to the second worker, the others to both.
  const Execucao execucao =
      Executar(boas.mid(0, 3) + QStringList{ruim} + boas.mid(3) +
               QStringList{QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--cancelada"),
                           QStringLiteral("--pdf"), saida});
  // One failed input sets the status of the whole command, although the five other PDFs are
  // written.
  EXPECT_EQ(execucao.status, 1);
  EXPECT_NE(execucao.erros.find(ruim.toStdString() + ": nenhuma NF-e"), std::string::npos)
      << execucao.erros;
  QStringList esperados;
  for (const QString& arquivo : boas) esperados << ChaveDoNome(arquivo) + QStringLiteral("-nfe.pdf");
  esperados.sort();
  // Hidden entries too: no temporary file of the workers' batches is left.
  EXPECT_EQ(QDir(saida).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
}

// A batch killed part way leaves no torn file under a PDF's name, only temporary files,
// and the next run into the folder removes them.
TEST(DanfeArquivos, AKilledBatchLeavesNoTornPdfAndTheNextRunCleansUp) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString saida = pasta.filePath(QStringLiteral("pdf"));
  // Three invoices repeated 200 times make 600 inputs, enough work for the batch to be still
  // running when it is killed.
  const QStringList notas = {Fixture("26180875335849000115550010000016871192213331-nfe.xml"),
                             Fixture("35180834128745000152550010000474281920007498-nfe.xml"),
                             Fixture("41170706117473000150550010000463202612756525-procNFe.xml")};
  // Ends with "--", so that whatever is appended afterwards is read as a file and not as an
  // option.
  QStringList argumentos{QStringLiteral("danfe"), QStringLiteral("-j"), QStringLiteral("1"),
                         QStringLiteral("--pdf"), saida, QStringLiteral("--")};
  for (int i = 0; i < 200; ++i) argumentos += notas;
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
  ASSERT_TRUE(processo.waitForStarted());
  // Lists the folder afresh at each call. The names start with a dot, so QDir::Hidden is needed to
  // see them.
  const auto temporarios = [&saida] {
    return QDir(saida).entryList({QStringLiteral(".*.queltra-parcial")}, QDir::Files | QDir::Hidden);
  };
  // Polls every 5 ms for up to 1200 rounds, about 6 seconds of sleep, and stops as soon as a
  // temporary file shows, so that the kill falls in the middle of the writing.
  for (int espera = 0; espera < 1200 && temporarios().isEmpty(); ++espera) QThread::msleep(5);
  processo.kill();
  // Waits for the process to be gone; otherwise it could still change the folder while it is being
  // inspected.
  processo.waitForFinished();
  // Without a leftover the kill came at the wrong moment, and the clean-up check further down
  // would pass without proving anything.
  ASSERT_FALSE(temporarios().isEmpty()) << "the batch wrote nothing before it was killed";
  for (const QString& nome : QDir(saida).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
    QFile pdf(saida + QLatin1Char('/') + nome);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A complete PDF closes with the %%EOF marker, so a file cut short under its final name would
    // fail here. If no PDF was finished before the kill, the loop has nothing to check.
    EXPECT_TRUE(pdf.readAll().endsWith("%%EOF\n")) << nome.toStdString() << " is torn";
  }

  // One invoice is enough: the leftovers must go because a run used the folder, whichever invoices
  // it prints.
  const Execucao depois = Executar({notas[0], QStringLiteral("--pdf"), saida});
  EXPECT_EQ(depois.status, 0) << depois.erros;
  EXPECT_TRUE(temporarios().isEmpty()) << temporarios().join(u' ').toStdString();
  EXPECT_TRUE(QFile::exists(saida + QLatin1Char('/') + ChaveDoNome(notas[0]) + QStringLiteral("-nfe.pdf")));
}

// The text of a PDF, as pdftotext reads it.
std::string TextoDoPdf(const QString& pdf) {
  // Needs pdftotext on the PATH; the "-" sends the text to stdout instead of a file.
  QProcess processo;
  processo.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(processo.waitForFinished(30000)) << "pdftotext did not finish";
  return processo.readAllStandardOutput().toStdString();
}

// One invoice given twice (the same file, or its -nfe.xml and its -procNFe.xml), with
// one worker or two: one PDF, the last input's, and a line naming the inputs; no failure.
class DanfeMesmaNota : public ::testing::TestWithParam<const char*> {};

// The three orders of input run for each worker count. Which input won is read from the PDF's
// text, by whether the protocol number is printed.
TEST_P(DanfeMesmaNota, WritesOnePdfTheLastInputsAndNamesTheInputs) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString chave = QStringLiteral("42220575277525000178550030000292481295366801");
  const QString autorizada = Fixture("42220575277525000178550030000292481295366801-procNFe.xml");
  // The same invoice before its authorisation: no protNFe, so no protocol number printed.
  QFile origem(autorizada);
  ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
  QByteArray semProtocolo = origem.readAll();
  const qsizetype inicio = semProtocolo.indexOf("<protNFe");
  const qsizetype fim = semProtocolo.indexOf("</protNFe>");
  // indexOf gives -1 when the text is absent, so this stops the test if the fixture has no
  // complete protNFe element to cut out.
  ASSERT_TRUE(inicio > 0 && fim > inicio);
  // The closing tag is 10 bytes long, so the cut covers the whole element: with inicio 100 and fim
  // 150 it removes 60 bytes, from 100 to 159.
  semProtocolo.remove(inicio, fim + 10 - inicio);
  const QString enviada = pasta.filePath(chave + QStringLiteral("-nfe.xml"));
  {
    QFile arquivo(enviada);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(semProtocolo);
  }
  const std::string protocolo = "342220106391922";
  struct Caso {
    const char* nome;
    QStringList entradas;
    bool comProtocolo;  // the last input's DANFE
  };
  // The last row is the telling one: the file without a protocol comes second and must win, so the
  // rule is the order of the inputs and not a preference for the authorised file.
  const std::vector<Caso> casos = {
      {"o mesmo arquivo duas vezes", {autorizada, autorizada}, true},
      {"-nfe.xml, depois -procNFe.xml", {enviada, autorizada}, true},
      {"-procNFe.xml, depois -nfe.xml", {autorizada, enviada}, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The subtraction gives the row's index, so the folders are pdf-0, pdf-1 and pdf-2 and no row
    // sees another's PDF. It works because caso is a reference into the vector; a copy would have
    // an unrelated address.
    const QString saida = pasta.filePath(QStringLiteral("pdf-") + QString::number(&caso - casos.data()));
    // An unrelated invoice makes three inputs, and shows that the repeated one does not disturb
    // the others or get them named.
    const QString outra = Fixture("26180875335849000115550010000016871192213331-nfe.xml");
    const Execucao execucao = Executar(caso.entradas + QStringList{outra, QStringLiteral("-j"),
                                                                   QString::fromLatin1(GetParam()),
                                                                   QStringLiteral("--pdf"), saida});
    EXPECT_EQ(execucao.status, 0) << execucao.erros;
    const QString pdf = saida + QLatin1Char('/') + chave + QStringLiteral("-nfe.pdf");
    const std::string esperado = "queltra-cli: danfe: " + pdf.toStdString() + ": a mesma nota em " +
                                 caso.entradas[0].toStdString() + " e " + caso.entradas[1].toStdString() +
                                 "; o PDF é o de " + caso.entradas[1].toStdString() + "\n";
    EXPECT_EQ(execucao.erros, esperado);
    // The other invoice comes first because its key starts with 26 and the repeated one's with 42,
    // which is the order of the listing.
    EXPECT_EQ(QDir(saida).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{ChaveDoNome(outra) + QStringLiteral("-nfe.pdf"), chave + QStringLiteral("-nfe.pdf")}));
    // Compares two booleans, so a protocol number printed where it should be absent fails just
    // like a missing one.
    EXPECT_EQ(TextoDoPdf(pdf).find(protocolo) != std::string::npos, caso.comProtocolo);
  }
}

// The values go to -j as they are. With three inputs, more than one worker can put the two copies
// in different processes, so the repetition has to be noticed across workers too.
INSTANTIATE_TEST_SUITE_P(DanfeArquivos, DanfeMesmaNota, ::testing::Values("1", "2", "3"));

// A disk that fills up: the PDF that did not fit is named with the reason in
// Portuguese, and nothing of it is left, under its name or a temporary one.
TEST(DanfeArquivos, AFullDiskNamesThePdfAndLeavesNothingOfIt) {
  // The 40 KiB are tuned to the two fixtures: the first PDF must fit and the second must not. A
  // change in the size of the printed PDFs may call for another figure.
  teste::DiscoPequeno disco(40 * 1024);
  // The small disk may not be available on a machine; the test is then skipped with the reason
  // instead of failing.
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  const QString saida = QString::fromStdString(disco.Pasta().string());
  const QString grande = Fixture("42220575277525000178550030000292481295366801-procNFe.xml");
  const QString sobra = Fixture("26180875335849000115550010000016871192213331-nfe.xml");
  // A single worker keeps the order fixed, so it is the second invoice that runs out of space.
  const Execucao execucao = Executar({grande, sobra, QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--pdf"), saida});
  EXPECT_EQ(execucao.status, 1);
  const std::string falhou = saida.toStdString() + "/" + ChaveDoNome(sobra).toStdString() + "-nfe.pdf: sem espaço no disco";
  EXPECT_NE(execucao.erros.find(falhou), std::string::npos) << execucao.erros;
  // The PDF written before the disk filled up must survive, and the hidden entries are listed so
  // that a leftover temporary file would show.
  EXPECT_EQ(QDir(saida).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList{ChaveDoNome(grande) + QStringLiteral("-nfe.pdf")});
}

// A danfe command line that must be refused. The rows are built before a test has its folder, so
// they hold the markers @NOTA and @PASTA, which the test replaces with real paths.
struct UsoErrado {
  const char* nome;
  QStringList argumentos;
};
// Makes gtest show the row's name when a test fails.
void PrintTo(const UsoErrado& u, std::ostream* os) { *os << u.nome; }

class DanfeUso : public ::testing::TestWithParam<UsoErrado> {};

TEST_P(DanfeUso, ExitsWithTwoAndWritesNothing) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // A copy, because GetParam returns a constant reference and the markers are replaced in place.
  QStringList argumentos = GetParam().argumentos;
  argumentos.replaceInStrings(QStringLiteral("@PASTA"), pasta.filePath(QStringLiteral("pdf")));
  argumentos.replaceInStrings(QStringLiteral("@NOTA"),
                              Fixture("35180834128745000152550010000474281920007498-nfe.xml"));
  const Execucao execucao = Executar(argumentos);
  EXPECT_EQ(execucao.status, 2) << execucao.erros;
  EXPECT_NE(execucao.erros.find("uso: queltra-cli danfe"), std::string::npos) << execucao.erros;
  // The folder is never created by the test, so its existence would mean that the command began
  // its work before refusing the arguments.
  EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("pdf"))).exists());
}

// Apart from the fault it is named for, a row is kept valid, with a real invoice and an output
// folder where these are not the fault. Otherwise status 2 could come from some other mistake.
INSTANTIATE_TEST_SUITE_P(
    Casos, DanfeUso,
    ::testing::Values(
        UsoErrado{"sem_pasta", {QStringLiteral("@NOTA")}},
        UsoErrado{"pdf_sem_valor", {QStringLiteral("@NOTA"), QStringLiteral("--pdf")}},
        UsoErrado{"sem_entrada", {QStringLiteral("--pdf"), QStringLiteral("@PASTA")}},
        UsoErrado{"arquivo_e_busca",
                  {QStringLiteral("@NOTA"), QStringLiteral("--busca"), QStringLiteral("1"),
                   QStringLiteral("--pdf"), QStringLiteral("@PASTA")}},
        UsoErrado{"opcao_desconhecida",
                  {QStringLiteral("@NOTA"), QStringLiteral("--paisagem"), QStringLiteral("--pdf"),
                   QStringLiteral("@PASTA")}},
        UsoErrado{"j_zero",
                  {QStringLiteral("@NOTA"), QStringLiteral("-j"), QStringLiteral("0"),
                   QStringLiteral("--pdf"), QStringLiteral("@PASTA")}}),
    [](const ::testing::TestParamInfo<UsoErrado>& caso) { return std::string(caso.param.nome); });

}  // namespace
