// The Debian package a user installs: both programs in /usr/bin, a menu entry and an
// icon, the run-time packages it needs named, and the programs working from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

namespace {

// The status is the exit code of a program that ended normally and -1 for one that crashed, so
// comparing it with 0 catches both.
struct Saida {
  int status = -1;
  std::string texto;
  std::string erros;
};

// Waits up to five minutes for the program to end; a timeout is recorded as a failure but does not
// stop the test. QProcess buffers both output channels meanwhile, so reading them afterwards loses
// nothing.
Saida Rodar(const QString& programa, const QStringList& argumentos, const QString& pasta = {}) {
  QProcess processo;
  if (!pasta.isEmpty()) processo.setWorkingDirectory(pasta);
  processo.start(programa, argumentos);
  EXPECT_TRUE(processo.waitForFinished(300000)) << programa.toStdString();
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

TEST(Pacote, InstallsBothProgramsWithMenuEntryAndRunsFromItsRoot) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // cpack looks for its configuration in the working directory, hence the build folder; -B sends
  // the package to the temporary folder, which is deleted with the test.
  const Saida cpack = Rodar(QStringLiteral(QUELTRA_CPACK), {QStringLiteral("-B"), pasta.path()},
                            QStringLiteral(QUELTRA_PASTA_BUILD));
  ASSERT_EQ(cpack.status, 0) << cpack.texto << cpack.erros;
  const QStringList debs = QDir(pasta.path()).entryList({QStringLiteral("queltra_*_amd64.deb")}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << cpack.texto;
  const QString deb = pasta.filePath(debs.front());

  // The listing ends each line with the path, so the newline in each pattern keeps queltra-cli
  // from passing for queltra.
  const Saida conteudo = Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
  for (const char* arquivo : {"./usr/bin/queltra\n", "./usr/bin/queltra-cli\n",
                              "./usr/share/applications/queltra.desktop\n",
                              "./usr/share/icons/hicolor/scalable/apps/queltra.svg\n"})
    EXPECT_NE(conteudo.texto.find(arquivo), std::string::npos) << arquivo << conteudo.texto;
  const Saida dependencias = Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
  for (const char* pacote : {"libqt6sql6-mysql", "fonts-liberation", "libqt6widgets6", "libzint2"})
    EXPECT_NE(dependencias.texto.find(pacote), std::string::npos) << pacote << dependencias.texto;
  // The database server is the user's choice, never pulled in by the package.
  EXPECT_EQ(dependencias.texto.find("mariadb-server"), std::string::npos) << dependencias.texto;

  const QString raiz = pasta.filePath(QStringLiteral("raiz"));
  // Extracting with -x needs no root rights and installs nothing, so the programs below run
  // against the libraries already on this machine.
  ASSERT_EQ(Rodar(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, raiz}).status, 0);
  const QString cli = raiz + QStringLiteral("/usr/bin/queltra-cli");
  const Saida versao = Rodar(cli, {QStringLiteral("--version")});
  EXPECT_EQ(versao.status, 0);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the program's name.
  EXPECT_EQ(versao.texto.rfind("queltra-cli ", 0), 0u) << versao.texto;
  const Saida ler = Rodar(cli, {QStringLiteral("ler"),
                                QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000474281920007498-nfe.xml")});
  EXPECT_EQ(ler.status, 0) << ler.erros;
  EXPECT_NE(ler.texto.find("35180834128745000152550010000474281920007498"), std::string::npos);
}

}  // namespace
