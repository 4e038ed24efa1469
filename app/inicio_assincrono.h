// The start-up's database work on a thread of its own: connecting (each password in
// turn) and preparing CadXML, whose migration of an existing table may rewrite every
// row for minutes. The window stays painted, says what it waits for, and can be
// closed meanwhile.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/trabalhador.h"
#include "archive/configuracao.h"

namespace app {

class InicioAssincrono {
 public:
  using AoMigrar = std::function<void()>;
  // Rows whose search columns were filled from their XML so far, of those there were.
  using AoProgresso = std::function<void(std::int64_t feitas, std::int64_t total)>;
  // Nothing when connected (the table prepared, or its errors logged), else the text
  // the user sees for a connection that could not be opened.
  using AoTerminar = std::function<void(const std::optional<QString>& erroConexao)>;

  // Starts at once. The callbacks run on the thread of `contexto`, and not at all once
  // it is gone. The connection `nomeConexao` is the worker's own and is closed before
  // `aoTerminar` is posted.
  InicioAssincrono(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                   AoMigrar aoMigrar, AoProgresso aoProgresso, AoTerminar aoTerminar);
  // Stops the worker (Trabalhador::Encerrar) unless that was done already. A migration
  // still running is ended at the server: the table stays as it was and is migrated at
  // the next start.
  ~InicioAssincrono();
  InicioAssincrono(const InicioAssincrono&) = delete;
  InicioAssincrono& operator=(const InicioAssincrono&) = delete;

  Trabalhador* Trabalho() { return trabalho_.get(); }

 private:
  std::unique_ptr<Trabalhador> trabalho_;
};

}  // namespace app
