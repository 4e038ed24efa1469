// queltra-cli danfe --impressora on a real print queue: a CUPS scheduler of the test's
// own, in a temporary folder, reached only through a socket there (CUPS_SERVER), so
// the machine's scheduler and printers are never touched. What the command printed
// is read back from the queue's output file.
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The folders a scheduler and its tools are installed in; /usr/sbin is not on every
// user's PATH.
const QStringList kPastasCups = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                 QStringLiteral("/usr/local/sbin"),
                                 QStringLiteral("/usr/local/bin")};

// The queue prints through cups-filters' "Generic PDF Printer" into a file: device.
// Its output is a PDF (behind a PJL header poppler reads past), with the copies laid
// out page by page by pdftopdf, as a printer without copies of its own gets them.
// The cups-pdf driver's PPD describes a PostScript printer: through a file: device it
// writes PostScript that asks the printer for the copies; its backend makes the PDF
// but writes it where /etc/cups/cups-pdf.conf says, outside the test's folder, and
// only runs as root.
const QString kPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

const char kFila[] = "Fila_Teste";

struct Execucao {
  int status = -1;
  std::string saida;
  std::string erros;
  qint64 milissegundos = 0;
};

// Runs programa to its end (at most limite ms; past it the run is killed and its
// status is -1), with the environment ambiente.
Execucao Rodar(const QString& programa, const QStringList& argumentos,
               const QProcessEnvironment& ambiente, int limite = 60000) {
  QProcess processo;
  processo.setProcessEnvironment(ambiente);
  QElapsedTimer relogio;
  relogio.start();
  processo.start(programa, argumentos);
  const bool terminou = processo.waitForFinished(limite);
  if (!terminou) {
    processo.kill();
    processo.waitForFinished(5000);
  }
  Execucao execucao;
  execucao.status =
      terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
  execucao.saida = processo.readAllStandardOutput().toStdString();
  execucao.erros = processo.readAllStandardError().toStdString();
  execucao.milissegundos = relogio.elapsed();
  return execucao;
}

QString Fixture(const char* nome) {
  return QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/") + QString::fromLatin1(nome);
}

// The access key of a file named after it, as the DANFE prints it: groups of four digits.
QString ChaveImpressa(const QString& arquivo) {
  const QString chave = QFileInfo(arquivo).fileName().left(44);
  QStringList grupos;
  for (qsizetype i = 0; i < chave.size(); i += 4) grupos << chave.mid(i, 4);
  return grupos.join(QLatin1Char(' '));
}

