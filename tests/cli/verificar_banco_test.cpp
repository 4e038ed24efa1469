// queltra-cli verificar from the archive on the private test server: the stored XML
// of each row, checked as stored.
#include <gtest/gtest.h>

#include <QDir>
#include <string>
#include <vector>

#include "cli/arquivo_cli_teste.h"
#include "cli/notas_assinadas_teste.h"

namespace {

using namespace cli::teste;
using Execucao = ExecucaoCli;

// Supplies three of the four sample invoices, leaving out the one with a signed protocol, and runs
// verificar on the archive through the base fixture.
class VerificarDoArquivo : public ArquivoCliTeste {
 protected:
  std::string Prefixo() const override { return "cli_verificar"; }
  std::vector<std::string> Notas(const QDir& pasta) const override {
    const NotasAssinadas arquivos = GravarNotasAssinadas(pasta);
    return {arquivos.valida.toStdString(), arquivos.adulterada.toStdString(), arquivos.semAssinatura.toStdString()};
  }

  // Hides the base method of the same name. The qualified call is essential: without it the method
  // would call itself without end.
  Execucao Executar(const QStringList& argumentos) const {
    return ArquivoCliTeste::Executar(QStringList{QStringLiteral("verificar")} + argumentos);
  }

  // The first line of each invoice, the verdict.
  static std::vector<std::string> Veredictos(const std::string& saida) {
    // Detail lines start with a space and protocol lines contain " protocolo ", so dropping both
    // leaves one line per invoice.
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < saida.size()) {
      const std::size_t fim = saida.find('\n', inicio);
      // With no newline left, fim is npos and the length becomes huge; substr then stops at the
      // end of the text.
      const std::string linha = saida.substr(inicio, fim - inicio);
      if (!linha.starts_with(" ") && linha.find(" protocolo ") == std::string::npos) linhas.push_back(linha);
      // The npos case needs its own branch: npos + 1 wraps to 0, and the loop would start over for
      // ever.
      inicio = fim == std::string::npos ? saida.size() : fim + 1;
    }
    return linhas;
  }
};

TEST_F(VerificarDoArquivo, TheStoredBytesOfAKeyVerifyAsTheFileDid) {
  const Execucao execucao = Executar({QStringLiteral("--chave"), QString::fromLatin1(kValida).toLower(),
                                      QString::fromLatin1(kSemAssinatura)});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_EQ(Veredictos(execucao.saida),
            (std::vector<std::string>{std::string(kValida) + " válida", std::string(kSemAssinatura) + " sem assinatura"}))
      << execucao.saida;
}

TEST_F(VerificarDoArquivo, AChangedStoredInvoiceAndAKeyNotStoredAreStatus1) {
  // Differs from the stored valid key only in its last digit, 9 instead of 8, so a near match must
  // not count as found.
  const QString ausente = QStringLiteral("35180834128745000152550010000474281920007499");
  const Execucao execucao = Executar({QStringLiteral("--chave"), QString::fromLatin1(kAdulterada), ausente});
  EXPECT_EQ(execucao.status, 1);
  EXPECT_EQ(execucao.erros, ausente.toStdString() + ": chave não encontrada no arquivo\n");
  EXPECT_EQ(Veredictos(execucao.saida),
            std::vector<std::string>{std::string(kAdulterada) + " inválida: resumo (digest) não confere"});
}

TEST_F(VerificarDoArquivo, ASearchChecksEveryRowItFindsInTheGridsOrder) {
  // The two invoices of one issuer share these characters of their keys; the third does not.
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("34128745000152")});
  // One invalid invoice among the rows found is enough for status 1, just as with files.
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_EQ(Veredictos(execucao.saida),
            (std::vector<std::string>{std::string(kValida) + " válida",
                                      std::string(kAdulterada) + " inválida: resumo (digest) não confere"}))
      << execucao.saida;
}

}  // namespace
