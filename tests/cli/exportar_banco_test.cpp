// queltra-cli exportar and buscar's criteria on the private test server: each
// selection, alone and combined, writes exactly the selected rows' stored XML, byte
// for byte, into a folder or a zip; a different file already there is kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "archive/busca.h"
#include "cli/arquivo_cli_teste.h"
#include "nfe/base/disco_pequeno.h"

namespace {

// Issued 2018-08-16 (5780.00), 2018-08-16 (5780.00, issuer with letters), 2018-08-07
// (347.28, to a CPF), 2018-08-08 (173.01), 2021-07-22 (95700.68, to a foreign buyer).
const char* const kArquivos[] = {"26180875335849000115550010000016871192213331-nfe.xml",
                                 "261808PC3D315K000193550010000016871192213336-nfe.xml",
                                 "35180834128745000152550010000474281920007498-nfe.xml",
                                 "35180834128745000152550010000474491454651420-nfe.xml",
                                 "42210775277525000178550030000266631762885493-procNFe.xml"};

// The first 44 characters of a fixture's name are its access key, so both suffixes in kArquivos,
// -nfe.xml and -procNFe.xml, fall away here.
QString Chave(int i) { return QString::fromLatin1(kArquivos[i]).left(44); }
// The name an exported file must carry. It ends in -nfe.xml whatever the fixture was called: row 4
// is loaded from a -procNFe.xml file and is still expected as -nfe.xml.
QString Nome(int i) { return Chave(i) + QStringLiteral("-nfe.xml"); }
// Sorted, because the lists it is compared with are sorted by name too and QStringList equality
// depends on order. The indices may therefore be given in any order.
QStringList Nomes(std::initializer_list<int> indices) {
  QStringList nomes;
  for (int i : indices) nomes << Nome(i);
  nomes.sort();
  return nomes;
}

// The base class's result with its texts as QString, so the tests can use contains, split and
// trimmed on accented output.
struct Execucao {
  int status = -1;
  QString saida, erros;
};

// GoogleTest builds a new fixture object for each test, so every test starts with an empty
// temporary folder. Cases looped over inside one test share that folder and must clear up or allow
// for each other.
class ExportarDoArquivo : public cli::teste::ArquivoCliTeste {
 protected:
  std::string Prefixo() const override { return "cli_exportar"; }
  std::vector<std::string> Notas(const QDir&) const override {
    std::vector<std::string> arquivos;
    for (const char* arquivo : kArquivos) arquivos.push_back(QUELTRA_FIXTURES_DIR "/nfe/" + std::string(arquivo));
    return arquivos;
  }

  // This overload hides the base class's Executar, which takes the command as part of the list;
  // hence the qualified call below. The command goes in front and the arguments follow in the
  // order given.
  Execucao Executar(const QString& comando, const QStringList& argumentos) const {
    const cli::teste::ExecucaoCli execucao = ArquivoCliTeste::Executar(QStringList{comando} + argumentos);
    return {execucao.status, QString::fromStdString(execucao.saida), QString::fromStdString(execucao.erros)};
  }
  // Only a path: nothing creates the folder here. A test that puts files in it first must call
  // mkpath, and the usage error test relies on its absence to show that nothing was written.
  QString Pasta() const { return saida_.filePath(QStringLiteral("xml")); }
  // Hidden files are not listed, so a leftover temporary file whose name begins with a dot would
  // go unseen; tests that care about those list the folder with QDir::Hidden. A folder that does
  // not exist gives an empty list.
  QStringList Escritos() const { return QDir(Pasta()).entryList(QDir::Files, QDir::Name); }

  // The stored bytes of a key, read back through the archive layer.
  static QByteArray Guardado(const QString& nomeArquivo) {
    const QSqlDatabase db = Db();
    const std::optional<std::int64_t> cod = archive::CodXMLDaChave(db, nomeArquivo.left(44));
    // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot be used in a
    // function that returns one. A key without a row records the failure and yields an empty
    // array.
    EXPECT_TRUE(cod.has_value()) << nomeArquivo.toStdString();
    return cod ? archive::LerXML(db, *cod).value_or(QByteArray()) : QByteArray();
  }

