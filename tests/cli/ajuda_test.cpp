// queltra-cli as a newcomer meets it: help and version on stdout with status 0, usage
// errors on stderr with status 2, and the system's errors in Portuguese.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <ostream>
#include <string>

namespace {

// Starts the queltra-cli program once for each row of a table and checks its exit status, its
// stdout and its stderr. A row is a Caso, the instantiation hands the rows to the Ajuda fixture,
// and the single TEST_P applies a row's two patterns to the two streams. Rows share no state,
// because each run has a process of its own.
struct Caso {
  const char* nome;
  QStringList argumentos;
  int status;
  const char* saida;  // a pattern stdout must match; empty: stdout is empty
  const char* erros;  // a pattern stderr must match; empty: stderr is empty
};

// gtest finds this overload by argument-dependent lookup and prints the row's name in a failure,
// not the bytes of the struct.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class Ajuda : public ::testing::TestWithParam<Caso> {};

// The row's nome becomes part of the test's name, so it must be unique here and hold just ASCII
// letters, digits and underscores. The patterns use [\s\S] where a gap may span lines, since "."
// stops at a line break.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ajuda,
    ::testing::Values(
        Caso{"help_geral", {"--help"}, 0, "^uso: queltra-cli COMANDO[\\s\\S]*ler[\\s\\S]*danfe[\\s\\S]*--version"
             "[\\s\\S]*saída: 0 [\\s\\S]*1 [\\s\\S]*2 uso errado\\nManual: man queltra-cli\\n$", ""},
        Caso{"h_geral", {"-h"}, 0, "^uso: queltra-cli COMANDO", ""},
        Caso{"versao", {"--version"}, 0, "^queltra-cli \\d+\\.\\d+(\\.\\d+)?\\n$", ""},
        Caso{"help_ler", {"ler", "--help"}, 0, "^uso: queltra-cli ler [\\s\\S]*--xml [\\s\\S]*saída:", ""},
        Caso{"h_importar", {"importar", "-h"}, 0, "^uso: queltra-cli importar [\\s\\S]*--subpastas ", ""},
        Caso{"help_buscar", {"buscar", "--help"}, 0, "^uso: queltra-cli buscar [\\s\\S]*--pagina N ", ""},
        Caso{"help_danfe_entre_opcoes", {"danfe", "a.xml", "--help", "--pdf"}, 0,
             "^uso: queltra-cli danfe [\\s\\S]*--logo ARQUIVO [\\s\\S]*-j N ", ""},
        Caso{"help_verificar", {"verificar", "--help"}, 0,
             "^uso: queltra-cli verificar [\\s\\S]*--ac PASTA [\\s\\S]*saída:[\\s\\S]*\\nManual: man queltra-cli\\n$", ""},
        Caso{"sem_comando", {}, 2, "", "^uso: queltra-cli COMANDO[\\s\\S]*--help"},
        Caso{"comando_desconhecido", {"listar"}, 2, "", "^queltra-cli: comando desconhecido: listar\\nuso:"},
        Caso{"ler_sem_arquivo", {"ler"}, 2, "", "^queltra-cli: ler: falta o ARQUIVO\\nuso: queltra-cli ler [\\s\\S]*COMANDO --help"},
        Caso{"arquivo_que_nao_existe", {"ler", "/arquivo/que/nao/existe.xml"}, 1, "",
             "^/arquivo/que/nao/existe\\.xml: arquivo não encontrado\\n$"},
        Caso{"pasta_no_lugar_de_arquivo", {"ler", "/"}, 1, "", "^/: é uma pasta, não um arquivo\\n$"}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

TEST_P(Ajuda, AnswersOnTheRightStreamWithTheRightStatus) {
  const Caso& caso = GetParam();
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), caso.argumentos);
  // Fatal, because the status and the streams mean nothing before the process ends.
  ASSERT_TRUE(processo.waitForFinished(60000));
  const QString saida = QString::fromUtf8(processo.readAllStandardOutput());
  const QString erros = QString::fromUtf8(processo.readAllStandardError());
  EXPECT_EQ(processo.exitCode(), caso.status) << erros.toStdString();
  auto confere = [](const QString& texto, const char* padrao) {
    // As a regular expression an empty pattern would match whatever was printed, so it is handled
    // apart, as a demand for silence.
    if (*padrao == '\0') {
      EXPECT_TRUE(texto.isEmpty()) << texto.toStdString();
    } else {
      EXPECT_TRUE(QRegularExpression(QString::fromUtf8(padrao)).match(texto).hasMatch())
          << padrao << "\n--- got:\n" << texto.toStdString();
    }
  };
  confere(saida, caso.saida);
  confere(erros, caso.erros);
}

}  // namespace
