// queltra-cli verificar on invoice files: run as a user runs it, judged by its lines
// and its exit status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include "assinatura/chaves_teste.h"
#include "assinatura/identidade_teste.h"
#include "cli/notas_assinadas_teste.h"

namespace {

using namespace cli::teste;

// Writes invoices and small XML files to temporary folders, runs queltra-cli verificar on them as
// a child process, and compares the captured status, stdout and stderr with literal text. The
// fixture prepares a fresh set of signed invoices before each of its tests; a test hands their
// paths to Executar and checks the Execucao that comes back. Verdicts are expected on stdout and
// complaints about inputs or arguments on stderr, so most tests check both. The usage cases at the
// end need no files and run without the fixture.
struct Execucao {
  int status = -1;
  std::string saida, erros;
};

// Puts "verificar" before the given arguments. A run that ends in a crash gives status -1, which
// no test expects, so it cannot pass for a real exit code. The wait uses EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
Execucao Executar(const QStringList& argumentos) {
  QProcess processo;
  processo.start(QStringLiteral(QUELTRA_CLI), QStringList{QStringLiteral("verificar")} + argumentos);
  EXPECT_TRUE(processo.waitForFinished(120000)) << "queltra-cli did not finish";
  // The braces fill Execucao by position: status, saida, erros. Reordering its fields would swap
  // the two streams without a compile error.
  return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
          processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
}

class VerificarArquivos : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on without its folder.
  void SetUp() override {
    ASSERT_TRUE(pasta_.isValid());
    notas_ = GravarNotasAssinadas(QDir(pasta_.path()));
  }
  // Removed with its contents when the fixture is destroyed, so the paths in notas_ hold for one
  // test only.
  QTemporaryDir pasta_;
  NotasAssinadas notas_;
};

TEST_F(VerificarArquivos, OneVerdictPerInvoiceWithTheCertificateOfAValidOneAndStatus1ForAnInvalid) {
  const Execucao execucao =
      Executar({notas_.valida, notas_.adulterada, notas_.semAssinatura, notas_.validaComProtocolo});
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_EQ(execucao.erros, "");
  // The whole of stdout is compared, so the order of the arguments is the order of the verdicts.
  // An invoice's own verdict comes before its protocol's; the unsigned invoice has no protocol
  // line, the invalid one no certificate lines, and the SEFAZ certificate no CNPJ line. Without
  // --ac each valid signature ends in "cadeia não verificada".
  const std::string esperado = std::string(kValida) + " válida\n"
                               "  titular: EMPRESA TESTE LTDA:34128745000152\n"
                               "  validade: 01/01/2018 a 01/01/2030\n"
                               "  CNPJ do certificado: 34128745000152 (raiz confere com a do emitente)\n"
                               "  cadeia não verificada\n" +
                               kValida + " protocolo sem assinatura\n" +
                               kAdulterada + " inválida: resumo (digest) não confere\n" +
                               kAdulterada + " protocolo sem assinatura\n" +
                               kSemAssinatura + " sem assinatura\n" +
                               kValidaComProtocolo + " válida\n"
                               "  titular: EMPRESA TESTE LTDA:75277525000178\n"
                               "  validade: 01/01/2018 a 01/01/2030\n"
                               "  CNPJ do certificado: 75277525000178 (raiz confere com a do emitente)\n"
                               "  cadeia não verificada\n" +
                               kValidaComProtocolo + " protocolo válida\n"
                               "  titular: SEFAZ TESTE\n"
                               "  validade: 01/01/2018 a 01/01/2030\n"
                               "  cadeia não verificada\n";
  EXPECT_EQ(execucao.saida, esperado);
}

TEST_F(VerificarArquivos, ValidAndUnsignedInvoicesAreStatus0) {
  const Execucao execucao = Executar({notas_.semAssinatura, notas_.valida});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  // rfind with position 0 can match only at the start, so this is a prefix test; the certificate
  // lines after it are left to the test above.
  EXPECT_EQ(execucao.saida.rfind(std::string(kSemAssinatura) + " sem assinatura\n" + kValida + " válida\n", 0), 0u)
      << execucao.saida;
}

// The chains at each document's own moment: the invoice's at its dhEmi, the
// protocol's at its dhRecbto.
TEST_F(VerificarArquivos, WithAFolderOfAuthoritiesTheChainIsCheckedAtTheDocumentsDate) {
  QTemporaryDir autoridades;
  ASSERT_TRUE(autoridades.isValid());
  QFile pem(QDir(autoridades.path()).filePath(QStringLiteral("ac.pem")));
  ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
  pem.write(QByteArray::fromStdString(assinatura::teste::Pem(assinatura::teste::AutoridadeDeTeste().certificado.get())));
  // Closed before the run, so that the buffered bytes are on disk when the other process reads the
  // folder.
  pem.close();
  const Execucao execucao = Executar({notas_.valida, notas_.validaComProtocolo, QStringLiteral("--ac"), autoridades.path()});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  const QString saida = QString::fromStdString(execucao.saida);
  // Three chains: the invoice of valida, and the invoice and the protocol of validaComProtocolo.
  // The protocol of valida is unsigned and adds none, and "cadeia não verificada" does not contain
  // the text counted.
  EXPECT_EQ(saida.count(QStringLiteral("cadeia verificada")), 3) << execucao.saida;
  EXPECT_TRUE(saida.contains(QStringLiteral("  cadeia verificada (em 07/08/2018, data do documento)\n"))) << execucao.saida;
  EXPECT_TRUE(saida.contains(QStringLiteral(" protocolo válida\n  titular: SEFAZ TESTE\n  validade: 01/01/2018 a 01/01/2030\n"
                                            "  cadeia verificada (em 27/05/2022, data do documento)\n")))
      << execucao.saida;

  // A second folder whose one certificate is an authority, but not the one that issued the
  // invoice's certificate.
  QTemporaryDir outras;
  ASSERT_TRUE(outras.isValid());
  QFile outra(QDir(outras.path()).filePath(QStringLiteral("outra.pem")));
  ASSERT_TRUE(outra.open(QIODevice::WriteOnly));
  outra.write(QByteArray::fromStdString(assinatura::teste::Pem(
      assinatura::teste::CriarIdentidade(assinatura::teste::Pedido("OUTRA AC").DeAutoridade()).certificado.get())));
  outra.close();
  const Execucao semCadeia = Executar({notas_.valida, QStringLiteral("--ac"), outras.path()});
  // A chain that does not hold says so; the signature is still valid.
  EXPECT_EQ(semCadeia.status, 0) << semCadeia.erros;
  EXPECT_NE(semCadeia.saida.find("  cadeia não confere: o emissor do certificado não está entre as autoridades dadas "
                                 "(em 07/08/2018, data do documento)\n"),
            std::string::npos)
      << semCadeia.saida;
}