  // Removed with all it holds when the fixture is destroyed. Zips go directly into it and exported
  // XML into its xml subfolder.
  QTemporaryDir saida_;
};

// Shared by the exportar and buscar tests: esperados holds file names for the first and bare keys
// for the second.
struct CasoSelecao {
  const char* nome;
  QStringList criterios;
  QStringList esperados;
};

// A key of 44 characters becomes eleven groups joined by ten spaces, 54 characters in all. It is
// passed as one argument, so the program itself has to drop the spaces.
QString EmGruposDeQuatro(const QString& chave) {
  QStringList grupos;
  for (qsizetype i = 0; i < chave.size(); i += 4) grupos << chave.mid(i, 4);
  return grupos.join(QLatin1Char(' '));
}

// The expected rows follow from the dates and parties of kArquivos. From 2018-08-08 to 2018-08-16
// leaves out row 2, issued the day before, and row 4, of 2021, so 0, 1 and 3 remain. Month 1808
// alone would take rows 0 to 3; adding LTDA as recipient drops row 2, which was issued to a CPF. A
// month is written as two digits of year and two of month.
std::vector<CasoSelecao> CasosDeSelecao() {
  // The literals are UTF-8, so they must be decoded as such: read as Latin-1, é would reach the
  // program as two characters and the accent cases would test something else.
  auto s = [](const char* a) { return QString::fromUtf8(a); };
  return {
      {"chaves", {s("--chave"), Chave(3).toLower(), Chave(0)}, Nomes({0, 3})},
      {"busca", {s("--busca"), s("34128745000152")}, Nomes({2, 3})},
      {"mes", {s("--mes"), s("2107")}, Nomes({4})},
      {"emitente por CNPJ com pontuação", {s("--emitente"), s("34.128.745/0001-52")}, Nomes({2, 3})},
      {"emitente com letras, em minúsculas", {s("--emitente"), s("pc3d315k")}, Nomes({1})},
      {"emitente por parte do nome, sem acento", {s("--emitente"), s("medicos")}, Nomes({0, 1})},
      {"destinatario por CPF", {s("--destinatario"), s("68161525650")}, Nomes({2})},
      {"destinatario estrangeiro por nome", {s("--destinatario"), s("gerätebau")}, Nomes({4})},
      {"de e ate", {s("--de"), s("2018-08-08"), s("--ate"), s("2018-08-16")}, Nomes({0, 1, 3})},
      {"ate inclui o dia todo", {s("--ate"), s("2018-08-07")}, Nomes({2})},
      {"emitente e data", {s("--emitente"), s("34128745"), s("--de"), s("2018-08-08")}, Nomes({3})},
      {"mes e destinatario", {s("--mes"), s("1808"), s("--destinatario"), s("LTDA")}, Nomes({0, 1, 3})},
      {"nada encontrado", {s("--emitente"), s("99999999")}, {}},
      {"busca com acento", {s("--busca"), s("é")}, {}},
      {"uma chave com acento entre outras", {s("--chave"), s("é"), Chave(0)}, Nomes({0})},
      // Copied from the DANFE, which prints it in groups of four.
      {"chave com os espaços do DANFE", {s("--chave"), EmGruposDeQuatro(Chave(1))}, Nomes({1})},
      {"todas", {s("--todas")}, Nomes({0, 1, 2, 3, 4})},
  };
}

TEST_F(ExportarDoArquivo, EachSelectionWritesExactlyItsRowsStoredBytes) {
  for (const CasoSelecao& caso : CasosDeSelecao()) {
    SCOPED_TRACE(caso.nome);
    // All cases export to the same folder. Without this, the files of the case before would still
    // be there and be counted as this one's output. On the first round there is nothing to remove,
    // and the result is ignored.
    QDir(Pasta()).removeRecursively();
    const Execucao execucao = Executar(QStringLiteral("exportar"), caso.criterios + QStringList{QStringLiteral("--pasta"), Pasta()});
    // A selection that matches no row must also end with 0: finding nothing is not an error.
    EXPECT_EQ(execucao.status, 0) << execucao.erros.toStdString();
    // Checks both directions at once: a selected row that was not written and a file that was not
    // selected each make the lists differ.
    EXPECT_EQ(Escritos(), caso.esperados);
    for (const QString& nome : Escritos()) {
      QFile arquivo(QDir(Pasta()).filePath(nome));
      ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
      EXPECT_EQ(arquivo.readAll(), Guardado(nome)) << nome.toStdString();
    }
  }
}

TEST_F(ExportarDoArquivo, AZipHoldsTheSameNamesAndBytes) {
  const QString zip = saida_.filePath(QStringLiteral("notas.zip"));
  const Execucao execucao = Executar(QStringLiteral("exportar"),
                                     {QStringLiteral("--emitente"), QStringLiteral("34128745000152"),
                                      QStringLiteral("--zip"), zip});
  ASSERT_EQ(execucao.status, 0) << execucao.erros.toStdString();
  QProcess lista;
  // The archive is read with unzip and not with the program's own code, so a mistake in writing
  // the format cannot be hidden by the same mistake in reading it. The option -Z1 prints bare
  // entry names, one per line.
  lista.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  ASSERT_TRUE(lista.waitForFinished(30000));
  QStringList nomes = QString::fromUtf8(lista.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The order of entries inside the zip is not part of what is tested.
  nomes.sort();
  EXPECT_EQ(nomes, Nomes({2, 3}));
  for (const QString& nome : nomes) {
    QProcess leitura;
    // With -p the entry's bytes go to standard output with no messages around them, so they can be
    // compared directly with the stored XML.
    leitura.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, nome});
    ASSERT_TRUE(leitura.waitForFinished(30000));
    EXPECT_EQ(leitura.readAllStandardOutput(), Guardado(nome)) << nome.toStdString();
  }
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(saida_.path()).entryList(QDir::Files), QStringList{QStringLiteral("notas.zip")});

  // An archive already there is not replaced.
  const QByteArray antes = [&] { QFile f(zip); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  // Selects all five rows where the first run selected two, so an archive that had been
  // overwritten would differ from the bytes kept in antes.
  const Execucao outra = Executar(QStringLiteral("exportar"), {QStringLiteral("--todas"), QStringLiteral("--zip"), zip});
  EXPECT_EQ(outra.status, 1);
  EXPECT_TRUE(outra.erros.contains(zip)) << outra.erros.toStdString();
  QFile depois(zip);
  ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
  EXPECT_EQ(depois.readAll(), antes);
}

