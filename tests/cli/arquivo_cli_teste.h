// The set-up of the tests that run queltra-cli on the archive: a throwaway database on
// the private test server holding a few invoices, and a configuration folder pointing
// at it as a user's folder would (found through QUELTRA_BKP).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "archive/banco_teste.h"
#include "archive/conexao.h"
#include "archive/importador.h"

namespace cli::teste {

// What a run of queltra-cli ended with: its exit status (-1 when it crashed or did
// not end in time) and what it wrote.
struct ExecucaoCli {
  int status = -1;
  std::string saida, erros;
};

// A fixture whose first test creates the database (named after Prefixo()) and imports
// the files Notas() gives into it; the connection that imported them stays open for
// the suite, as Db(). Prepared by the first test rather than in SetUpTestSuite: a
// failure there makes gtest report the tests as skipped, which would hide a database
// that did not answer. Each test gets a configuration folder of its own.
class ArquivoCliTeste : public ::testing::Test {
 protected:
  // Part of the database's name.
  virtual std::string Prefixo() const = 0;
  // The invoice files to import; `pasta` is a temporary folder to write them in, if
  // they are made, removed once they are imported.
  virtual std::vector<std::string> Notas(const QDir& pasta) const = 0;

  void SetUp() override {
    if (banco_ == nullptr) {
      PrepararBanco();
      if (HasFatalFailure()) return;
    }
    const archive::ConfiguracaoBanco config = banco_->Configuracao();
    const std::string senha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
    ASSERT_TRUE(configuracao_.isValid());
    Escrever("sys.txt", config.servidor + "\n");
    Escrever("banco.txt", config.banco + "\n");
    Escrever("queltra.ini", "[banco]\nporta=" + std::to_string(config.porta) + "\nusuario=" + config.usuario +
                                "\nsenha1=" + senha + "\n");
  }
  static void TearDownTestSuite() {
    archive::FecharConexao(kConexao);
    delete banco_;
    banco_ = nullptr;
  }

  // Runs `queltra-cli argumentos...` with this test's configuration folder.
  ExecucaoCli Executar(const QStringList& argumentos) const {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QUELTRA_BKP"), configuracao_.path() + QLatin1Char('/'));
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
    // Still running, it is killed when `processo` goes, and its status is -1.
    const bool terminou = processo.waitForFinished(120000);
    EXPECT_TRUE(terminou);
    return {terminou && processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardOutput().toStdString(), processo.readAllStandardError().toStdString()};
  }

  // The connection the invoices were imported on, open for the whole suite.
  static QSqlDatabase Db() { return QSqlDatabase::database(kConexao, false); }

  QTemporaryDir configuracao_;

 private:
  void PrepararBanco() {
    banco_ = new archive::teste::BancoTeste(Prefixo());
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const std::vector<std::string> arquivos = Notas(QDir(pasta.path()));
    archive::ConectarArquivo(banco_->Configuracao(), kConexao);
    const archive::ResultadoImportacao resultado = archive::Importar(kConexao, arquivos);
    ASSERT_TRUE(resultado.Sucesso()) << resultado.conexaoPerdida;
    ASSERT_EQ(resultado.importadas, static_cast<int>(arquivos.size()));
  }

  void Escrever(const char* nome, const std::string& texto) {
    QFile arquivo(configuracao_.filePath(QString::fromLatin1(nome)));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray::fromStdString(texto));
  }

  static inline const QString kConexao = QStringLiteral("preparo_cli");
  static inline archive::teste::BancoTeste* banco_ = nullptr;
};

}  // namespace cli::teste