// A scheduler of its own: started by the constructor, stopped with its folder by the
// destructor, also when a check failed. Its process is ended by the kernel too if the
// test dies before that, so none is left running.
class CupsPrivado {
 public:
  CupsPrivado() {
    if (!pasta_.isValid()) {
      falha_ = "no temporary folder";
      return;
    }
    // Run as root, the scheduler runs filters as "lp", which must get through to the
    // spool and the queue's PPD inside the folder.
    QFile::setPermissions(pasta_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther);
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), kPastasCups);
    if (cupsd.isEmpty() || !QFile::exists(kPpd)) {
      falha_ = "cupsd or " + kPpd.toStdString() + " missing: run scripts/deps";
      return;
    }
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"})
      QDir(pasta_.path()).mkpath(QString::fromLatin1(sub));
    // Only the socket: no TCP port, no browsing, nothing asked of anybody.
    Escrever(
        QStringLiteral("conf/cupsd.conf"),
        "Listen " + Caminho("cups.sock") +
            "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nLogLevel info\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
            "</Policy>\n");
    // FileDevice: a queue may write into a file, here the folder's saida.pdf.
    Escrever(QStringLiteral("conf/cups-files.conf"),
             "ServerRoot " + Caminho("conf") + "\nRequestRoot " + Caminho("spool") + "\nTempDir " +
                 Caminho("spool/tmp") + "\nCacheDir " + Caminho("cache") + "\nStateDir " +
                 Caminho("state") + "\nErrorLog " + Caminho("log/error_log") + "\nAccessLog " +
                 Caminho("log/access_log") + "\nPageLog " + Caminho("log/page_log") +
                 "\nPrintcap " + Caminho("printcap") + "\nFileDevice Yes\n");
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setStandardOutputFile(Caminho("log/cupsd.out"));
#ifdef __linux__
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), Caminho("conf/cupsd.conf"),
                         QStringLiteral("-s"), Caminho("conf/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000)) {
      falha_ = "cupsd did not start: " + cupsd_.errorString().toStdString();
      return;
    }
    // The queue is added as soon as the scheduler answers; lpadmin fails until then.
    const QDeadlineTimer prazo(15000);
    Execucao adicionar;
    do {
      adicionar = Cliente(
          QStringLiteral("lpadmin"),
          {QStringLiteral("-p"), QString::fromLatin1(kFila), QStringLiteral("-E"),
           QStringLiteral("-v"), QStringLiteral("file://") + Saida(), QStringLiteral("-P"), kPpd});
      if (adicionar.status == 0) return;
      QThread::msleep(50);
    } while (!prazo.hasExpired() && cupsd_.state() == QProcess::Running);
    falha_ = "the queue could not be added: " + adicionar.erros + Log();
  }

  ~CupsPrivado() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }
  CupsPrivado(const CupsPrivado&) = delete;
  CupsPrivado& operator=(const CupsPrivado&) = delete;

  // Empty when the scheduler runs with its queue; else what went wrong.
  const std::string& Falha() const { return falha_; }
  QString Caminho(const char* relativo) const {
    return pasta_.filePath(QString::fromLatin1(relativo));
  }
  QString Saida() const { return Caminho("saida.pdf"); }

  // The environment a client of this scheduler runs in (messages in English).
  QProcessEnvironment Ambiente() const {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CUPS_SERVER"), Caminho("cups.sock"));
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return ambiente;
  }

  Execucao Cliente(const QString& programa, const QStringList& argumentos) const {
    const QString caminho = QStandardPaths::findExecutable(programa, kPastasCups);
    return Rodar(caminho.isEmpty() ? programa : caminho, argumentos, Ambiente(), 20000);
  }

  // The jobs the scheduler has, one line each; completos: those it finished. nullopt
  // when the scheduler could not be asked: "no job" must come from it.
  std::optional<QStringList> Trabalhos(bool completos) const {
    const Execucao lpstat =
        Cliente(QStringLiteral("lpstat"),
                {QStringLiteral("-W"),
                 completos ? QStringLiteral("completed") : QStringLiteral("not-completed"),
                 QStringLiteral("-o")});
    if (lpstat.status != 0) return std::nullopt;
    return QString::fromStdString(lpstat.saida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // Waits (at most limite ms) until no job is left to do; the finished ones, or
  // nullopt when some were still being printed at the limit or the scheduler could
  // not be asked.
  std::optional<QStringList> EsperarTrabalhos(int limite = 30000) const {
    const QDeadlineTimer prazo(limite);
    do {
      const std::optional<QStringList> pendentes = Trabalhos(false);
      if (!pendentes) return std::nullopt;
      if (pendentes->isEmpty()) return Trabalhos(true);
      QThread::msleep(100);
    } while (!prazo.hasExpired());
    return std::nullopt;
  }

  // The scheduler's own log, to tell why a job did not come out.
  std::string Log() const {
    QFile log(Caminho("log/error_log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return "\n--- cupsd error_log:\n" + log.readAll().toStdString();
  }

 private:
  void Escrever(const QString& relativo, const QString& texto) {
    QFile arquivo(pasta_.filePath(relativo));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto.toUtf8()) < 0)
      falha_ = "cannot write " + relativo.toStdString();
  }

  QTemporaryDir pasta_;
  QProcess cupsd_;
  std::string falha_;
};

// Runs queltra-cli danfe against the scheduler of ambiente.
Execucao Danfe(const QStringList& argumentos, const QProcessEnvironment& ambiente) {
  return Rodar(QStringLiteral(QUELTRA_CLI), QStringList{QStringLiteral("danfe")} + argumentos,
               ambiente);
}

int Paginas(const QString& pdf) {
  const Execucao pdfinfo =
      Rodar(QStringLiteral("pdfinfo"), {pdf}, QProcessEnvironment::systemEnvironment());
  const QString saida = QString::fromStdString(pdfinfo.saida);
  for (const QString& linha : saida.split(QLatin1Char('\n')))
    if (linha.startsWith(QStringLiteral("Pages:"))) return linha.mid(6).trimmed().toInt();
  return -1;
}

// The text of each page, in order.
QStringList TextoDasPaginas(const QString& pdf) {
  const Execucao pdftotext =
      Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")},
            QProcessEnvironment::systemEnvironment());
  QStringList paginas = QString::fromStdString(pdftotext.saida).split(QLatin1Char('\f'));
  if (!paginas.isEmpty() && paginas.back().trimmed().isEmpty()) paginas.removeLast();
  return paginas;
}