TEST_F(ExportarDoArquivo, AnEmptySelectionMakesAnEmptyZipThatUnzipReads) {
  const QString zip = saida_.filePath(QStringLiteral("vazio.zip"));
  // No sample invoice was issued in month 0101, so the selection is empty. That still counts as
  // success and still has to produce an archive.
  const Execucao execucao = Executar(QStringLiteral("exportar"),
                                     {QStringLiteral("--mes"), QStringLiteral("0101"), QStringLiteral("--zip"), zip});
  ASSERT_EQ(execucao.status, 0) << execucao.erros.toStdString();
  QProcess lista;
  // The notice about an empty archive and the listing may come on different streams; merging them
  // lets one text be searched for both. The exit status of unzip is not checked.
  lista.setProcessChannelMode(QProcess::MergedChannels);
  lista.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
  ASSERT_TRUE(lista.waitForFinished(30000));
  const QString listagem = QString::fromUtf8(lista.readAllStandardOutput());
  // unzip's own words for a valid archive without entries.
  EXPECT_TRUE(listagem.contains(QStringLiteral("zipfile is empty"))) << listagem.toStdString();
  EXPECT_FALSE(listagem.contains(QStringLiteral("nfe.xml")));
}

// One row for each outcome: row 0 meets a file with other content, row 3 one with exactly the
// stored bytes, and row 2 none. That accounts for the counts 1, 1 and 1 in the summary line.
TEST_F(ExportarDoArquivo, AFileThereWithOtherBytesIsKeptAndTheOthersAreWritten) {
  ASSERT_TRUE(QDir().mkpath(Pasta()));
  const QString diferente = QDir(Pasta()).filePath(Nome(0));
  const QString igual = QDir(Pasta()).filePath(Nome(3));
  {
    // The inner block closes both files before the program runs. QFile buffers writes, so while
    // they were open the program could find them empty or incomplete.
    QFile f(diferente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<outra/>");
    QFile g(igual);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(Guardado(Nome(3)));
  }
  const Execucao execucao = Executar(QStringLiteral("exportar"),
                                     {QStringLiteral("--chave"), Chave(0), Chave(2), Chave(3),
                                      QStringLiteral("--pasta"), Pasta()});
  // One conflict is enough for status 1, although the remaining rows are still handled and
  // written.
  EXPECT_EQ(execucao.status, 1);
  EXPECT_TRUE(execucao.erros.contains(diferente)) << execucao.erros.toStdString();
  // A file that already has the right bytes is counted as existing and must not be reported as an
  // error.
  EXPECT_FALSE(execucao.erros.contains(igual)) << execucao.erros.toStdString();
  EXPECT_EQ(execucao.saida.trimmed(), QStringLiteral("1 exportadas, 1 já existentes, 1 com erro"));
  QFile f(diferente);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("<outra/>"));
  EXPECT_EQ(Escritos(), Nomes({0, 2, 3}));
  QFile escrito(QDir(Pasta()).filePath(Nome(2)));
  ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
  EXPECT_EQ(escrito.readAll(), Guardado(Nome(2)));
}

