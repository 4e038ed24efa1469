// The window's import on a worker thread with a connection of its own, so the window
// repaints and the gauge moves between files. Progress and the result come back on the
// window's thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/trabalhador.h"
#include "archive/configuracao.h"
#include "archive/importador.h"

namespace app {

class ImportacaoAssincrona {
 public:
  using AoProgredir = std::function<void(int feitos, int total)>;
  using AoTerminar = std::function<void(const archive::ResultadoImportacao& resultado)>;

  // The callbacks run on the thread of `contexto`, and not at all once it is gone.
  ImportacaoAssincrona(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao);
  // Stops the import (Trabalhador::Encerrar) unless that was done already: before its
  // next file, or at once at the server.
  ~ImportacaoAssincrona();
  ImportacaoAssincrona(const ImportacaoAssincrona&) = delete;
  ImportacaoAssincrona& operator=(const ImportacaoAssincrona&) = delete;

  // True from Iniciar until just before `aoTerminar` runs.
  bool EmAndamento() const { return emAndamento_; }

  // Imports `arquivos` in order, the first failing file ending the import. A connection
  // that cannot be opened ends it as a lost one does (`conexaoPerdida`).
  // Precondition: !EmAndamento().
  void Iniciar(std::vector<std::string> arquivos, AoProgredir aoProgredir, AoTerminar aoTerminar);

  // The running or last import's worker; null before the first.
  Trabalhador* Trabalho() { return trabalho_.get(); }

 private:
  QPointer<QObject> contexto_;
  archive::ConfiguracaoBanco config_;  // holds the passwords: never logged
  QString nomeConexao_;
  bool emAndamento_ = false;
  std::unique_ptr<Trabalhador> trabalho_;
};

}  // namespace app
