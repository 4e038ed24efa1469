// queltra-cli danfe from the archive on the private test server: the stored rows of
// the keys asked for, or of a search, each printed from its stored XML.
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

namespace {

using archive::teste::BancoTeste;

const std::string kSenha = archive::teste::Ambiente("QUELTRA_DB_PASSWORD", "4061738");
const char* const kChaves[] = {"26180875335849000115550010000016871192213331",
                               "35180834128745000152550010000474281920007498",
                               "35180834128745000152550010000474491454651420",
                               // an issuer of 2026, whose CNPJ holds letters
                               "261808PC3D315K000193550010000016871192213336"};

struct Execucao {
  int status = -1;
  std::string erros;
};

class DanfeDoArquivo : public ::testing::Test {
 protected:
  // Prepared by the first test rather than in SetUpTestSuite: a failure there makes
  // gtest report the tests as skipped, which would hide a database that did not answer.
  static void PrepararSuite() {
    banco_ = new BancoTeste("cli_danfe");
    const QString nome = QStringLiteral("preparo");
    archive::ConectarArquivo(banco_->Configuracao(), nome);
    std::vector<std::string> arquivos;
    for (const char* chave : kChaves)
      arquivos.push_back(QUELTRA_FIXTURES_DIR "/nfe/" + std::string(chave) + "-nfe.xml");
    const archive::ResultadoImportacao resultado = archive::Importar(nome, arquivos);
    archive::FecharConexao(nome);
    ASSERT_TRUE(resultado.Sucesso()) << resultado.conexaoPerdida;
    ASSERT_EQ(resultado.importadas, 4);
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
    escrever("queltra.ini", "[banco]\nporta=" + std::to_string(config.porta) +
                                "\nusuario=" + config.usuario + "\nsenha1=" + kSenha + "\n");
  }

  Execucao Executar(const QStringList& argumentos) {
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QUELTRA_BKP"), configuracao_.path() + QLatin1Char('/'));
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QUELTRA_CLI),
                   QStringList{QStringLiteral("danfe")} + argumentos +
                       QStringList{QStringLiteral("--pdf"), Saida()});
    EXPECT_TRUE(processo.waitForFinished(120000));
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            processo.readAllStandardError().toStdString()};
  }
  QString Saida() const { return saida_.filePath(QStringLiteral("pdf")); }
  QStringList Escritos() const { return QDir(Saida()).entryList(QDir::Files, QDir::Name); }
  static QString Pdf(const char* chave) { return QString::fromLatin1(chave) + QStringLiteral("-nfe.pdf"); }

  static BancoTeste* banco_;
  QTemporaryDir configuracao_;
  QTemporaryDir saida_;
};

BancoTeste* DanfeDoArquivo::banco_ = nullptr;

TEST_F(DanfeDoArquivo, PrintsTheRowsOfTheKeysAndNamesAKeyNotStored) {
  const QString ausente = QStringLiteral("35180834128745000152550010000474281920007499");
  const Execucao execucao = Executar({QStringLiteral("--chave"), QString::fromLatin1(kChaves[2]),
                                      ausente, QString::fromLatin1(kChaves[0])});
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  EXPECT_NE(execucao.erros.find(ausente.toStdString() + ": chave não encontrada"), std::string::npos)
      << execucao.erros;
  EXPECT_EQ(Escritos(), (QStringList{Pdf(kChaves[0]), Pdf(kChaves[2])}));
}

TEST_F(DanfeDoArquivo, PartOfAKeyIsNotAKey) {
  const Execucao execucao =
      Executar({QStringLiteral("--chave"), QString::fromLatin1(kChaves[1]).left(43)});
  EXPECT_EQ(execucao.status, 1);
  EXPECT_TRUE(Escritos().isEmpty());
}

// The key read back from page 1 of a PDF at 300 dpi, as a scanner at a desk would.
std::string CodigosNaPagina1(const QString& pdf, const QString& pasta) {
  const QString png = pasta + QStringLiteral("/pagina");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                 QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("1"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                 pdf, png});
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                         QStringLiteral("-Scode128.enable"), png + QStringLiteral(".png")});
  zbar.waitForFinished(60000);
  return zbar.readAllStandardOutput().toStdString();
}

TEST_F(DanfeDoArquivo, AKeyWithLettersTypedInLowerCaseOrFoundByASearchPrintsAndReadsBack) {
  const QString chave = QString::fromLatin1(kChaves[3]);
  const Execucao porChave = Executar({QStringLiteral("--chave"), chave.toLower()});
  EXPECT_EQ(porChave.status, 0) << porChave.erros;
  ASSERT_EQ(Escritos(), QStringList{Pdf(kChaves[3])});
  EXPECT_EQ(CodigosNaPagina1(QDir(Saida()).filePath(Pdf(kChaves[3])), saida_.path()),
            std::string(kChaves[3]) + "\n");

  QDir(Saida()).removeRecursively();
  const Execucao porBusca = Executar({QStringLiteral("--busca"), QStringLiteral("pc3d315k")});
  EXPECT_EQ(porBusca.status, 0) << porBusca.erros;
  EXPECT_EQ(Escritos(), QStringList{Pdf(kChaves[3])});
}

TEST_F(DanfeDoArquivo, PrintsEveryRowTheSearchFinds) {
  // The two invoices of one issuer share this part of their keys; the third does not.
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("34128745000152")});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_EQ(Escritos(), (QStringList{Pdf(kChaves[1]), Pdf(kChaves[2])}));
}

TEST_F(DanfeDoArquivo, ASearchThatFindsNothingWritesNothingAndSucceeds) {
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("99999999")});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  EXPECT_TRUE(Escritos().isEmpty());
}

TEST_F(DanfeDoArquivo, AServerThatCannotBeReachedFailsWithItsMessage) {
  QFile ini(configuracao_.filePath(QStringLiteral("queltra.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[banco]\nporta=1\n");
  ini.close();
  const Execucao execucao = Executar({QStringLiteral("--busca"), QStringLiteral("1")});
  EXPECT_EQ(execucao.status, 1);
  EXPECT_FALSE(execucao.erros.empty());
  EXPECT_TRUE(Escritos().isEmpty());
}

}  // namespace
