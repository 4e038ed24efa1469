// The one road for statements that may meet a lost connection. The server restarts,
// drops sessions idle past its wait_timeout, or stops answering; the connection then
// fails every statement until it is opened again. Here a lost connection is reopened
// once and the statement run again, but only where running it twice is harmless.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <string>

#include "archive/conexao.h"

namespace archive {

// Raised when a lost connection could not be cured by reopening it once: the server
// is down or unreachable, so going on with other statements is pointless. what()
// reads "conexão com o servidor perdida: " and the client library's reason.
class ErroConexaoPerdida : public ErroBanco {
 public:
  explicit ErroConexaoPerdida(const std::string& motivo);
};

// True when `erro` says the connection is gone rather than that the server judged
// the statement: MySQL client errors 2006 (server has gone away), 2013 (lost during
// a query, also a read past its time limit) and 2055 (lost, with a system error), or
// the driver's own "gone away" text.
bool ConexaoPerdida(const QSqlError& erro);

// Raises ErroBanco with the last error of `consulta`, flagged when the connection is
// gone.
[[noreturn]] void LancarErro(const QSqlQuery& consulta);

// For after a `while (consulta.next())` loop: a fetch that failed also ends the
// loop, and must not pass for the end of the rows. Raises ErroBanco then.
void ConferirLeitura(const QSqlQuery& consulta);

// Runs `operacao` on `db`: one statement with its rows read, raising ErroBanco (by
// LancarErro or ConferirLeitura) when it fails. When the connection turns out to be
// gone (or was left closed by an earlier failed reopening), the connection is reopened
// once and `operacao` runs again; if that cannot be done, ErroConexaoPerdida. Any other
// error passes unchanged. Only for statements whose second run is harmless, since the
// first may have reached the server before the connection died: reads, and writes
// that a key check makes idempotent. Any other statement is run directly, and a lost
// connection is reported like any error. `operacao` must make its queries on the
// `db` it is given, since a reopening voids older ones.
void ExecutarRepetivel(QSqlDatabase db, const std::function<void(QSqlDatabase)>& operacao);

}  // namespace archive
