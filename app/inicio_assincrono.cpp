#include "app/inicio_assincrono.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

#include "archive/conexao.h"

namespace app {

InicioAssincrono::InicioAssincrono(QObject* contexto, archive::ConfiguracaoBanco config,
                                   QString nomeConexao, AoMigrar aoMigrar, AoTerminar aoTerminar)
    : config_(std::move(config)) {
  thread_.reset(QThread::create([this, contexto = QPointer<QObject>(contexto),
                                 nome = std::move(nomeConexao), aoMigrar = std::move(aoMigrar),
                                 aoTerminar = std::move(aoTerminar)] {
    std::optional<QString> erro;
    archive::OpcoesPreparo opcoes;
    opcoes.sessaoMigracao = &sessaoMigracao_;
    opcoes.aoMigrar = [&contexto, &aoMigrar] {
      QMetaObject::invokeMethod(contexto.data(), aoMigrar, Qt::QueuedConnection);
    };
    try {
      archive::ConectarArquivo(config_, nome, opcoes);
    } catch (const archive::ErroConexao& e) {
      erro = QString::fromUtf8(e.what());
    }
    archive::FecharConexao(nome);
    QMetaObject::invokeMethod(
        contexto.data(), [aoTerminar, erro] { aoTerminar(erro); }, Qt::QueuedConnection);
  }));
  thread_->start();
}

InicioAssincrono::~InicioAssincrono() {
  qlonglong interrompida = 0;
  // The migration's session may start while we wait: look again until the end.
  while (!thread_->wait(100)) {
    const qlonglong sessao = sessaoMigracao_.load();
    if (sessao != 0 && sessao != interrompida) {
      archive::InterromperConsulta(config_, sessao);
      interrompida = sessao;
    }
  }
}

}  // namespace app
