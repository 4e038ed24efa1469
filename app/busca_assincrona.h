// The grid's reads on a thread of their own, with a connection of their own, so a
// LIKE over a large archive, a next page or a server that does not answer never
// freezes the window. Only the newest request of each kind matters: a first page (a
// search or refresh) or a next page still waiting when a newer one of its kind
// arrives is dropped before it reaches the server.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "archive/busca.h"
#include "archive/configuracao.h"
#include "archive/modelo_grade.h"

class QThread;

namespace app {

class BuscaAssincrona {
 public:
  using AoEncontrar =
      std::function<void(const archive::PedidoPagina& pedido, archive::PaginaGrade pagina)>;
  using AoFalhar = std::function<void(const archive::PedidoPagina& pedido, const QString& erro)>;

  // The callbacks run on the thread of `contexto`, and not at all once it is gone.
  // The connection `nomeConexao` is opened on first use with `config`; a lost one is
  // reopened by the next request.
  BuscaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                  AoEncontrar aoEncontrar, AoFalhar aoFalhar);
  // Waits for a read already at the server (bounded by the connection's read time
  // limit), then closes the connection.
  ~BuscaAssincrona();
  BuscaAssincrona(const BuscaAssincrona&) = delete;
  BuscaAssincrona& operator=(const BuscaAssincrona&) = delete;

  // Queues a page; first pages go before next pages.
  void Pedir(archive::PedidoPagina pedido);

 private:
  void Laco();
  void Ler(const archive::PedidoPagina& pedido);

  QPointer<QObject> contexto_;
  archive::ConfiguracaoBanco config_;  // holds the passwords: never logged
  QString nomeConexao_;
  AoEncontrar aoEncontrar_;
  AoFalhar aoFalhar_;

  std::mutex mutex_;
  std::condition_variable sinal_;
  std::optional<archive::PedidoPagina> primeira_;     // the newest first page not yet started
  std::optional<archive::PedidoPagina> continuacao_;  // the newest next page not yet started
  bool parar_ = false;
  std::unique_ptr<QThread> thread_;
};

}  // namespace app
