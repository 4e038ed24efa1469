// The grid's reads on a thread of their own, with a connection of their own, so a
// LIKE over a large archive, a next page or a server that does not answer never
// freezes the window. Only the newest request of each kind matters: a first page (a
// search or refresh) or a next page still waiting when a newer one of its kind
// arrives is dropped before it reaches the server.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/trabalhador.h"
#include "archive/busca.h"
#include "archive/configuracao.h"
#include "archive/modelo_grade.h"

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
  // Stops the worker (Trabalhador::Encerrar) unless that was done already.
  ~BuscaAssincrona();
  BuscaAssincrona(const BuscaAssincrona&) = delete;
  BuscaAssincrona& operator=(const BuscaAssincrona&) = delete;

  // Queues a page; first pages go before next pages.
  void Pedir(archive::PedidoPagina pedido);

  Trabalhador* Trabalho() { return trabalho_.get(); }

 private:
  struct Estado;  // the thread's, shared with this object

  static void Ler(const std::shared_ptr<Estado>& estado, const archive::PedidoPagina& pedido);

  std::shared_ptr<Estado> estado_;
  std::unique_ptr<Trabalhador> trabalho_;
};

}  // namespace app
