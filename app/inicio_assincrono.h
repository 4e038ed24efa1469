// The start-up's database work on a thread of its own: connecting (each password in
// turn) and preparing CadXML, whose migration of an existing table may rewrite every
// row for minutes. The window stays painted, says what it waits for, and can be
// closed meanwhile.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "archive/configuracao.h"

class QThread;

namespace app {

class InicioAssincrono {
 public:
  using AoMigrar = std::function<void()>;
  // Nothing when connected (the table prepared, or its errors logged), else the text
  // the user sees for a connection that could not be opened.
  using AoTerminar = std::function<void(const std::optional<QString>& erroConexao)>;

  // Starts at once. The callbacks run on the thread of `contexto`, and not at all once
  // it is gone. The connection `nomeConexao` is the worker's own and is closed before
  // `aoTerminar` is posted.
  InicioAssincrono(QObject* contexto, archive::ConfiguracaoBanco config, QString nomeConexao,
                   AoMigrar aoMigrar, AoTerminar aoTerminar);
  // A migration still running is stopped at the server (the table stays as it was and
  // is migrated at the next start); connecting or checking ends within the
  // connection's time limits. Then the thread is waited for.
  ~InicioAssincrono();
  InicioAssincrono(const InicioAssincrono&) = delete;
  InicioAssincrono& operator=(const InicioAssincrono&) = delete;

 private:
  archive::ConfiguracaoBanco config_;  // holds the passwords: never logged
  std::atomic<qlonglong> sessaoMigracao_{0};
  std::unique_ptr<QThread> thread_;
};

}  // namespace app
