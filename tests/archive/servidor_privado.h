// A MariaDB server of the test executable's own, for tests that stop, kill or freeze
// it: CTest runs the others in parallel against the shared test server, which must
// never go away under them. Started by scripts/db in a temporary folder (a few
// seconds), stopped and removed at the end.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "archive/banco_teste.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"

namespace archive::teste {

class ServidorPrivado {
 public:
  ServidorPrivado() {
    char modelo[] = "/tmp/queltra-privado.XXXXXX";
    if (::mkdtemp(modelo) == nullptr) throw std::runtime_error("mkdtemp");
    pasta_ = modelo;
    Iniciar();
  }
  ~ServidorPrivado() {
    Descongelar();
    Script("stop");
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
    std::filesystem::remove(pasta_ + ".log", erro);
  }
  ServidorPrivado(const ServidorPrivado&) = delete;
  ServidorPrivado& operator=(const ServidorPrivado&) = delete;

  void Iniciar() {
    if (Script("start") != 0)
      throw std::runtime_error("scripts/db start falhou em " + pasta_ + ":\n" + UltimasLinhasDoScript());
  }
  // A clean shutdown: the server closes every session.
  void Parar() { Script("stop"); }
  // As a crash or a pulled cable: no goodbye to anyone.
  void Matar() {
    ::kill(Pid(), SIGKILL);
    // The pid file stays behind a killed server; the next start must not trust it.
    for (int i = 0; i < 100 && ::kill(Pid(), 0) == 0; ++i) ::usleep(50000);
    std::filesystem::remove(pasta_ + "/mysqld.pid");
  }
  // A hung server: connections stay open, nothing answers.
  void Congelar() { ::kill(Pid(), SIGSTOP); }
  void Descongelar() {
    if (std::filesystem::exists(pasta_ + "/mysqld.pid")) ::kill(Pid(), SIGCONT);
  }

  // The settings of this server with a database of that name, which is created.
  ConfiguracaoBanco Configuracao(const std::string& banco) const {
    ConfiguracaoBanco config = ConfiguracaoTeste(banco);
    config.porta = Porta();
    const QString nome = QStringLiteral("privado_administracao");
    {
      ConfiguracaoBanco raiz = config;
      raiz.banco = "mysql";
      QSqlDatabase db = AbrirConexao(raiz, nome);
      Executar(db, QString::fromStdString("CREATE DATABASE IF NOT EXISTS `" + banco + "`"));
    }
    FecharConexao(nome);
    return config;
  }

 private:
  int Script(const char* comando) const {
    // What the script says is kept beside the server (outside its folder, which a
    // failed start may leave unusable), for the message of a start that fails.
    const std::string linha = std::string(QUELTRA_FIXTURES_DIR "/../../scripts/db ") + comando +
                              " '" + pasta_ + "' >'" + pasta_ + ".log' 2>&1";
    return std::system(linha.c_str());
  }
  std::string UltimasLinhasDoScript() const {
    std::ifstream log(pasta_ + ".log");
    std::string linha, texto;
    while (std::getline(log, linha)) texto += linha + '\n';
    return texto.size() > 4000 ? texto.substr(texto.size() - 4000) : texto;
  }
  int Porta() const {
    int porta = 0;
    std::ifstream(pasta_ + "/port") >> porta;
    return porta;
  }
  pid_t Pid() const {
    pid_t pid = 0;
    std::ifstream(pasta_ + "/mysqld.pid") >> pid;
    if (pid <= 0) throw std::runtime_error("o servidor privado não está rodando");
    return pid;
  }

  std::string pasta_;
};

// One private server per test executable, started at first use, stopped at exit.
inline ServidorPrivado& ServidorDoExecutavel() {
  static ServidorPrivado servidor;
  return servidor;
}

}  // namespace archive::teste
