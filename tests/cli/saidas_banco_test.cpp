// What the commands that reach the archive say when they cannot, and how they print
// what other programs stored: a server that is not there and a database that does
// not exist are status 1 for every command, each with the server's own reason; a key
// or a file name holding a line break or a tab stays on its one line.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/arquivo_cli_teste.h"

namespace {

// A port of this machine nobody listens on: one the system just gave out, closed again.
int PortaFechada() {
  const int soquete = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  if (soquete < 0 || ::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0 ||
      ::getsockname(soquete, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
    ADD_FAILURE() << "no free port";
  }
  ::close(soquete);
  return ntohs(endereco.sin_port);
}

struct Servidor {
  const char* nome;
  bool portaFechada;   // else the private server, with a database that does not exist
  const char* motivo;  // the pattern of the server's reason in the message
};

struct Comando {
  const char* nome;
  QStringList argumentos;  // @PASTA: a folder of the test's own
};

void PrintTo(const Servidor& servidor, std::ostream* os) { *os << servidor.nome; }
void PrintTo(const Comando& comando, std::ostream* os) { *os << comando.nome; }

class SemArquivo : public ::testing::TestWithParam<std::tuple<Servidor, Comando>> {};

// Both passwords are tried, the right one first: the server says "Unknown database"
// to it and "Access denied" to the wrong one after it, and the message must give the
// first, the reason nothing connected.
TEST_P(SemArquivo, IsStatus1WithTheServersOwnReason) {
  const auto& [servidor, comando] = GetParam();
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  archive::ConfiguracaoBanco config =
      archive::teste::ConfiguracaoTeste("queltra_nao_existe_" + std::to_string(::getpid()));
  if (servidor.portaFechada) config.porta = PortaFechada();
  const std::string senha = config.senhas.front();
  auto escrever = [&pasta](const char* nome, const std::string& texto) {
    QFile arquivo(pasta.filePath(QString::fromLatin1(nome)));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray::fromStdString(texto));
  };
  escrever("sys.txt", config.servidor + "\n");
  escrever("banco.txt", config.banco + "\n");
  escrever("queltra.ini", "[banco]\nporta=" + std::to_string(config.porta) +
                              "\nusuario=" + config.usuario + "\nsenha1=" + senha +
                              "\nsenha2=" + senha + "-errada\n");
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("QUELTRA_BKP"), pasta.path() + QLatin1Char('/'));
  for (const char* nome : {"QUELTRA_MYSQL_PORT", "QUELTRA_MYSQL_USER", "QUELTRA_MYSQL_PASSWORD"})
    ambiente.remove(QString::fromLatin1(nome));
  processo.setProcessEnvironment(ambiente);
  QStringList argumentos = comando.argumentos;
  // There, and empty: importar says a missing folder before it connects.
  ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("saida")));
  argumentos.replaceInStrings(QStringLiteral("@PASTA"), pasta.filePath(QStringLiteral("saida")));
  processo.start(QStringLiteral(QUELTRA_CLI), argumentos);
  ASSERT_TRUE(processo.waitForFinished(120000));
  const QString erros = QString::fromUtf8(processo.readAllStandardError());
  EXPECT_EQ(processo.exitCode(), 1) << erros.toStdString();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^Não foi possível conectar ao banco de dados\\. \\(") +
                         QString::fromUtf8(servidor.motivo))
          .match(erros)
          .hasMatch())
      << erros.toStdString();
  EXPECT_FALSE(erros.contains(QStringLiteral("Access denied"))) << erros.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SemArquivo,
    ::testing::Combine(
        ::testing::Values(Servidor{"porta_fechada", true, "Can't connect to (MySQL )?server"},
                          Servidor{"banco_que_nao_existe", false,
                                   "Unknown database 'queltra_nao_existe_"}),
        ::testing::Values(Comando{"buscar", {"buscar", "1"}},
                          Comando{"importar", {"importar", "@PASTA"}},
                          Comando{"danfe", {"danfe", "--busca", "1", "--pdf", "@PASTA"}},
                          Comando{"verificar", {"verificar", "--chave", "1"}},
                          Comando{"exportar", {"exportar", "--todas", "--pasta", "@PASTA"}})),
    [](const ::testing::TestParamInfo<std::tuple<Servidor, Comando>>& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_" + std::get<1>(caso.param).nome;
    });

class SaidaDoArquivo : public cli::teste::ArquivoCliTeste {
 protected:
  std::string Prefixo() const override { return "cli_saidas"; }
  std::vector<std::string> Notas(const QDir&) const override {
    return {QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000474281920007498-nfe.xml"};
  }
};

// Another program stored a key with a tab and a line break in it: it is one row of
// six columns, not two rows or more columns.
TEST_F(SaidaDoArquivo, AStoredKeyWithATabAndALineBreakIsOneRow) {
  QSqlQuery inserir(Db());
  ASSERT_TRUE(
      inserir.prepare(QStringLiteral("INSERT INTO CadXML (Chave, UF, AnoMes, CNPJ, NumNota, "
                                     "ArqXML) VALUES (?, 35, 1808, '1', 999999, 'x')")));
  inserir.addBindValue(QStringLiteral("999\t1\n7\tforjada"));
  ASSERT_TRUE(inserir.exec());
  const cli::teste::ExecucaoCli execucao =
      Executar({QStringLiteral("buscar"), QStringLiteral("999")});
  EXPECT_EQ(execucao.status, 0) << execucao.erros;
  const QRegularExpression linha(
      QStringLiteral("^\\d+\\t999\\\\t1\\\\n7\\\\tforjada\\t35\\t1808\\t1\\t999999\\n$"));
  EXPECT_TRUE(linha.match(QString::fromStdString(execucao.saida)).hasMatch()) << execucao.saida;
}

// A file named with a line break is one "erro:" line, its name escaped there and in
// the reason, which names the file again.
TEST_F(SaidaDoArquivo, AFileNamedWithALineBreakIsOneErrorLine) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  QFile arquivo(pasta.filePath(QStringLiteral("a\nerro: forjado-nfe.xml")));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("lixo");
  arquivo.close();
  const cli::teste::ExecucaoCli execucao = Executar({QStringLiteral("importar"), pasta.path()});
  EXPECT_EQ(execucao.status, 1) << execucao.erros;
  const std::string escapado = pasta.path().toStdString() + "/a\\nerro: forjado-nfe.xml";
  EXPECT_EQ(execucao.erros,
            "1/1 arquivos\nerro: " + escapado +
                ": O nome do arquivo não começa com uma chave de acesso de 44 caracteres: " +
                escapado + "\n")
      << execucao.erros;
}

}  // namespace