// The "k/n" of the "FL. k/n" each page prints, in order, between spaces ("?" for a
// page without one).
std::string Folhas(const QStringList& paginas) {
  static const QRegularExpression folha(QStringLiteral("FL\\. (\\d+/\\d+)"));
  QStringList folhas;
  for (const QString& pagina : paginas) {
    const QRegularExpressionMatch achada = folha.match(pagina);
    folhas << (achada.hasMatch() ? achada.captured(1) : QStringLiteral("?"));
  }
  return folhas.join(QLatin1Char(' ')).toStdString();
}

const char kDuasFolhas[] = "35180834128745000152550010000476861118934859-nfe.xml";
const char kUmaFolha[] = "35180834128745000152550010000474281920007498-nfe.xml";

class DanfeImpressora : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(cups_.Falha(), ""); }
  CupsPrivado cups_;
};

// Two copies of a two-page invoice, with its PDF written by the same command: the job
// holds the invoice's pages twice, collated, and its key on each copy.
TEST_F(DanfeImpressora, PrintsTheCopiesAskedForAndWritesThePdfToo) {
  const QString nota = Fixture(kDuasFolhas);
  const QString pasta = cups_.Caminho("pdf");
  // The queue named in another case, as a user may type it.
  const Execucao execucao =
      Danfe({nota, QStringLiteral("--impressora"), QString::fromLatin1(kFila).toLower(),
             QStringLiteral("--copias"), QStringLiteral("2"), QStringLiteral("--pdf"), pasta},
            cups_.Ambiente());
  ASSERT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_EQ(execucao.erros, "");

  const std::optional<QStringList> trabalhos = cups_.EsperarTrabalhos();
  ASSERT_TRUE(trabalhos) << "the job was still printing" << cups_.Log();
  ASSERT_EQ(trabalhos->size(), 1) << trabalhos->join(QLatin1Char('\n')).toStdString()
                                  << cups_.Log();

  const QString pdf =
      pasta + QLatin1Char('/') + QFileInfo(nota).fileName().left(44) + QStringLiteral("-nfe.pdf");
  ASSERT_EQ(Paginas(pdf), 2);
  EXPECT_EQ(Paginas(cups_.Saida()), 4) << cups_.Log();
  const QStringList paginas = TextoDasPaginas(cups_.Saida());
  EXPECT_EQ(Folhas(paginas), "1/2 2/2 1/2 2/2");
  const QString chave = ChaveImpressa(nota);
  ASSERT_EQ(paginas.size(), 4);
  EXPECT_TRUE(paginas[0].contains(chave)) << chave.toStdString() << "\n"
                                          << paginas[0].toStdString();
  EXPECT_TRUE(paginas[2].contains(chave)) << chave.toStdString() << "\n"
                                          << paginas[2].toStdString();
}

// Several invoices are one job, as the window prints them: each numbered from its own
// first page.
TEST_F(DanfeImpressora, PrintsEveryInvoiceAsOneJobEachNumberedFromItsFirstPage) {
  const QString duas = Fixture(kDuasFolhas);
  const QString uma = Fixture(kUmaFolha);
  const Execucao execucao = Danfe(
      {duas, uma, QStringLiteral("--impressora"), QString::fromLatin1(kFila)}, cups_.Ambiente());
  ASSERT_EQ(execucao.status, 0) << execucao.erros;

  const std::optional<QStringList> trabalhos = cups_.EsperarTrabalhos();
  ASSERT_TRUE(trabalhos) << cups_.Log();
  EXPECT_EQ(trabalhos->size(), 1) << trabalhos->join(QLatin1Char('\n')).toStdString();
  const QStringList paginas = TextoDasPaginas(cups_.Saida());
  EXPECT_EQ(Folhas(paginas), "1/2 2/2 1/1");
  ASSERT_EQ(paginas.size(), 3);
  EXPECT_TRUE(paginas[0].contains(ChaveImpressa(duas)));
  EXPECT_TRUE(paginas[2].contains(ChaveImpressa(uma)));
}

