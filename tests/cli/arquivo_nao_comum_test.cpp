// queltra-cli given something that is not a regular file under an invoice's name: a
// FIFO with no writer would block a reader forever, so each command that reads files
// must name it and go on. Each run has a time limit, so a command that blocks fails
// here instead of hanging the suite.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace {

constexpr int kLimiteMs = 20000;
constexpr const char* kChave = "35180834128745000152550010000476781421693968";

struct Execucao {
  int status = -1;  // also when it did not end in time
  std::string erros;
};

Execucao Executar(const QStringList& argumentos) {
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
  // A process still running is killed when `processo` goes.
  if (!processo.waitForFinished(kLimiteMs)) return {-1, "queltra-cli did not finish in time"};
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardError().toStdString()};
}

#if !defined(_WIN32)
TEST(ArquivoNaoComum, AFifoIsNamedAndTheOtherFilesAreStillRead) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString fifo = pasta.filePath(QString::fromLatin1(kChave) + "-nfe.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString boa =
      QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/") + QString::fromLatin1(kChave) + "-nfe.xml";
  const QString pdfs = pasta.filePath("pdf");
  ASSERT_TRUE(QDir().mkpath(pdfs));

  struct Caso {
    const char* nome;
    QStringList argumentos;
  };
  const Caso casos[] = {
      {"ler", {"ler", fifo, boa}},
      {"danfe", {"danfe", fifo, boa, "--pdf", pdfs, "-j", "1"}},
      {"verificar", {"verificar", fifo, boa}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Execucao execucao = Executar(caso.argumentos);
    EXPECT_EQ(execucao.status, 1) << execucao.erros;
    EXPECT_NE(execucao.erros.find(fifo.toStdString() + ": não é um arquivo comum (é um FIFO)"),
              std::string::npos)
        << execucao.erros;
    // The good file after it was read: it is not named.
    EXPECT_EQ(execucao.erros.find(boa.toStdString()), std::string::npos) << execucao.erros;
  }
  EXPECT_TRUE(QFile::exists(pdfs + "/" + kChave + "-nfe.pdf"));
}
#endif

}  // namespace