// Every file of a folder, hidden ones (a temporary file) included, and whether each
// holds its row's stored bytes.
#define EXPECT_ONLY_WHOLE_FILES(pasta)                                                                   \
  for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {             \
    QFile arquivo(QDir(pasta).filePath(nome));                                                             \
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));                                                        \
    EXPECT_EQ(arquivo.readAll(), Guardado(nome)) << nome.toStdString();                                    \
  }

// A disk that fills up half-way: the files that fitted are whole, the others are not
// there at all (neither empty nor under a temporary name), each named with the reason in
// Portuguese; once there is room, the next run writes exactly the missing ones.
TEST_F(ExportarDoArquivo, AFullDiskLeavesOnlyWholeFilesAndTheNextRunWritesTheRest) {
  // Small enough that the five invoices do not all fit, yet large enough for at least one; the two
  // size checks below hold the test to that. If the fixtures change in size, this figure may have
  // to change too.
  teste::DiscoPequeno disco(40 * 1024);
  // Where the small disk cannot be mounted, the test is skipped with the reason and does not fail.
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  const QString pasta = QString::fromStdString((disco.Pasta() / "xml").string());
  const Execucao cheio = Executar(QStringLiteral("exportar"), {QStringLiteral("--todas"), QStringLiteral("--pasta"), pasta});
  EXPECT_EQ(cheio.status, 1);
  EXPECT_TRUE(cheio.erros.contains(QStringLiteral("-nfe.xml: sem espaço no disco"))) << cheio.erros.toStdString();
  // The system's English message for a full disk begins with these words, so it must not reach the
  // user beside the Portuguese one.
  EXPECT_FALSE(cheio.erros.contains(QStringLiteral("No space"))) << cheio.erros.toStdString();
  // Hidden files are included so that a temporary file left behind would show up. It would raise
  // the count, and its name or content would fail the checks that follow.
  const QStringList escritos = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_GT(escritos.size(), 0);
  EXPECT_LT(escritos.size(), 5);
  // How many files fit depends on their sizes, so the counts are taken from the folder: with 3
  // files there, the line must read 3 exportadas and 2 com erro.
  EXPECT_EQ(cheio.saida.trimmed(), QStringLiteral("%1 exportadas, 0 já existentes, %2 com erro")
                                       .arg(escritos.size())
                                       .arg(5 - escritos.size()));
  EXPECT_ONLY_WHOLE_FILES(pasta);

  // The disk grows with its files in place. If 3 had fitted, the second run must find those 3 as
  // existing and write the other 2; writing all five again would show in the counts.
  ASSERT_TRUE(disco.Crescer(1024 * 1024));
  const Execucao depois = Executar(QStringLiteral("exportar"), {QStringLiteral("--todas"), QStringLiteral("--pasta"), pasta});
  EXPECT_EQ(depois.status, 0) << depois.erros.toStdString();
  EXPECT_EQ(depois.saida.trimmed(), QStringLiteral("%1 exportadas, %2 já existentes, 0 com erro")
                                        .arg(5 - escritos.size())
                                        .arg(escritos.size()));
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), Nomes({0, 1, 2, 3, 4}));
  EXPECT_ONLY_WHOLE_FILES(pasta);
}

