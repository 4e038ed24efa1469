// Every command of queltra-cli reads its arguments the same way: an unknown option, a
// missing value, a value that does not parse and an argument too many are each named
// on stderr with status 2, before anything is read or written; "--" ends the options.
// And a file name holding a line break or a tab is printed escaped, so it cannot
// forge a line of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>
#include <string>

namespace {

// Gives queltra-cli command lines that are wrong, or nearly so, and checks the status and the
// exact complaint. Executar runs the program in a controlled environment and returns an Execucao;
// the table of Caso rows drives the Argumentos test through it, and NomesDeArquivo calls it
// directly with files it has made. Each run has a fresh configuration folder, so neither the
// user's settings nor an earlier run can change a result.
struct Execucao {
  int status = -1;
  QString saida, erros;
};

// Runs queltra-cli with a configuration folder that holds nothing: an argument read
// wrongly as valid goes on to look for the server's settings, and fails with status 1.
Execucao Executar(const QStringList& argumentos, const QString& pastaDeTrabalho = {}) {
  // Declared before processo, so it is destroyed after it: the folder is still there for as long
  // as the process can run.
  QTemporaryDir configuracao;
  QProcess processo;
  // A copy of the environment is changed, so the variable reaches the child and the test program's
  // own environment stays as it was.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("QUELTRA_BKP"), configuracao.path() + QLatin1Char('/'));
  processo.setProcessEnvironment(ambiente);
  // Left out, the child inherits the test program's working folder, which does for callers that
  // pass absolute paths.
  if (!pastaDeTrabalho.isEmpty()) processo.setWorkingDirectory(pastaDeTrabalho);
  processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
  // A fatal ASSERT cannot be used in a function that returns a value, so a timeout is recorded as
  // a failure and the function still returns.
  EXPECT_TRUE(processo.waitForFinished(60000));
  // An exit code has no meaning after a crash, so a crash is reported as -1, a status that no row
  // expects.
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          QString::fromUtf8(processo.readAllStandardOutput()),
          QString::fromUtf8(processo.readAllStandardError())};
}

// One command line and its expected outcome. There is no field for stdout because the test demands
// that it be empty in every row, those with status 1 included.
struct Caso {
  const char* nome;
  QStringList argumentos;
  int status;
  const char* erros;  // a pattern stderr must match from its start
};

// Lets gtest name the row in a failure message instead of dumping its bytes.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class Argumentos : public ::testing::TestWithParam<Caso> {};

// Each row is checked four ways: status, silent stdout, the start of stderr, and a working folder
// that is still empty afterwards.
TEST_P(Argumentos, AreNamedWithWhatIsWrongAndTheRightStatus) {
  const Caso& caso = GetParam();
  // Serves as the working folder and, at the end, as the evidence: a row such as "--pasta p" that
  // was wrongly accepted would create its output here, where the last check finds it.
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // Relative paths ("p", "p.zip") land in a folder of the test's own.
  const Execucao execucao = Executar(caso.argumentos, pasta.path());
  EXPECT_EQ(execucao.status, caso.status) << execucao.erros.toStdString();
  EXPECT_EQ(execucao.saida, QString());
  // The "^" is added here, so the rows do not carry it. Text after the match is ignored unless a
  // row closes its pattern with "\\n$", as ler_arquivo_com_traco does to show that no usage text
  // follows.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(caso.erros))
                  .match(execucao.erros)
                  .hasMatch())
      << caso.erros << "\n--- got:\n"
      << execucao.erros.toStdString();
  // Refused before any work: nothing is written.
  EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// "uso: queltra-cli COMANDO" after the message, as every usage error ends.
#define USO(comando) "\\nuso: queltra-cli " comando " "

