/*
 * Connects to the archive and prepares it once, on a worker that the constructor starts.
 * ConectarArquivo reports through the hooks in opcoes, and each report becomes a queued call on
 * the thread of contexto. The final call is posted after the connection is closed, and queued
 * calls from one thread to one receiver keep their order, so aoTerminar runs after the migration
 * reports.
 */
#include "app/inicio_assincrono.h"

#include <QMetaObject>
#include <QPointer>
#include <utility>

#include "archive/conexao.h"
#include "archive/parada.h"

namespace app {

InicioAssincrono::InicioAssincrono(QObject* contexto, archive::ConfiguracaoBanco config,
                                   QString nomeConexao, AoMigrar aoMigrar, AoProgresso aoProgresso,
                                   AoTerminar aoTerminar) {
  auto parada = std::make_shared<archive::Parada>();
  trabalho_ = std::make_unique<Trabalhador>(
      parada, [parada, contexto = QPointer<QObject>(contexto), config = std::move(config),
               nome = std::move(nomeConexao), aoMigrar = std::move(aoMigrar),
               aoProgresso = std::move(aoProgresso), aoTerminar = std::move(aoTerminar)] {
        std::optional<QString> erro;
        archive::OpcoesPreparo opcoes;
        opcoes.parada = parada;
        // The hooks may hold references, since these point into the worker's closure, which
        // outlives opcoes. What they post runs later on another thread and therefore carries
        // copies.
        opcoes.aoMigrar = [&contexto, &aoMigrar] {
          QMetaObject::invokeMethod(contexto.data(), aoMigrar, Qt::QueuedConnection);
        };
        opcoes.progressoMigracao = [&contexto, &aoProgresso](std::int64_t feitas, std::int64_t total) {
          QMetaObject::invokeMethod(
              contexto.data(), [aoProgresso, feitas, total] { aoProgresso(feitas, total); },
              Qt::QueuedConnection);
        };
        try {
          archive::ConectarArquivo(config, nome, opcoes);
        } catch (const archive::ErroConexao& e) {
          // The text is copied while the exception is alive; without one, erro stays empty, which
          // tells aoTerminar that the connection was made.
          erro = QString::fromUtf8(e.what());
        }
        archive::FecharConexao(nome);
        QMetaObject::invokeMethod(
            contexto.data(), [aoTerminar, erro] { aoTerminar(erro); }, Qt::QueuedConnection);
      });
}

InicioAssincrono::~InicioAssincrono() = default;

}  // namespace app
