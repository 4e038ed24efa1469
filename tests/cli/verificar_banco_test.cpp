// queltra-cli verificar from the archive on the private test server: the stored XML
// of each row, checked as stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "archive/banco_teste.h"
#include "archive/importador.h"
#include "cli/notas_assinadas_teste.h"

namespace {

using archive::teste::BancoTeste;
using namespace cli::teste;

const std::string kSenha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");

struct Execucao {
  int status = -1;
  std::string saida, erros;
};

class VerificarDoArquivo : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new BancoTeste("cli_verificar");
    QTemporaryDir notas;
    ASSERT_TRUE(notas.isValid());
    const NotasAssinadas arquivos = GravarNotasAssinadas(QDir(notas.path()));
    const QString nome = QStringLiteral("preparo");
    archive::ConectarArquivo(banco_->Configuracao(), nome);
    const archive::ResultadoImportacao resultado = archive::Importar(
        nome, {arquivos.valida.toStdString(), arquivos.adulterada.toStdString(), arquivos.semAssinatura.toStdString()});
    archive::FecharConexao(nome);
    ASSERT_TRUE(resultado.Sucesso()) << resultado.conexaoPerdida;
    ASSERT_EQ(resultado.importadas, 3);
  }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }

  // The configuration as a user's folder holds it, found through QUELTRA_BKP.
  void SetUp() override {
    if (banco_ == nullptr) PrepararSuite();
    const archive::ConfiguracaoBanco config = banco_->Configuracao();
    auto escrever = [this](const char* nome, const std::string& texto) {
      QFile arquivo(configuracao_.filePath(QString::fromLatin1(nome)));
      ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
      arquivo.write(QByteArray::fromStdString(texto));
    };
    escrever("sys.txt", config.servidor + "\n");
    escrever("banco.txt", config.banco + "\n");
    escrever("queltra.ini", "[banco]\nporta=" + std::to_string(config.porta) + "\nusuario=" + config.usuario +
                                "\nsenha1=" + kSenha + "\n");
  }

  Execucao Executar(const QStringList& argumentos) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QUELTRA_BKP"), configuracao_.path() + QLatin1Char('/'));
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QUELTRA_CLI), QStringList{QStringLiteral("verificar")} + argumentos);
    EXPECT_TRUE(processo.waitForFinished(120000));
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
  }

  // The first line of each invoice, the verdict.
  static std::vector<std::string> Veredictos(const std::string& saida) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < saida.size()) {
      const std::size_t fim = saida.find('\n', inicio);
      const std::string linha = saida.substr(inicio, fim - inicio);
      if (!linha.starts_with(" ") && linha.find(" protocolo ") == std::string::npos) linhas.push_back(linha);
      inicio = fim == std::string::npos ? saida.size() : fim + 1;
    }
    return linhas;
  }

  static BancoTeste* banco_;
  QTemporaryDir configuracao_;
};

BancoTeste* VerificarDoArquivo::banco_ = nullptr;

TEST_F(VerificarDoArquivo, TheStoredBytesOfAKeyVerifyAsTheFileDid) {
  const Execucao execucao = Executar({QStringLiteral("--chave"), QString::fromLatin1(kValida).toLower(),
                                      QString::fromLatin1(kSemAssinatura)});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_EQ(Veredictos(execucao.saida),
            (std::vector<std::string>{std::string(kValida) + " válida", std::string(kSemAssinatura) + " sem assinatura"}))
      << execucao.saida;
}

TEST_F(VerificarDoArquivo, AChangedStoredInvoiceAndAKeyNotStoredAreStatus1) {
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
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_EQ(Veredictos(execucao.saida),
            (std::vector<std::string>{std::string(kValida) + " válida",
                                      std::string(kAdulterada) + " inválida: resumo (digest) não confere"}))
      << execucao.saida;
}

}  // namespace