// What an earlier failed run left under a final name holds nothing the stored XML does
// not: it is replaced. A file with a byte of its own is someone's and stays.
TEST_F(ExportarDoArquivo, AFailedRunsLeftoversAreReplacedAndAFileOfItsOwnIsKept) {
  ASSERT_TRUE(QDir().mkpath(Pasta()));
  struct Caso {
    int linha;
    const char* qual;
    QByteArray bytes;  // under the final name
    // True when the export must put the stored XML in place of the file, false when it must keep
    // the file and report an error.
    bool substituido;
  };
  const QByteArray xml3 = Guardado(Nome(3));
  // Row 2 has the full length, 500 real bytes and zeros for the rest, so comparing sizes would not
  // tell it from a whole file. Row 3 begins with the entire XML but has one byte more. Row 4 is
  // 100 bytes long, like a cut-off file, but its first byte is wrong, so being short is not enough
  // to be replaced.
  const std::vector<Caso> casos = {
      {0, "vazio", QByteArray(), true},
      {1, "truncado", Guardado(Nome(1)).left(1000), true},
      {2, "início e zeros até o tamanho", Guardado(Nome(2)).left(500) + QByteArray(Guardado(Nome(2)).size() - 500, '\0'),
       true},
      {3, "os bytes guardados e mais um", xml3 + "\n", false},
      {4, "início com um byte trocado", QByteArray("X") + Guardado(Nome(4)).mid(1, 99), false},
  };
  for (const Caso& caso : casos) {
    QFile arquivo(QDir(Pasta()).filePath(Nome(caso.linha)));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(caso.bytes);
  }
  // The temporary file of a run that died.
  {
    // Named after row 0 with a dot in front, so it is hidden. The last check of the test lists
    // hidden files as well and therefore requires the export to have removed it.
    QFile morto(QDir(Pasta()).filePath(QStringLiteral(".") + Nome(0) + QStringLiteral(".99999999.queltra-parcial")));
    ASSERT_TRUE(morto.open(QIODevice::WriteOnly));
    morto.write("<pela");
  }
  const Execucao execucao = Executar(QStringLiteral("exportar"), {QStringLiteral("--todas"), QStringLiteral("--pasta"), Pasta()});
  EXPECT_EQ(execucao.status, 1);
  // Replaced leftovers count as exported, not as existing: rows 0, 1 and 2 give the 3, and rows 3
  // and 4 the 2 errors.
  EXPECT_EQ(execucao.saida.trimmed(), QStringLiteral("3 exportadas, 0 já existentes, 2 com erro"));
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.qual);
    QFile arquivo(QDir(Pasta()).filePath(Nome(caso.linha)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), caso.substituido ? Guardado(Nome(caso.linha)) : caso.bytes);
    // Compares two truth values, so it fails both when a kept file is not reported and when a
    // replaced one is.
    EXPECT_EQ(execucao.erros.contains(Nome(caso.linha) + QStringLiteral(": já existe com outro conteúdo")),
              !caso.substituido)
        << execucao.erros.toStdString();
  }
  EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name), Nomes({0, 1, 2, 3, 4}));
}

