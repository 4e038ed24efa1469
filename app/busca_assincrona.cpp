#include "app/busca_assincrona.h"

#include <QMetaObject>
#include <QSqlDatabase>
#include <QThread>
#include <exception>
#include <utility>

#include "archive/conexao.h"

namespace app {

BuscaAssincrona::BuscaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                 QString nomeConexao, AoEncontrar aoEncontrar, AoFalhar aoFalhar)
    : contexto_(contexto),
      config_(std::move(config)),
      nomeConexao_(std::move(nomeConexao)),
      aoEncontrar_(std::move(aoEncontrar)),
      aoFalhar_(std::move(aoFalhar)) {
  thread_.reset(QThread::create([this] { Laco(); }));
  thread_->start();
}

BuscaAssincrona::~BuscaAssincrona() {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    parar_ = true;
  }
  sinal_.notify_one();
  thread_->wait();
}

void BuscaAssincrona::Pedir(archive::PedidoPagina pedido) {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    (pedido.Continuacao() ? continuacao_ : primeira_) = std::move(pedido);
  }
  sinal_.notify_one();
}

void BuscaAssincrona::Laco() {
  for (;;) {
    archive::PedidoPagina pedido;
    {
      std::unique_lock<std::mutex> trava(mutex_);
      sinal_.wait(trava, [this] {
        return parar_ || primeira_.has_value() || continuacao_.has_value();
      });
      if (parar_) break;
      // A search the user waits for goes first; a next page asked for meanwhile is
      // read afterwards, and dropped by the model if the search replaced its rows.
      std::optional<archive::PedidoPagina>& proximo = primeira_ ? primeira_ : continuacao_;
      pedido = std::move(*proximo);
      proximo.reset();
    }
    Ler(pedido);
  }
  archive::FecharConexao(nomeConexao_);
}

void BuscaAssincrona::Ler(const archive::PedidoPagina& pedido) {
  try {
    if (!QSqlDatabase::contains(nomeConexao_)) archive::AbrirConexao(config_, nomeConexao_);
    auto pagina = std::make_shared<archive::PaginaGrade>(
        archive::LerPagina(QSqlDatabase::database(nomeConexao_, false), pedido.filtro,
                           pedido.apos, pedido.tamanho));
    // Copies of the callbacks travel with the answer: this object may be gone by
    // the time the window's thread runs it.
    QMetaObject::invokeMethod(
        contexto_.data(),
        [aoEncontrar = aoEncontrar_, pedido, pagina] { aoEncontrar(pedido, std::move(*pagina)); },
        Qt::QueuedConnection);
  } catch (const std::exception& erro) {
    QMetaObject::invokeMethod(
        contexto_.data(),
        [aoFalhar = aoFalhar_, pedido, texto = QString::fromUtf8(erro.what())] {
          aoFalhar(pedido, texto);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace app