// A file that fails is named and left out; the others are still printed, in one job.
TEST_F(DanfeImpressora, ABadFileIsNamedAndTheOthersArePrinted) {
  const QString inexistente = cups_.Caminho("nao_existe.xml");
  const QString uma = Fixture(kUmaFolha);
  const Execucao execucao =
      Danfe({inexistente, uma, QStringLiteral("--impressora"), QString::fromLatin1(kFila)},
            cups_.Ambiente());
  EXPECT_EQ(execucao.status, 1);
  EXPECT_EQ(execucao.erros, inexistente.toStdString() + ": arquivo não encontrado\n");
  const std::optional<QStringList> trabalhos = cups_.EsperarTrabalhos();
  ASSERT_TRUE(trabalhos) << cups_.Log();
  EXPECT_EQ(trabalhos->size(), 1);
  EXPECT_EQ(Paginas(cups_.Saida()), 1);
}

// What the print had to leave out is said once, named by the file and the key, whether
// the PDF was written by the same command (and said it first) or not; the job is sent.
TEST_F(DanfeImpressora, AWarningIsSaidOnceWithTheFileAndTheKey) {
  const QString logo = cups_.Caminho("logo.png");
  QFile arquivo(logo);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("<html>nada aqui</html>");
  arquivo.close();
  const QString nota = Fixture(kUmaFolha);
  const std::string esperado =
      nota.toStdString() + ": aviso: " + QFileInfo(nota).fileName().left(44).toStdString() +
      ": Logotipo não impresso: " + logo.toStdString() + " não é uma imagem\n";
  for (const bool comPdf : {false, true}) {
    SCOPED_TRACE(comPdf ? "with --pdf" : "without --pdf");
    QStringList argumentos = {nota, QStringLiteral("--logo"), logo, QStringLiteral("--impressora"),
                              QString::fromLatin1(kFila)};
    if (comPdf) argumentos << QStringLiteral("--pdf") << cups_.Caminho("pdf");
    const Execucao execucao = Danfe(argumentos, cups_.Ambiente());
    EXPECT_EQ(execucao.status, 0) << execucao.erros;
    EXPECT_EQ(execucao.erros, esperado);
  }
  const std::optional<QStringList> trabalhos = cups_.EsperarTrabalhos();
  ASSERT_TRUE(trabalhos) << cups_.Log();
  EXPECT_EQ(trabalhos->size(), 2);
}

// What a user is told when the job cannot go out, and that it is told at once, with
// no job left behind on the queue.
struct Recusa {
  const char* nome;
  const char* preparar;  // a CUPS command run first on the test's scheduler, or ""
  const char* impressora;
  bool semServico;  // CUPS_SERVER names a socket nobody listens on
  int status;
  const char* mensagem;  // the whole of stderr; %S is the socket, %F the queue
};
void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

class DanfeImpressoraRecusa : public DanfeImpressora,
                              public ::testing::WithParamInterface<Recusa> {};

