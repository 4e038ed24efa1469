#include "app/busca_assincrona.h"

#include <QMetaObject>
#include <QSqlDatabase>
#include <QThread>
#include <exception>
#include <utility>

#include "archive/conexao.h"
#include "archive/modelo_grade.h"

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

void BuscaAssincrona::Buscar(std::uint64_t bilhete, archive::Filtro filtro) {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    pendente_ = Pedido{bilhete, std::move(filtro)};
  }
  sinal_.notify_one();
}

void BuscaAssincrona::Laco() {
  for (;;) {
    Pedido pedido;
    {
      std::unique_lock<std::mutex> trava(mutex_);
      sinal_.wait(trava, [this] { return parar_ || pendente_.has_value(); });
      if (parar_) break;
      pedido = std::move(*pendente_);
      pendente_.reset();
    }
    try {
      if (!QSqlDatabase::database(nomeConexao_, false).isOpen()) {
        archive::AbrirConexao(config_, nomeConexao_);
      }
      auto pagina = std::make_shared<archive::PaginaGrade>(archive::BuscarPrimeiraPagina(
          nomeConexao_, pedido.filtro, archive::ModeloGrade::kTamanhoPagina));
      // Copies of the callbacks travel with the answer: this object may be gone by
      // the time the window's thread runs it.
      QMetaObject::invokeMethod(
          contexto_.data(),
          [aoEncontrar = aoEncontrar_, bilhete = pedido.bilhete, pagina] {
            aoEncontrar(bilhete, std::move(*pagina));
          },
          Qt::QueuedConnection);
    } catch (const std::exception& erro) {
      QMetaObject::invokeMethod(
          contexto_.data(),
          [aoFalhar = aoFalhar_, bilhete = pedido.bilhete, texto = QString::fromUtf8(erro.what())] {
            aoFalhar(bilhete, texto);
          },
          Qt::QueuedConnection);
    }
  }
  archive::FecharConexao(nomeConexao_);
}

}  // namespace app
