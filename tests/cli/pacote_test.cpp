// The Debian package a user installs: both programs in /usr/bin, a menu entry and an
// icon, their manual pages, the copyright and changelog Debian asks of every package,
// the run-time packages it needs named and those it wants recommended, the programs
// working from it, and nothing lintian finds fault with.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <set>
#include <string>

namespace {

// The result of one external program. A status of -1 stands for a program that did not end
// normally, so a comparison with 0 fails for it.
struct Saida {
  int status = -1;
  std::string texto;
  std::string erros;
};

// Runs a program to its end and returns both streams separately. An empty pasta keeps the test's
// own working directory.
Saida Rodar(const QString& programa, const QStringList& argumentos, const QString& pasta = {},
            const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
  QProcess processo;
  if (!pasta.isEmpty()) processo.setWorkingDirectory(pasta);
  processo.setProcessEnvironment(ambiente);
  processo.start(programa, argumentos);
  // Five minutes, since building the package goes through here too. The wait also fails when the
  // program cannot be started, so a missing tool is reported by name.
  EXPECT_TRUE(processo.waitForFinished(300000)) << programa.toStdString();
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

// dpkg-deb ends a field's value with a line break, which has to go before the value can be put
// inside a longer text.
std::string Aparado(std::string texto) {
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  return texto;
}

// The steps build on each other: cpack makes the package, its listing and fields are examined,
// then it is unpacked and its programs and manual pages are used from there. ASSERT guards the
// steps without which the later ones would mean nothing.
TEST(Pacote, InstallsBothProgramsWithMenuEntryAndRunsFromItsRoot) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Run in the build folder, where cpack looks for its configuration; -B sends the result to the
  // temporary folder, so the build folder does not collect packages.
  const Saida cpack = Rodar(QStringLiteral(QUELTRA_CPACK), {QStringLiteral("-B"), pasta.path()},
                            QStringLiteral(QUELTRA_PASTA_BUILD));
  ASSERT_EQ(cpack.status, 0) << cpack.texto << cpack.erros;
  const QStringList debs = QDir(pasta.path()).entryList({QStringLiteral("queltra_*_amd64.deb")}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << cpack.texto;
  const QString deb = pasta.filePath(debs.front());

  const Saida conteudo = Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
  // The line break closes each path in the listing. Without it, ./usr/bin/queltra would also be
  // found in the line of ./usr/bin/queltra-cli, and a missing program would go unnoticed.
  for (const char* arquivo : {"./usr/bin/queltra\n", "./usr/bin/queltra-cli\n",
                              "./usr/share/applications/queltra.desktop\n",
                              "./usr/share/icons/hicolor/scalable/apps/queltra.svg\n",
                              "./usr/share/man/man1/queltra.1.gz\n", "./usr/share/man/man1/queltra-cli.1.gz\n",
                              "./usr/share/doc/queltra/copyright\n", "./usr/share/doc/queltra/changelog.gz\n"})
    EXPECT_NE(conteudo.texto.find(arquivo), std::string::npos) << arquivo << conteudo.texto;
  const auto campo = [&deb](const char* nome) {
    return Rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(nome)}).texto;
  };
  const std::string dependencias = campo("Depends");
  // Searched as parts of the text, so a version condition or a suffix after a package name does
  // not matter.
  for (const char* pacote : {"libqt6sql6-mysql", "fonts-liberation", "libqt6widgets6", "libzint2"})
    EXPECT_NE(dependencias.find(pacote), std::string::npos) << pacote << dependencias;
  // The database server may be on another machine: recommended, never required.
  EXPECT_EQ(dependencias.find("mariadb-server"), std::string::npos) << dependencias;
  const std::string recomendados = campo("Recommends");
  for (const char* pacote : {"mariadb-server", "qt6-translations-l10n"})
    EXPECT_NE(recomendados.find(pacote), std::string::npos) << pacote << recomendados;
  // A summary line, then the long description on the lines after it.
  const std::string descricao = campo("Description");
  EXPECT_GT(descricao.find('\n'), 0u);
  EXPECT_GT(descricao.size(), descricao.find('\n') + 200) << descricao;