// The messages are regular expressions inside C++ literals, so a literal parenthesis or dot takes
// two backslashes. An expected backslash takes four: "--a\\\\nerro" reaches the regex engine as
// --a\\nerro and matches a printed backslash followed by n, not a line break. USO joins adjacent
// literals, so its argument must itself be a literal: USO("ler") adds "\\nuso: queltra-cli ler ".
// Status 2 marks a usage error. The three rows with status 1 have arguments that parse well and
// fail later, on missing settings, a missing file or a missing logo.
INSTANTIATE_TEST_SUITE_P(
    Casos, Argumentos,
    ::testing::Values(
        // buscar
        Caso{"buscar_opcao_desconhecida",
             {"buscar", "--foo"},
             2,
             "queltra-cli: buscar: opção desconhecida: --foo" USO("buscar")},
        Caso{"buscar_opcao_desconhecida_apos_texto",
             {"buscar", "1", "--pagina", "5", "-x"},
             2,
             "queltra-cli: buscar: opção desconhecida: -x" USO("buscar")},
        Caso{"buscar_mes_que_nao_ha",
             {"buscar", "--de", "2024-13-40"},
             2,
             "queltra-cli: buscar: valor inválido para --de: 2024-13-40 \\(não há mês 13\\)" USO(
                 "buscar")},
        Caso{"buscar_dia_que_o_mes_nao_tem",
             {"buscar", "--ate", "2018-02-30"},
             2,
             "queltra-cli: buscar: valor inválido para --ate: 2018-02-30 \\(fevereiro de 2018 tem "
             "28 dias\\)" USO("buscar")},
        Caso{"buscar_data_mal_escrita",
             {"buscar", "--de", "16/08/2018"},
             2,
             "queltra-cli: buscar: valor inválido para --de: 16/08/2018 \\(a data se escreve "
             "AAAA-MM-DD\\)"},
        Caso{"buscar_data_com_igual",
             {"buscar", "--de=2018-2-1"},
             2,
             "queltra-cli: buscar: valor inválido para --de: 2018-2-1 \\(a data se escreve "
             "AAAA-MM-DD\\)"},
        Caso{"buscar_valor_com_milhar",
             {"buscar", "--valor-min", "1.234,56"},
             2,
             "queltra-cli: buscar: valor inválido para --valor-min: 1\\.234,56 \\(um valor como "
             "1234,56 ou "
             "1234\\.56, sem separador de milhar e com até duas casas decimais\\)" USO("buscar")},
        Caso{"buscar_pagina_zero",
             {"buscar", "1", "--pagina", "0"},
             2,
             "queltra-cli: buscar: valor inválido para --pagina: 0 \\(um número inteiro a partir "
             "de 1\\)"},
        Caso{"buscar_pagina_nao_numero",
             {"buscar", "1", "--pagina", "5x"},
             2,
             "queltra-cli: buscar: valor inválido para --pagina: 5x \\(um número inteiro a partir "
             "de 1\\)"},
        Caso{"buscar_de_sem_valor",
             {"buscar", "--de"},
             2,
             "queltra-cli: buscar: falta o valor de --de" USO("buscar")},
        Caso{"buscar_valor_esquecido",
             {"buscar", "--emitente", "--todas"},
             2,
             "queltra-cli: buscar: falta o valor de --emitente" USO("buscar")},
        Caso{"buscar_dois_textos",
             {"buscar", "1", "2"},
             2,
             "queltra-cli: buscar: argumento a mais: 2 \\(a busca leva um texto só\\)" USO(
                 "buscar")},
        Caso{"buscar_texto_e_todas",
             {"buscar", "1", "--todas"},
             2,
             "queltra-cli: buscar: dê um texto ou --todas \\(um só\\)" USO("buscar")},
        Caso{"buscar_nada",
             {"buscar"},
             2,
             "queltra-cli: buscar: dê um texto, --todas ou um critério" USO("buscar")},
        Caso{"buscar_sinal_com_valor",
             {"buscar", "--todas=sim"},
             2,
             "queltra-cli: buscar: --todas não leva valor" USO("buscar")},
        // "--" ends the options: the text is searched for, so the settings are looked for.
        Caso{"buscar_texto_com_traco",
             {"buscar", "--", "--foo"},
             1,
             "Não existe o arquivo de configuração do sistema\\nsys.txt não foi encontrado"},
        // importar
        Caso{"importar_sem_pasta",
             {"importar", "--subpastas"},
             2,
             "queltra-cli: importar: falta a PASTA" USO("importar")},
        Caso{"importar_duas_pastas",
             {"importar", "a", "b"},
             2,
             "queltra-cli: importar: argumento a mais: b \\(uma pasta só\\)" USO("importar")},
        Caso{"importar_pasta_vazia",
             {"importar", ""},
             2,
             "queltra-cli: importar: a pasta não pode ser um texto vazio" USO("importar")},
        Caso{"importar_opcao_desconhecida",
             {"importar", "a", "--recursivo"},
             2,
             "queltra-cli: importar: opção desconhecida: --recursivo" USO("importar")},
        // ler
        Caso{"ler_opcao_curta_desconhecida",
             {"ler", "-x", "a.xml"},
             2,
             "queltra-cli: ler: opção desconhecida: -x" USO("ler")},
        Caso{
            "ler_sem_arquivo", {"ler", "--xml"}, 2, "queltra-cli: ler: falta o ARQUIVO" USO("ler")},
        Caso{"ler_arquivo_com_traco", {"ler", "--", "-x"}, 1, "-x: arquivo não encontrado\\n$"},
        // exportar
        Caso{"exportar_opcao_desconhecida_no_fim",
             {"exportar", "--todas", "--pasta", "p", "--foo"},
             2,
             "queltra-cli: exportar: opção desconhecida: --foo" USO("exportar")},
        Caso{"exportar_mes_que_nao_ha",
             {"exportar", "--mes", "1813", "--pasta", "p"},
             2,
             "queltra-cli: exportar: valor inválido para --mes: 1813 \\(não há mês 13\\)" USO(
                 "exportar")},
        Caso{"exportar_mes_mal_escrito",
             {"exportar", "--mes", "2018-08", "--pasta", "p"},
             2,
             "queltra-cli: exportar: valor inválido para --mes: 2018-08 \\(o mês se escreve "
             "AAMM\\)"},
        Caso{"exportar_pasta_sem_valor",
             {"exportar", "--todas", "--pasta"},
             2,
             "queltra-cli: exportar: falta o valor de --pasta" USO("exportar")},
        Caso{"exportar_chave_sem_chaves",
             {"exportar", "--chave", "--pasta", "p"},
             2,
             "queltra-cli: exportar: falta o valor de --chave" USO("exportar")},
        Caso{"exportar_argumento_solto",
             {"exportar", "x", "--todas", "--pasta", "p"},
             2,
             "queltra-cli: exportar: argumento inesperado: x" USO("exportar")},
        Caso{
            "exportar_destino_duas_vezes",
            {"exportar", "--todas", "--pasta", "p", "--zip", "p.zip"},
            2,
            "queltra-cli: exportar: dê --pasta PASTA ou --zip ARQUIVO \\(um só\\)" USO("exportar")},
        // danfe
        Caso{"danfe_pdf_sem_valor",
             {"danfe", "a.xml", "--pdf"},
             2,
             "queltra-cli: danfe: falta o valor de --pdf" USO("danfe")},
        Caso{"danfe_j_zero",
             {"danfe", "a.xml", "-j", "0", "--pdf", "p"},
             2,
             "queltra-cli: danfe: valor inválido para -j: 0 \\(um número inteiro de 1 a 256\\)" USO(
                 "danfe")},
        Caso{"danfe_opcao_desconhecida",
             {"danfe", "a.xml", "--paisagem", "--pdf", "p"},
             2,
             "queltra-cli: danfe: opção desconhecida: --paisagem" USO("danfe")},
        // A file that is not there is an input that failed, and so is a logo.
        Caso{"danfe_logo_que_nao_ha",
             {"danfe", "a.xml", "--logo", "/nao/ha.png", "--pdf", "p"},
             1,
             "queltra-cli: danfe: logo não encontrado: /nao/ha\\.png\\n$"},
        // verificar
        Caso{"verificar_ac_sem_valor",
             {"verificar", "a.xml", "--ac"},
             2,
             "queltra-cli: verificar: falta o valor de --ac" USO("verificar")},
        Caso{"verificar_opcao_de_outro_comando",
             {"verificar", "--xml", "a.xml"},
             2,
             "queltra-cli: verificar: opção desconhecida: --xml" USO("verificar")},
        // What is echoed of an argument stays on its line.
        Caso{"opcao_com_quebra_de_linha",
             {"buscar", "--a\nerro: b"},
             2,
             "queltra-cli: buscar: opção desconhecida: --a\\\\nerro: b" USO("buscar")},
        Caso{"comando_com_tabulacao",
             {"lis\ttar"},
             2,
             "queltra-cli: comando desconhecido: lis\\\\ttar\\nuso:"}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

// A file named with a line break and a tab in it is one line on stderr, the name
// escaped, whichever command reads it.
TEST(NomesDeArquivo, WithALineBreakAreOneEscapedLine) {
  // Holds the oddly named file and also receives the danfe output folder, so everything goes away
  // with the test.
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // The name holds a real line break and a real tab. Printed raw, it would put "erro: b" at the
  // start of a line, where it would read as a message of the program.
  const QString nome = pasta.filePath(QStringLiteral("a\nerro: b\tc-nfe.xml"));
  {
    // The inner scope closes the file, which flushes its text to disk before a command opens it.
    // The content is well-formed XML without an invoice, so each command has a reason to print the
    // name.
    QFile arquivo(nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<nada/>");
  }
  // Here "\\n" and "\\t" are two characters each, a backslash and a letter, which is how the name
  // must appear. The folder's path is used as it is, so this expects a temporary path with nothing
  // to escape.
  const QString escapado = pasta.path() + QStringLiteral("/a\\nerro: b\\tc-nfe.xml");
  // Holds the full expected stderr, not a pattern, so the path needs no regex escaping.
  struct CasoArquivo {
    QStringList argumentos;
    QString erros;
  };
  // The same file goes through three commands, as each prints the name in a message of its own;
  // the wording of ler differs from that of the other two by "no arquivo". danfe also needs an
  // output folder, or it would stop at a usage error before reading the file.
  const CasoArquivo casos[] = {
      {{QStringLiteral("ler"), nome}, escapado + QStringLiteral(": nenhuma NF-e no arquivo\n")},
      {{QStringLiteral("danfe"), nome, QStringLiteral("--pdf"),
        pasta.filePath(QStringLiteral("pdf"))},
       escapado + QStringLiteral(": nenhuma NF-e\n")},
      {{QStringLiteral("verificar"), nome}, escapado + QStringLiteral(": nenhuma NF-e\n")},
  };
  for (const CasoArquivo& caso : casos) {
    // The first argument is the command, so a failure inside the loop says which of the three it
    // came from.
    SCOPED_TRACE(caso.argumentos.front().toStdString());
    // No working folder is passed, because the file and the PDF folder are given by absolute
    // paths.
    const Execucao execucao = Executar(caso.argumentos);
    // The arguments are valid and the input is what failed, hence 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(execucao.status, 1);
    // Full equality also rules out a second line, which a search for the escaped name would let
    // through.
    EXPECT_EQ(execucao.erros, caso.erros);
  }
}

}  // namespace
