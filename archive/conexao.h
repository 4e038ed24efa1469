// Opening a connection to the archive's server and making sure the table CadXML is
// fit to hold whole invoices. Connections are per thread in Qt: every thread (the
// window, an import worker, a search worker) opens its own under its own name.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>
#include <string>

#include "archive/configuracao.h"

namespace archive {

// Raised when no password connects; what() is the text the user sees. The server's
// own reason for the last attempt is in Detalhe() (never holds a password).
class ErroConexao : public std::runtime_error {
 public:
  explicit ErroConexao(std::string detalhe);
  const std::string& Detalhe() const { return detalhe_; }

 private:
  std::string detalhe_;
};

// Raised when the server refuses a statement; what() carries the server's text.
class ErroBanco : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens a QMYSQL connection named `nomeConexao` (replacing any earlier connection of
// that name), trying each password of `config` in turn. The session runs in a strict
// SQL mode and utf8mb4, so a value too long for its column is refused, never cut.
// Raises ErroConexao when every password fails.
QSqlDatabase AbrirConexao(const ConfiguracaoBanco& config, const QString& nomeConexao);

// Creates CadXML when missing (InnoDB, ArqXML LONGBLOB, UNIQUE key on Chave, key on
// NumNota). An existing table is kept with its rows: a narrower ArqXML is widened to
// LONGBLOB and a missing key on Chave is added (UNIQUE when the stored keys are
// distinct, plain otherwise). Raises ErroBanco when the server refuses.
void PrepararTabela(QSqlDatabase db);

// Start-up as the window does it: AbrirConexao, then PrepararTabela with its errors
// dropped (logged without secrets), so a server that refuses the schema change still
// lets the user search. Raises ErroConexao.
QSqlDatabase ConectarArquivo(const ConfiguracaoBanco& config, const QString& nomeConexao);

// Closes and forgets the connection of that name (call from the thread that used it).
void FecharConexao(const QString& nomeConexao);

}  // namespace archive