  const QString raiz = pasta.filePath(QStringLiteral("raiz"));
  // Unpacks the files without installing them: no root rights are needed, no package scripts run
  // and the machine's package database stays as it was.
  ASSERT_EQ(Rodar(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, raiz}).status, 0);
  const QString cli = raiz + QStringLiteral("/usr/bin/queltra-cli");
  const Saida versao = Rodar(cli, {QStringLiteral("--version")});
  EXPECT_EQ(versao.status, 0);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(versao.texto.rfind("queltra-cli ", 0), 0u) << versao.texto;
  const Saida ler = Rodar(cli, {QStringLiteral("ler"),
                                QStringLiteral(QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000474281920007498-nfe.xml")});
  EXPECT_EQ(ler.status, 0) << ler.erros;
  EXPECT_NE(ler.texto.find("35180834128745000152550010000474281920007498"), std::string::npos);

  const QString doc = raiz + QStringLiteral("/usr/share/doc/queltra/");
  const Saida copyright = Rodar(QStringLiteral("cat"), {doc + QStringLiteral("copyright")});
  EXPECT_EQ(copyright.texto.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
      << copyright.texto;
  // The changelog's latest entry is the version being packaged.
  const Saida changelog = Rodar(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + QStringLiteral("changelog.gz")});
  // A Debian changelog entry opens with the package name and the version in parentheses. The
  // version comes from the package itself, so raising it without adding a changelog entry fails
  // here.
  EXPECT_EQ(changelog.texto.rfind("queltra (" + Aparado(campo("Version")) + ") ", 0), 0u) << changelog.texto;

  // The manual of queltra-cli names every command and every option its helps name, and
  // man formats both pages without a warning.
  QProcessEnvironment ambienteMan = QProcessEnvironment::systemEnvironment();
  // A wide page and a fixed UTF-8 locale keep the result from depending on the terminal and
  // language of the machine running the test.
  ambienteMan.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
  ambienteMan.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  const QString manuais = raiz + QStringLiteral("/usr/share/man/man1/");
  for (const QString& pagina : {QStringLiteral("queltra.1.gz"), QStringLiteral("queltra-cli.1.gz")}) {
    const Saida avisos = Rodar(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-E"),
                                                       QStringLiteral("UTF-8"), QStringLiteral("-l"),
                                                       QStringLiteral("-Tutf8"), QStringLiteral("-Z"),
                                                       manuais + pagina},
                               {}, ambienteMan);
    EXPECT_EQ(avisos.status, 0) << pagina.toStdString();
    // man can end with status 0 and still have printed warnings, so its error stream must be empty
    // as well.
    EXPECT_EQ(avisos.erros, "") << pagina.toStdString();
  }
  // Formatted as ASCII so that the hyphens of options come out as plain ones; the search for names
  // such as --help depends on that.
  const Saida manual =
      Rodar(QStringLiteral("man"), {QStringLiteral("-E"), QStringLiteral("ascii"), QStringLiteral("-l"),
                                    manuais + QStringLiteral("queltra-cli.1.gz")},
            {}, ambienteMan);
  ASSERT_EQ(manual.status, 0) << manual.erros;
  // An option counts only at the start of the text or after a space, a parenthesis, a bracket or a
  // bar. From [--pasta it takes --pasta, while the hyphen in queltra-cli follows a letter and is
  // passed over.
  const QRegularExpression opcao(QStringLiteral("(?:^|[\\s(\\[|])(--?[a-z][a-z-]*)"));
  // The empty name stands for the general help, called with --help alone.
  for (const char* comando : {"", "ler", "importar", "buscar", "danfe", "verificar", "exportar"}) {
    QStringList argumentos;
    if (*comando != '\0') argumentos << QString::fromLatin1(comando);
    argumentos << QStringLiteral("--help");
    const Saida ajuda = Rodar(cli, argumentos);
    ASSERT_EQ(ajuda.status, 0) << comando;
    std::set<std::string> nomes;
    if (*comando != '\0') nomes.insert(comando);
    for (const QRegularExpressionMatch& achado : opcao.globalMatch(QString::fromStdString(ajuda.texto)))
      nomes.insert(achado.captured(1).toStdString());
    // Guards the loop below: if the expression stopped matching the help's layout, there would be
    // nothing to look for and the check would pass without testing anything.
    EXPECT_GT(nomes.size(), 2u) << ajuda.texto;
    for (const std::string& nome : nomes)
      EXPECT_NE(manual.texto.find(" " + nome), std::string::npos) << "man queltra-cli omite " << nome;
  }

  // lintian, where installed, finds neither error nor warning.
  if (const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian")); !lintian.isEmpty()) {
    // The option makes warnings count in the exit status as errors do. The output must be empty
    // too, so anything else lintian prints also fails the test.
    const Saida exame = Rodar(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb});
    EXPECT_EQ(exame.status, 0) << exame.texto << exame.erros;
    EXPECT_EQ(exame.texto, "");
  }
}

}  // namespace
