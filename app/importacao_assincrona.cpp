#include "app/importacao_assincrona.h"

#include <QMetaObject>
#include <QThread>
#include <exception>
#include <utility>

#include "archive/conexao.h"

namespace app {

ImportacaoAssincrona::ImportacaoAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                           QString nomeConexao)
    : contexto_(contexto), config_(std::move(config)), nomeConexao_(std::move(nomeConexao)) {}

ImportacaoAssincrona::~ImportacaoAssincrona() {
  cancelar_ = true;
  if (thread_) thread_->wait();
}

void ImportacaoAssincrona::Iniciar(std::vector<std::string> arquivos, AoProgredir aoProgredir,
                                   AoTerminar aoTerminar) {
  // The previous worker has posted its result already; let its thread end.
  if (thread_) thread_->wait();
  emAndamento_ = true;
  cancelar_ = false;

  auto terminar = [this, contexto = contexto_,
                   aoTerminar = std::move(aoTerminar)](archive::ResultadoImportacao resultado) {
    QMetaObject::invokeMethod(
        contexto.data(),
        [this, aoTerminar, resultado = std::move(resultado)] {
          emAndamento_ = false;
          aoTerminar(resultado);
        },
        Qt::QueuedConnection);
  };

  thread_.reset(QThread::create(
      [this, arquivos = std::move(arquivos), aoProgredir = std::move(aoProgredir), terminar] {
        archive::OpcoesImportacao opcoes;
        opcoes.modo = archive::ModoFalha::PararNaPrimeira;
        opcoes.cancelar = &cancelar_;
        opcoes.progresso = [contexto = contexto_, aoProgredir](int feitos, int total) {
          QMetaObject::invokeMethod(
              contexto.data(), [aoProgredir, feitos, total] { aoProgredir(feitos, total); },
              Qt::QueuedConnection);
        };
        archive::ResultadoImportacao resultado;
        try {
          archive::AbrirConexao(config_, nomeConexao_);
          resultado = archive::Importar(nomeConexao_, arquivos, opcoes);
        } catch (const archive::ErroConexao& erro) {
          // The server is out of reach: no file is to blame.
          resultado.conexaoPerdida = "conexão com o servidor perdida: " + erro.Detalhe();
        } catch (const std::exception& erro) {
          resultado.falhas.push_back(
              {arquivos.empty() ? std::string() : arquivos.front(), erro.what()});
        }
        archive::FecharConexao(nomeConexao_);
        terminar(std::move(resultado));
      }));
  thread_->start();
}

}  // namespace app