TEST_P(DanfeImpressoraRecusa, SaysWhatToDoAtOnceAndSendsNothing) {
  const Recusa& caso = GetParam();
  QProcessEnvironment ambiente = cups_.Ambiente();
  const QString soquete = cups_.Caminho("ninguem.sock");
  if (caso.semServico) ambiente.insert(QStringLiteral("CUPS_SERVER"), soquete);
  if (*caso.preparar != '\0') {
    const Execucao preparar =
        cups_.Cliente(QString::fromLatin1(caso.preparar), {QString::fromLatin1(kFila)});
    ASSERT_EQ(preparar.status, 0) << preparar.erros;
  }
  const QString pasta = cups_.Caminho("pdf");
  const Execucao execucao =
      Danfe({Fixture(kUmaFolha), QStringLiteral("--impressora"),
             QString::fromLatin1(caso.impressora), QStringLiteral("--pdf"), pasta},
            ambiente);

  EXPECT_EQ(execucao.status, caso.status);
  QString esperada = QString::fromUtf8(caso.mensagem);
  esperada.replace(QStringLiteral("%S"), soquete)
      .replace(QStringLiteral("%F"), QString::fromLatin1(kFila));
  EXPECT_EQ(execucao.erros, esperada.toStdString());
  // Well under the time a print takes to give up on a server: nothing was waited for.
  EXPECT_LT(execucao.milissegundos, 15000);
  EXPECT_FALSE(QFileInfo::exists(pasta))
      << "the PDFs were written for a job that could not be printed";
  EXPECT_EQ(cups_.Trabalhos(false), QStringList());
  EXPECT_EQ(cups_.Trabalhos(true), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DanfeImpressoraRecusa,
    ::testing::Values(
        Recusa{"fila_desconhecida", "", "Fila_Que_Nao_Ha", false, 2,
               "queltra-cli: danfe: impressora desconhecida: Fila_Que_Nao_Ha; as instaladas são: "
               "%F\n"},
        Recusa{"fila_parada", "cupsdisable", kFila, false, 1,
               "queltra-cli: danfe: a fila de impressão %F está parada: retome-a com `cupsenable "
               "%F` e "
               "imprima de novo\n"},
        Recusa{
            "sem_servico", "", kFila, true, 1,
            "queltra-cli: danfe: nenhuma impressora encontrada: o serviço de impressão (CUPS) não "
            "responde ou não tem nenhuma fila; `lpstat -r` diz se ele responde e `lpstat -p` lista "
            "as "
            "filas (servidor pedido em CUPS_SERVER: %S)\n"}),
    [](const ::testing::TestParamInfo<Recusa>& caso) { return std::string(caso.param.nome); });

// The print options a command line gets wrong: status 2, the reason, nothing done.
struct UsoErrado {
  const char* nome;
  QStringList argumentos;
  const char* motivo;
};
void PrintTo(const UsoErrado& u, std::ostream* os) { *os << u.nome; }

class DanfeImpressoraUso : public ::testing::TestWithParam<UsoErrado> {};

TEST_P(DanfeImpressoraUso, ExitsWithTwoAndSaysWhy) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  QStringList argumentos = GetParam().argumentos;
  argumentos.replaceInStrings(QStringLiteral("@PASTA"), pasta.filePath(QStringLiteral("pdf")));
  argumentos.prepend(Fixture(kUmaFolha));
  // No print service is reached: the options are refused before one is asked.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("CUPS_SERVER"), pasta.filePath(QStringLiteral("ninguem.sock")));
  const Execucao execucao = Danfe(argumentos, ambiente);
  EXPECT_EQ(execucao.status, 2) << execucao.erros;
  EXPECT_EQ(
      execucao.erros.rfind(
          std::string("queltra-cli: danfe: ") + GetParam().motivo + "\nuso: queltra-cli danfe", 0),
      0u)
      << execucao.erros;
  EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("pdf"))).exists());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DanfeImpressoraUso,
    ::testing::Values(
        UsoErrado{"nem_pdf_nem_impressora", {}, "falta --pdf PASTA ou --impressora NOME"},
        UsoErrado{"impressora_sem_valor",
                  {"--pdf", "@PASTA", "--impressora"},
                  "falta o valor de --impressora"},
        UsoErrado{"copias_zero",
                  {"--impressora", "F", "--copias", "0"},
                  "valor inválido para --copias: 0 (um número inteiro de 1 a 999)"},
        UsoErrado{"copias_mil",
                  {"--impressora", "F", "--copias", "1000"},
                  "valor inválido para --copias: 1000 (um número inteiro de 1 a 999)"},
        UsoErrado{"copias_nao_numero",
                  {"--impressora", "F", "--copias", "2x"},
                  "valor inválido para --copias: 2x (um número inteiro de 1 a 999)"},
        UsoErrado{"copias_sem_impressora",
                  {"--pdf", "@PASTA", "--copias", "2"},
                  "--copias só vale com --impressora"},
        UsoErrado{"j_com_impressora",
                  {"--pdf", "@PASTA", "--impressora", "F", "-j", "2"},
                  "-j não vale com --impressora (a impressão é um trabalho só)"}),
    [](const ::testing::TestParamInfo<UsoErrado>& caso) { return std::string(caso.param.nome); });

}  // namespace