TEST_F(VerificarArquivos, NamesEachInputThatCannotBeReadAndStillChecksTheOthers) {
  // Each input fails in its own way: this one is never closed, so it is not well-formed XML; the
  // next is well-formed but holds no invoice; then come a path never created and a folder.
  QFile texto(QDir(pasta_.path()).filePath(QStringLiteral("texto.xml")));
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  texto.write("<html>nada");
  texto.close();
  QFile semNota(QDir(pasta_.path()).filePath(QStringLiteral("sem_nota.xml")));
  ASSERT_TRUE(semNota.open(QIODevice::WriteOnly));
  semNota.write("<retConsSitNFe/>");
  semNota.close();
  const QString inexistente = QDir(pasta_.path()).filePath(QStringLiteral("nao_existe.xml"));
  const Execucao execucao = Executar({inexistente, texto.fileName(), semNota.fileName(), pasta_.path(), notas_.valida});
  EXPECT_EQ(execucao.status, 1);
  // The complaints follow the order of the arguments, each led by the path as given;
  // QFile::fileName returns the full path the file was opened with.
  EXPECT_EQ(execucao.erros, inexistente.toStdString() + ": arquivo não encontrado\n" + texto.fileName().toStdString() +
                                ": XML mal formado\n" + semNota.fileName().toStdString() + ": nenhuma NF-e\n" +
                                pasta_.path().toStdString() + ": é uma pasta, não um arquivo\n");
  EXPECT_EQ(execucao.saida.rfind(std::string(kValida) + " válida\n", 0), 0u) << execucao.saida;
}

// An Id that is no key is printed as the verdict's name; a line break in it (written
// as a character reference) must not start a verdict of its own.
TEST_F(VerificarArquivos, AnIdWithALineBreakIsOneVerdictLine) {
  const QString arquivo = pasta_.filePath(QStringLiteral("id.xml"));
  QFile xml(arquivo);
  ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
  // &#10; is the line break and &#225; the "á" of "válida". Printed raw, the Id would leave a
  // second line reading as a key followed by "válida".
  xml.write("<?xml version=\"1.0\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
            "<infNFe Id=\"NFe1&#10;35180834128745000152550010000474281920007498 v&#225;lida\" versao=\"4.00\">"
            "<ide><cUF>35</cUF></ide></infNFe></NFe>");
  xml.close();
  const Execucao execucao = Executar({arquivo});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  // The output holds a backslash and an n, not a line break. The invoice is unsigned, hence status
  // 0.
  EXPECT_EQ(execucao.saida, "NFe1\\n35180834128745000152550010000474281920007498 válida sem assinatura\n");
}

TEST(VerificarUso, WrongArgumentsAreUsageErrors) {
  struct Caso {
    const char* nome;
    QStringList argumentos;
    int status;
    const char* erros;  // a pattern stderr must match
  };
  // The texts are regular expressions, so literal parentheses are escaped. No a.xml is created:
  // status 2 shows the usage error wins over the missing file, and the last pattern, anchored at
  // both ends, shows the folder of authorities is refused before any file is reported.
  const Caso casos[] = {
      {"nada", {}, 2, "dê arquivos, --chave CHAVE... ou --busca TEXTO \\(um só\\)\\nuso: queltra-cli verificar"},
      {"arquivo_e_busca", {"a.xml", "--busca", "1"}, 2, "\\(um só\\)\\nuso: queltra-cli verificar"},
      {"ac_sem_pasta", {"a.xml", "--ac"}, 2, "falta o valor de --ac\\nuso:"},
      {"opcao_desconhecida", {"a.xml", "--pdf", "x"}, 2, "opção desconhecida: --pdf\\nuso:"},
      {"ac_que_nao_existe", {"a.xml", "--ac", "/pasta/que/nao/existe"}, 1,
       "^queltra-cli: verificar: /pasta/que/nao/existe: pasta de autoridades ilegível\\n$"},
  };
  for (const Caso& caso : casos) {
    // Names the case in a failure, since all of them share these lines.
    SCOPED_TRACE(caso.nome);
    const Execucao execucao = Executar(caso.argumentos);
    EXPECT_EQ(execucao.status, caso.status);
    EXPECT_EQ(execucao.saida, "");
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(caso.erros)).match(QString::fromStdString(execucao.erros)).hasMatch())
        << execucao.erros;
  }
}

}  // namespace
