/*
 * Runs one task body at a time on a worker and brings its progress, result or error back to the
 * window's thread as queued calls. Iniciar marks the task as under way and puts the body in a
 * slot; the worker takes it out and Executar runs it on the worker's connection. The mark is
 * cleared only when the outcome is delivered, so a second task is refused until then instead of
 * replacing the first. Estado is shared with the worker and with the queued calls, which may
 * outlive this object.
 */
#include "app/tarefa_assincrona.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "archive/conexao.h"
#include "archive/parada.h"

namespace app {

struct TarefaAssincrona::Estado {
  QPointer<QObject> contexto;
  archive::ConfiguracaoBanco config;  // holds the passwords: never logged
  QString nomeConexao;
  AoAvancar aoAvancar;
  AoFalhar aoFalhar;
  std::shared_ptr<archive::Parada> parada = std::make_shared<archive::Parada>();
  // Atomic because a running body reads it without the mutex, while the idle worker tests it in
  // its wait.
  std::atomic<bool> parar{false};

  bool emAndamento = false;  // on the thread of `contexto` only

  std::mutex mutex;
  std::condition_variable sinal;
  std::optional<Corpo> corpo;  // the task asked for and not yet started
};

TarefaAssincrona::TarefaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config,
                                   QString nomeConexao, AoAvancar aoAvancar, AoFalhar aoFalhar)
    : estado_(std::make_shared<Estado>()) {
  estado_->contexto = contexto;
  estado_->config = std::move(config);
  estado_->nomeConexao = std::move(nomeConexao);
  estado_->aoAvancar = std::move(aoAvancar);
  estado_->aoFalhar = std::move(aoFalhar);
  trabalho_ = std::make_unique<Trabalhador>(
      estado_->parada,
      [estado = estado_] {
        for (;;) {
          Corpo corpo;
          {
            std::unique_lock<std::mutex> trava(estado->mutex);
            estado->sinal.wait(trava, [&estado] { return estado->parar || estado->corpo.has_value(); });
            if (estado->parar) break;
            corpo = std::move(*estado->corpo);
            // A moved-from optional still holds a value; without the reset the next wait would
            // return at once with a spent body.
            estado->corpo.reset();
          }
          Executar(estado, corpo);
        }
        archive::FecharConexao(estado->nomeConexao);
      },
      [estado = estado_] {
        {
          std::lock_guard<std::mutex> trava(estado->mutex);
          // Set under the mutex although atomic: otherwise the wake-up could fall between the
          // worker's test and its sleep, and be lost.
          estado->parar = true;
        }
        estado->sinal.notify_one();
      });
}

TarefaAssincrona::~TarefaAssincrona() = default;

void TarefaAssincrona::Iniciar(Corpo corpo) {
  if (estado_->emAndamento) throw std::logic_error("uma tarefa já está em andamento");
  estado_->emAndamento = true;
  {
    std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->corpo = std::move(corpo);
  }
  estado_->sinal.notify_one();
}

bool TarefaAssincrona::EmAndamento() const { return estado_->emAndamento; }

void TarefaAssincrona::Executar(const std::shared_ptr<Estado>& estado, const Corpo& corpo) {
  auto responder = [&estado](std::function<void(Estado&)> chamar) {
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [estado, chamar = std::move(chamar)] {
          // Cleared before the callback, so that the callback may itself start the next task.
          estado->emAndamento = false;
          chamar(*estado);
        },
        Qt::QueuedConnection);
  };
  // The gauge is moved a few times a second, not once per row: a queue of thousands
  // of events would hold the window back.
  auto ultimo = std::chrono::steady_clock::time_point{};
  const Avancar avancar = [&estado, &ultimo](std::int64_t feitas, std::int64_t total) {
    const auto agora = std::chrono::steady_clock::now();
    // With 5000 rows, a call 40 ms after the last one passed on is dropped and one after 120 ms
    // goes through; 5000 of 5000 goes through whatever the interval, so the gauge reaches its end.
    if (feitas < total && agora - ultimo < std::chrono::milliseconds(100)) return;
    ultimo = agora;
    QMetaObject::invokeMethod(
        estado->contexto.data(),
        [estado, feitas, total] {
          if (estado->emAndamento) estado->aoAvancar(feitas, total);
        },
        Qt::QueuedConnection);
  };
  try {
    if (!QSqlDatabase::contains(estado->nomeConexao)) {
      archive::AbrirConexao(estado->config, estado->nomeConexao, estado->parada);
    }
    std::function<void()> concluir =
        corpo(QSqlDatabase::database(estado->nomeConexao, false), avancar, estado->parar);
    responder([concluir = std::move(concluir)](Estado&) {
      // A body may return an empty function when nothing is left to do; calling that would throw.
      if (concluir) concluir();
    });
  } catch (const std::exception& erro) {
    // Errors go through responder too, so a failed task also clears emAndamento and the next can
    // start.
    responder([texto = QString::fromUtf8(erro.what())](Estado& e) { e.aoFalhar(texto); });
  }
}

}  // namespace app
