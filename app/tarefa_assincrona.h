// Long work on a selection of rows (reading their XML to print them, exporting,
// checking signatures) on a thread of its own with a connection of its own, one task
// at a time, so the window stays usable and shows the task's progress on the gauge.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/trabalhador.h"
#include "archive/configuracao.h"

namespace app {

class TarefaAssincrona {
 public:
  // Called by a task as it goes: how many of how many are done.
  using Avancar = std::function<void(std::int64_t feitas, std::int64_t total)>;
  // A task's body, run on the worker with the worker's connection. `parar` turns true
  // when the window closes. It owns what it touches (the window may be gone before it
  // ends) and returns what is to run on the window's thread when it is done.
  using Corpo = std::function<std::function<void()>(QSqlDatabase db, const Avancar& avancar,
                                                    const std::atomic<bool>& parar)>;
  using AoAvancar = std::function<void(std::int64_t feitas, std::int64_t total)>;
  using AoFalhar = std::function<void(const QString& erro)>;

  // The callbacks, and what a body returns, run on the thread of `contexto`, and not
  // at all once it is gone. The connection `nomeConexao` is opened on first use.
  TarefaAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                   AoAvancar aoAvancar, AoFalhar aoFalhar);
  // Stops the worker (Trabalhador::Encerrar) unless that was done already.
  ~TarefaAssincrona();
  TarefaAssincrona(const TarefaAssincrona&) = delete;
  TarefaAssincrona& operator=(const TarefaAssincrona&) = delete;

  // From the thread of `contexto`, while no task runs (EmAndamento).
  void Iniciar(Corpo corpo);
  // From Iniciar until its answer or error has run on the thread of `contexto`.
  bool EmAndamento() const;

  Trabalhador* Trabalho() { return trabalho_.get(); }

 private:
  struct Estado;  // the thread's, shared with this object

  static void Executar(const std::shared_ptr<Estado>& estado, const Corpo& corpo);

  std::shared_ptr<Estado> estado_;
  std::unique_ptr<Trabalhador> trabalho_;
};

}  // namespace app
