// Another desk's session holding a lock on the archive: a backup's LOCK TABLES, a
// transaction that has read CadXML (its metadata lock holds every ALTER). It lives on
// a thread of its own and lets go by itself after a time limit, so a test whose own
// thread is stuck waiting for what it holds still ends, and shows how long it waited.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "archive/conexao.h"
#include "archive/configuracao.h"

namespace archive::teste {

class TravaDeOutraSessao {
 public:
  // Runs `comandos` in order on a connection of its own and returns once they have
  // run; what they took is held until Soltar or until `limite` passes, then the
  // session closes (which rolls back and unlocks). Raises std::runtime_error with the
  // server's text when a command fails.
  TravaDeOutraSessao(const ConfiguracaoBanco& config, std::vector<QString> comandos,
                     std::chrono::seconds limite) {
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("outra_sessao_%1").arg(++contador);
    thread_ = std::thread([this, config, comandos = std::move(comandos), limite, nome] {
      std::string erro;
      try {
        QSqlDatabase db = AbrirConexao(config, nome);
        QSqlQuery consulta(db);
        for (const QString& comando : comandos) {
          if (!consulta.exec(comando)) {
            erro = comando.toStdString() + ": " + consulta.lastError().text().toStdString();
            break;
          }
        }
        std::unique_lock<std::mutex> trava(mutex_);
        pronta_ = true;
        erro_ = erro;
        sinal_.notify_all();
        if (erro.empty()) sinal_.wait_for(trava, limite, [this] { return solta_; });
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> trava(mutex_);
        pronta_ = true;
        erro_ = e.what();
        sinal_.notify_all();
      }
      FecharConexao(nome);
    });
    std::unique_lock<std::mutex> trava(mutex_);
    sinal_.wait(trava, [this] { return pronta_; });
    if (!erro_.empty()) {
      const std::string erro = erro_;
      trava.unlock();
      thread_.join();
      throw std::runtime_error(erro);
    }
  }
  ~TravaDeOutraSessao() { Soltar(); }
  TravaDeOutraSessao(const TravaDeOutraSessao&) = delete;
  TravaDeOutraSessao& operator=(const TravaDeOutraSessao&) = delete;

  // Ends the session; what it held is free when this returns.
  void Soltar() {
    {
      std::lock_guard<std::mutex> trava(mutex_);
      solta_ = true;
    }
    sinal_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable sinal_;
  bool pronta_ = false;
  bool solta_ = false;
  std::string erro_;
  std::thread thread_;
};

}  // namespace archive::teste