// A zip that does not fit, with entries or without: nothing under its name, and why.
TEST_F(ExportarDoArquivo, AZipOnAFullDiskLeavesNothingAndSaysWhy) {
  teste::DiscoPequeno disco(64 * 1024);
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  disco.Encher();
  const QString zip = QString::fromStdString((disco.Pasta() / "notas.zip").string());
  // The second criterion selects nothing, but even a zip without entries has an end record to
  // write, so it too must fail on a full disk.
  for (const QStringList& criterio : {QStringList{QStringLiteral("--todas")},
                                      QStringList{QStringLiteral("--mes"), QStringLiteral("0101")}}) {
    SCOPED_TRACE(criterio.join(QLatin1Char(' ')).toStdString());
    const Execucao execucao = Executar(QStringLiteral("exportar"), criterio + QStringList{QStringLiteral("--zip"), zip});
    EXPECT_EQ(execucao.status, 1);
    EXPECT_TRUE(execucao.erros.contains(zip + QStringLiteral(": sem espaço no disco"))) << execucao.erros.toStdString();
    // The file that fills the disk is the only one allowed to remain: neither the zip nor a hidden
    // temporary file may be left.
    EXPECT_EQ(QDir(QString::fromStdString(disco.Pasta().string())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("enchimento")});
  }
}

// An empty file under the zip's name is what a failed run left, no one's archive: the
// export makes the zip in its place.
TEST_F(ExportarDoArquivo, AnEmptyFileUnderTheZipsNameIsReplaced) {
  const QString zip = saida_.filePath(QStringLiteral("notas.zip"));
  {
    // Opening for writing and closing without a write leaves a file of zero bytes.
    QFile vazio(zip);
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
  }
  const Execucao execucao =
      Executar(QStringLiteral("exportar"), {QStringLiteral("--mes"), QStringLiteral("2107"), QStringLiteral("--zip"), zip});
  EXPECT_EQ(execucao.status, 0) << execucao.erros.toStdString();
  EXPECT_EQ(execucao.saida.trimmed(), QStringLiteral("1 exportadas, 0 já existentes, 0 com erro"));
  QFile arquivo(zip);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  // These four bytes start a zip entry's header, so the file begins with an entry. An archive
  // without entries would begin with its end record, whose signature is different.
  EXPECT_EQ(arquivo.read(4), QByteArray("PK\x03\x04"));
}

TEST_F(ExportarDoArquivo, UsageErrorsWriteNothing) {
  const QString pasta = Pasta();
  const QString zip = saida_.filePath(QStringLiteral("a.zip"));
  // Besides missing or conflicting options there are values with the right shape but no meaning,
  // such as month 13 and 30 February, and a --chave followed directly by another option, which
  // leaves it without a key.
  const std::vector<QStringList> casos = {
      {QStringLiteral("--pasta"), pasta},                                           // no criterion
      {QStringLiteral("--todas"), QStringLiteral("--mes"), QStringLiteral("1808"), QStringLiteral("--pasta"), pasta},
      {QStringLiteral("--todas")},                                                  // no destination
      {QStringLiteral("--todas"), QStringLiteral("--pasta"), pasta, QStringLiteral("--zip"), zip},
      {QStringLiteral("--mes"), QStringLiteral("1813"), QStringLiteral("--pasta"), pasta},
      {QStringLiteral("--de"), QStringLiteral("2018-02-30"), QStringLiteral("--pasta"), pasta},
      {QStringLiteral("--chave"), QStringLiteral("--pasta"), pasta},
      {QStringLiteral("--todas"), QStringLiteral("--valor"), QStringLiteral("1"), QStringLiteral("--pasta"), pasta},
  };
  for (const QStringList& argumentos : casos) {
    SCOPED_TRACE(argumentos.join(QLatin1Char(' ')).toStdString());
    const Execucao execucao = Executar(QStringLiteral("exportar"), argumentos);
    // Status 2 sets a wrong command line apart from status 1, an export that ran and failed.
    // Nothing in this test creates the folder or the zip, so the two checks below show that
    // arguments are judged before any destination is made.
    EXPECT_EQ(execucao.status, 2);
    EXPECT_FALSE(QFile::exists(pasta));
    EXPECT_FALSE(QFile::exists(zip));
  }
}

