/*
 * Runs an import on a Trabalhador that opens its own connection, passes the files to
 * archive::Importar, closes the connection and posts the outcome to the thread of contexto_. The
 * worker uses captured copies of the settings, name and files. Exceptions derived from
 * std::exception are turned into a result, so the closing and the final post still happen after
 * them.
 */
#include "app/importacao_assincrona.h"

#include <QMetaObject>
#include <exception>
#include <utility>

#include "archive/conexao.h"
#include "archive/parada.h"

namespace app {

ImportacaoAssincrona::ImportacaoAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                           QString nomeConexao)
    : contexto_(contexto), config_(std::move(config)), nomeConexao_(std::move(nomeConexao)) {}

ImportacaoAssincrona::~ImportacaoAssincrona() = default;

void ImportacaoAssincrona::Iniciar(std::vector<std::string> arquivos, AoProgredir aoProgredir,
                                   AoTerminar aoTerminar) {
  // The previous worker has posted its result already; let its thread end.
  trabalho_.reset();
  // The worker never touches this flag: the queued call clears it, so it needs no lock as long as
  // Iniciar is called on the thread of contexto_.
  emAndamento_ = true;

  // Runs on the window's thread, so only while the window and this object are alive.
  auto terminar = [this, contexto = contexto_,
                   aoTerminar = std::move(aoTerminar)](archive::ResultadoImportacao resultado) {
    QMetaObject::invokeMethod(
        contexto.data(),
        [this, aoTerminar, resultado = std::move(resultado)] {
          // Cleared first, so that aoTerminar already sees EmAndamento() as false and may start
          // another import.
          emAndamento_ = false;
          aoTerminar(resultado);
        },
        Qt::QueuedConnection);
  };

  auto parada = std::make_shared<archive::Parada>();
  trabalho_ = std::make_unique<Trabalhador>(
      parada, [parada, contexto = contexto_, config = config_, nome = nomeConexao_,
               arquivos = std::move(arquivos), aoProgredir = std::move(aoProgredir), terminar] {
        archive::OpcoesImportacao opcoes;
        opcoes.modo = archive::ModoFalha::PararNaPrimeira;
        // This raw pointer stays valid because the closure holds its own share of parada.
        opcoes.cancelar = &parada->Sinal();
        opcoes.progresso = [contexto, aoProgredir](int feitos, int total) {
          QMetaObject::invokeMethod(
              contexto.data(), [aoProgredir, feitos, total] { aoProgredir(feitos, total); },
              Qt::QueuedConnection);
        };
        archive::ResultadoImportacao resultado;
        try {
          archive::AbrirConexao(config, nome, parada);
          resultado = archive::Importar(nome, arquivos, opcoes);
        } catch (const archive::ErroConexao& erro) {
          // The server is out of reach: no file is to blame.
          resultado.conexaoPerdida = "conexão com o servidor perdida: " + erro.Detalhe();
        } catch (const std::exception& erro) {
          // The entry needs a file name beside the error text: the first file's is used, or an
          // empty one when the list is empty and front() must not be called.
          resultado.falhas.push_back(
              {arquivos.empty() ? std::string() : arquivos.front(), erro.what()});
        }
        // A Qt connection belongs to the thread that opened it, so it is closed here, and before
        // the result is posted.
        archive::FecharConexao(nome);
        terminar(std::move(resultado));
      });
}

}  // namespace app
