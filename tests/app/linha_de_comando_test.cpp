// The window's program asked from a terminal: --help and --version answer on stdout
// and end with 0, without a window. The platform plugin is one no Qt has, so a
// QApplication created all the same ends the process with an error instead.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <ostream>
#include <string>

namespace {

struct Caso {
  const char* nome;
  QStringList argumentos;
  const char* inicio;  // how stdout starts
  const char* fim;     // and how it ends
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

class LinhaDeComando : public testing::TestWithParam<Caso> {};

TEST_P(LinhaDeComando, AnswersOnStdoutWithoutAWindow) {
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nenhuma"));
  ambiente.remove(QStringLiteral("DISPLAY"));
  ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
  processo.setProcessEnvironment(ambiente);
  processo.start(QStringLiteral(QUELTRA_JANELA), GetParam().argumentos);
  ASSERT_TRUE(processo.waitForFinished(60000));
  const std::string saida = processo.readAllStandardOutput().toStdString();
  const std::string erros = processo.readAllStandardError().toStdString();
  EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit) << erros;
  EXPECT_EQ(processo.exitCode(), 0) << erros;
  EXPECT_EQ(saida.rfind(GetParam().inicio, 0), 0u) << saida;
  const std::string fim = GetParam().fim;
  EXPECT_TRUE(saida.size() >= fim.size() && saida.compare(saida.size() - fim.size(), fim.size(), fim) == 0)
      << saida;
  EXPECT_EQ(erros, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programa, LinhaDeComando,
    testing::Values(Caso{"versao", {QStringLiteral("--version")}, "queltra " QUELTRA_VERSAO "\n", ""},
                    Caso{"ajuda", {QStringLiteral("--help")}, "uso: queltra [--help | --version]",
                         "\nManual: man queltra\n"},
                    Caso{"ajuda_curta_depois_de_outro",
                         {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-h")},
                         "uso: queltra ", "\nManual: man queltra\n"}),
    [](const testing::TestParamInfo<Caso>& parametro) { return std::string(parametro.param.nome); });

}  // namespace