// buscar's criteria: the keys (second column) of the lines, and each line's four
// added columns for the row they describe.
TEST_F(ExportarDoArquivo, SearchCriteriaCombineAndAddTheirColumns) {
  auto s = [](const char* a) { return QString::fromUtf8(a); };
  // Here the expected values are keys. Both ends of a value range belong to it: 300 to 5780,00
  // includes the two invoices of exactly 5780.00, and 173.01 to 173.01 finds one. A decimal comma
  // and a decimal point are both accepted. All five rows are later than 2018-01-01, yet --pagina 1
  // prints a single one.
  const std::vector<CasoSelecao> casos = {
      {"emitente", {s("--emitente"), s("alimentos")}, {Chave(2), Chave(3)}},
      {"valor minimo e maximo", {s("--valor-min"), s("300"), s("--valor-max"), s("5780,00")}, {Chave(0), Chave(1), Chave(2)}},
      {"valor exato", {s("--valor-min"), s("173.01"), s("--valor-max"), s("173.01")}, {Chave(3)}},
      {"texto e data", {s("1687"), s("--de"), s("2018-08-16")}, {Chave(0), Chave(1)}},
      {"destinatario e valor", {s("--destinatario"), s("53232886000165"), s("--valor-max"), s("200")}, {Chave(3)}},
      {"pagina", {s("--de"), s("2018-01-01"), s("--pagina"), s("1")}, {Chave(0)}},
      {"texto com acento e data", {s("é"), s("--de"), s("2018-01-01")}, {}},
  };
  for (const CasoSelecao& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Execucao execucao = Executar(QStringLiteral("buscar"), caso.criterios);
    ASSERT_EQ(execucao.status, 0) << execucao.erros.toStdString();
    QStringList chaves;
    for (const QString& linha : execucao.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList colunas = linha.split(QLatin1Char('\t'));
      // The six columns of a plain search plus the four that the criteria add. The check comes
      // before colunas[1] is read, so a malformed line ends the test instead of indexing past the
      // end.
      ASSERT_EQ(colunas.size(), 10) << linha.toStdString();
      chaves << colunas[1];
    }
    QStringList esperadas = caso.esperados;
    // Both lists are sorted, so the order in which buscar prints its rows is not tested here.
    chaves.sort();
    esperadas.sort();
    EXPECT_EQ(chaves, esperadas);
  }
  const Execucao uma = Executar(QStringLiteral("buscar"), {s("--destinatario"), s("elektro")});
  ASSERT_EQ(uma.status, 0);
  // Skips the first six columns and compares the other four: issuer, recipient, issue time and
  // value. A foreign recipient shows as EXTERIOR. This works on the whole output because one row
  // matches; the line break at its end is trimmed.
  EXPECT_EQ(uma.saida.split(QLatin1Char('\t')).mid(6).join(QLatin1Char('\t')).trimmed().toStdString(),
            "75277525000178\tEXTERIOR\t2021-07-22T15:05:23\t95700.68");
  // Today's usage keeps today's six columns.
  const Execucao hoje = Executar(QStringLiteral("buscar"), {Chave(4)});
  ASSERT_EQ(hoje.status, 0);
  EXPECT_EQ(hoje.saida.trimmed().split(QLatin1Char('\t')).size(), 6);
  // A text outside the keys' alphabet finds nothing, and says nothing.
  const Execucao acento = Executar(QStringLiteral("buscar"), {s("é")});
  EXPECT_EQ(acento.status, 0) << acento.erros.toStdString();
  EXPECT_EQ(acento.saida.toStdString(), "");
  EXPECT_EQ(acento.erros.toStdString(), "");
  // A dot and a comma in one number are refused as a usage error instead of being interpreted,
  // while 5780,00 with only a comma is accepted above.
  EXPECT_EQ(Executar(QStringLiteral("buscar"), {s("--valor-min"), s("1.234,5")}).status, 2);
}

}  // namespace
