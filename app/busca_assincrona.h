// The grid's searches on a thread of their own, with a connection of their own, so a
// LIKE over a large archive never freezes the window while the user types. Only the
// newest request matters: one still waiting when a newer one arrives is dropped before
// it reaches the server.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "archive/busca.h"
#include "archive/configuracao.h"

class QThread;

namespace app {

class BuscaAssincrona {
 public:
  using AoEncontrar = std::function<void(std::uint64_t bilhete, archive::PaginaGrade pagina)>;
  using AoFalhar = std::function<void(std::uint64_t bilhete, const QString& erro)>;

  // The callbacks run on the thread of `contexto`, and not at all once it is gone.
  // The connection `nomeConexao` is opened on first use with `config`.
  BuscaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                  AoEncontrar aoEncontrar, AoFalhar aoFalhar);
  // Waits for a search already at the server, then closes the connection.
  ~BuscaAssincrona();
  BuscaAssincrona(const BuscaAssincrona&) = delete;
  BuscaAssincrona& operator=(const BuscaAssincrona&) = delete;

  // Queues the first page of `filtro`, answered under `bilhete`.
  void Buscar(std::uint64_t bilhete, archive::Filtro filtro);

 private:
  struct Pedido {
    std::uint64_t bilhete = 0;
    archive::Filtro filtro;
  };
  void Laco();

  QPointer<QObject> contexto_;
  archive::ConfiguracaoBanco config_;  // holds the passwords: never logged
  QString nomeConexao_;
  AoEncontrar aoEncontrar_;
  AoFalhar aoFalhar_;

  std::mutex mutex_;
  std::condition_variable sinal_;
  std::optional<Pedido> pendente_;  // the newest request not yet started
  bool parar_ = false;
  std::unique_ptr<QThread> thread_;
};

}  // namespace app
