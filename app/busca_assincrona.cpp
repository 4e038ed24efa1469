#include "app/busca_assincrona.h"

#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "archive/conexao.h"
#include "archive/parada.h"

namespace app {

struct BuscaAssincrona::Estado {
  QPointer<QObject> contexto;
  archive::ConfiguracaoBanco config;  // holds the passwords: never logged
  QString nomeConexao;
  AoEncontrar aoEncontrar;
  AoFalhar aoFalhar;
  std::shared_ptr<archive::Parada> parada = std::make_shared<archive::Parada>();

  std::mutex mutex;
  std::condition_variable sinal;
  std::optional<archive::PedidoPagina> primeira;     // the newest first page not yet started
  std::optional<archive::PedidoPagina> continuacao;  // the newest next page not yet started
  bool parar = false;
};

BuscaAssincrona::BuscaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                 QString nomeConexao, AoEncontrar aoEncontrar, AoFalhar aoFalhar)
    : estado_(std::make_shared<Estado>()) {
  estado_->contexto = contexto;
  estado_->config = std::move(config);
  estado_->nomeConexao = std::move(nomeConexao);
  estado_->aoEncontrar = std::move(aoEncontrar);
  estado_->aoFalhar = std::move(aoFalhar);
  trabalho_ = std::make_unique<Trabalhador>(
      estado_->parada,
      [estado = estado_] {
        for (;;) {
          archive::PedidoPagina pedido;
          {
            std::unique_lock<std::mutex> trava(estado->mutex);
            estado->sinal.wait(trava, [&estado] {
              return estado->parar || estado->primeira.has_value() ||
                     estado->continuacao.has_value();
            });
            if (estado->parar) break;
            // A search the user waits for goes first; a next page asked for meanwhile
            // is read afterwards, and dropped by the model if the search replaced its
            // rows.
            std::optional<archive::PedidoPagina>& proximo =
                estado->primeira ? estado->primeira : estado->continuacao;
            pedido = std::move(*proximo);
            proximo.reset();
          }
          Ler(estado, pedido);
        }
        archive::FecharConexao(estado->nomeConexao);
      },
      [estado = estado_] {
        {
          std::lock_guard<std::mutex> trava(estado->mutex);
          estado->parar = true;
        }
        estado->sinal.notify_one();
      });
}

BuscaAssincrona::~BuscaAssincrona() = default;

void BuscaAssincrona::Pedir(archive::PedidoPagina pedido) {
  {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    (pedido.Continuacao() ? estado_->continuacao : estado_->primeira) = std::move(pedido);
  }
  estado_->sinal.notify_one();
}

void BuscaAssincrona::Ler(const std::shared_ptr<Estado>& estado,
                          const archive::PedidoPagina& pedido) {
  try {
    if (!QSqlDatabase::contains(estado->nomeConexao)) {
      archive::AbrirConexao(estado->config, estado->nomeConexao, estado->parada);
    }
    auto pagina = std::make_shared<archive::PaginaGrade>(
        archive::LerPaginaGrade(QSqlDatabase::database(estado->nomeConexao, false),
                                pedido.filtro, pedido.criterios, pedido.apos, pedido.tamanho));
    // Copies of the callbacks travel with the answer: the worker may be gone by the
    // time the window's thread runs it.
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [aoEncontrar = estado->aoEncontrar, pedido, pagina] {
          aoEncontrar(pedido, std::move(*pagina));
        },
        Qt::QueuedConnection);
  } catch (const std::exception& erro) {
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [aoFalhar = estado->aoFalhar, pedido, texto = QString::fromUtf8(erro.what())] {
          aoFalhar(pedido, texto);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace app
