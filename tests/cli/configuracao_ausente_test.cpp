// Without sys.txt every command that reads the archive says which file it looked for
// and every path it tried, in order, on stderr, a folder's control characters escaped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

namespace {

TEST(ConfiguracaoAusente, NamesTheFileAndEveryPathTriedInOrder) {
  QTemporaryDir raiz;
  ASSERT_TRUE(raiz.isValid());
  // A fallback folder whose name holds a line break: it must not forge a line.
  const QString reserva = raiz.filePath(QStringLiteral("b\nkp"));
  ASSERT_TRUE(QDir().mkpath(reserva));
  const QString pastaDoPrograma = QFileInfo(QStringLiteral(QUELTRA_CLI)).absolutePath();
  const QString esperado =
      QStringLiteral(
          "Não existe o arquivo de configuração do sistema\n"
          "sys.txt não foi encontrado em nenhum destes lugares (procurados nesta ordem):\n"
          "  %1/sys.txt\n"
          "  %2/b\\nkp/sys.txt\n"
          "Crie sys.txt em um deles com o nome ou o endereço do servidor MariaDB na primeira "
          "linha.\n")
          .arg(pastaDoPrograma, raiz.path());

  struct Caso {
    QStringList argumentos;
    QString prefixo;  // what the command writes before the error's text
  };
  const QString saida = raiz.filePath(QStringLiteral("saida"));
  const Caso casos[] = {
      {{QStringLiteral("buscar"), QStringLiteral("4221")}, {}},
      {{QStringLiteral("importar"), raiz.path()}, {}},
      {{QStringLiteral("verificar"), QStringLiteral("--busca"), QStringLiteral("1")}, {}},
      {{QStringLiteral("danfe"), QStringLiteral("--busca"), QStringLiteral("1"),
        QStringLiteral("--pdf"), saida},
       {}},
      {{QStringLiteral("exportar"), QStringLiteral("--todas"), QStringLiteral("--pasta"), saida},
       QStringLiteral("queltra-cli: exportar: ")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.argumentos.join(QLatin1Char(' ')).toStdString());
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QUELTRA_BKP"), reserva);
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QUELTRA_CLI), caso.argumentos);
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(processo.readAllStandardError()), caso.prefixo + esperado);
  }
}

}  // namespace
