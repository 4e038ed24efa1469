// Opening a connection to the archive's server and making sure the table CadXML is
// fit to hold whole invoices. Connections are per thread in Qt: every thread (the
// start-up, an import worker, a search worker) opens its own under its own name, and
// only that thread uses, reopens or closes it.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "archive/configuracao.h"

namespace archive {

// Raised when no password connects; what() is the text the user sees. The server's
// own reason is in Detalhe() (never holds a password): the first that was not a
// refused password ("Unknown database", a server not reached), else the last refusal.
class ErroConexao : public std::runtime_error {
 public:
  explicit ErroConexao(std::string detalhe);
  const std::string& Detalhe() const { return detalhe_; }

 private:
  std::string detalhe_;
};

// Raised when the server refuses a statement or cannot be reached; what() carries
// the server's (or the client library's) text. ConexaoPerdida() is true when the
// connection itself is gone (server restarted, idle session dropped, no answer in
// time), so the statement was not judged at all.
class ErroBanco : public std::runtime_error {
 public:
  explicit ErroBanco(const std::string& texto, bool conexaoPerdida = false,
                     std::string codigo = {})
      : std::runtime_error(texto), conexaoPerdida_(conexaoPerdida), codigo_(std::move(codigo)) {}
  bool ConexaoPerdida() const { return conexaoPerdida_; }
  // The server's or client library's error number ("1213"), empty when none came.
  const std::string& Codigo() const { return codigo_; }

 private:
  bool conexaoPerdida_;
  std::string codigo_;
};

class Parada;
struct OpcoesPreenchimento;

// Opens a QMYSQL connection named `nomeConexao` (replacing any earlier connection of
// that name), trying each password of `config` in turn, with the waits of `config`
// for connecting, reading and writing. The session runs in a strict SQL mode and
// utf8mb4, so a value too long for its column is refused, never cut. The settings, with
// the password that connected, are kept (in memory only) so ReabrirConexao can open
// it again. With a `parada`, no password is tried once it is asked to stop, and the
// session is known to it until FecharConexao. Raises ErroConexao when every password
// fails or the stop was asked.
QSqlDatabase AbrirConexao(const ConfiguracaoBanco& config, const QString& nomeConexao,
                          std::shared_ptr<Parada> parada = nullptr);

// Closes `db` and opens it again with the settings (and Parada) it was first opened
// with, session mode included. Queries made on it before are void afterwards. Raises
// ErroConexao, at once when its Parada was asked to stop.
void ReabrirConexao(QSqlDatabase db);

// What PrepararTabela would still change on an existing table: nothing, or work that
// rewrites or indexes every row (minutes on a large archive).
struct EstadoTabela {
  bool alargarArqXML = false;  // ArqXML narrower than LONGBLOB
  bool criarBusca = false;     // no search index in the grid's order (NumNota, CodXML, Chave)
  bool refazerBusca = false;   // ... but one of an earlier version under its name
  bool indexarChave = false;   // no unique key on Chave, and none or the keys are distinct
  bool colunasNota = false;    // no issuer, recipient, date or total columns (or indexes)
  bool preencherColunas = false;  // rows whose issuer, recipient, date and total are unread
  bool nomes = false;  // the names table (archive/nomes_notas.h) missing, or some of its names
  bool MigracaoPendente() const {
    return alargarArqXML || criarBusca || indexarChave || colunasNota || preencherColunas || nomes;
  }
};

// Creates CadXML and CadEvento (the invoices' events) when missing and tells what
// an existing CadXML still lacks. Raises ErroBanco.
EstadoTabela VerificarTabela(QSqlDatabase db);

// Creates CadXML when missing (InnoDB, ArqXML LONGBLOB, UNIQUE key on Chave, key on
// NumNota). An existing table is kept with its rows: a narrower ArqXML is widened to
// LONGBLOB and a missing key on Chave is added (UNIQUE when the stored keys are
// distinct, plain otherwise; a plain one becomes UNIQUE once the keys are distinct).
// The issuer, recipient, date and total columns are added and filled from each row's
// XML (archive/migracao_colunas.h), with `preenchimento`'s batches, stop and progress;
// then the names table of archive/nomes_notas.h is made and filled.
// Raises ErroBanco when the server refuses, a statement interrupted included.
void PrepararTabela(QSqlDatabase db);
void PrepararTabela(QSqlDatabase db, const OpcoesPreenchimento& preenchimento);

// How long a migration's statements may run: rewriting or indexing every row of a
// large archive takes minutes, more on a slow disk.
constexpr int kSegundosMigracao = 24 * 3600;

struct OpcoesPreparo {
  // Called (on the calling thread) just before a migration of an existing table
  // starts, so a window can say why it is busy.
  std::function<void()> aoMigrar;
  // Given to both connections, so another thread can stop the start-up, migration
  // included (Parada::EncerrarSessoes ends the migration's session at the server).
  std::shared_ptr<Parada> parada;
  // After each batch of rows whose new columns were filled from their XML, with the
  // rows done and the rows there were to do (on the calling thread).
  std::function<void(std::int64_t feitas, std::int64_t total)> progressoMigracao;
};

// AbrirConexao, then PrepararTabela with its errors dropped (logged without secrets),
// so a server that refuses the schema change still lets the user search. A migration
// runs on a second connection whose waits are kSegundosMigracao, the returned one
// keeps the waits of `config`. Raises ErroConexao.
QSqlDatabase ConectarArquivo(const ConfiguracaoBanco& config, const QString& nomeConexao,
                             const OpcoesPreparo& opcoes = {});

// The server's id of the session behind `db`, 0 when it cannot be read.
qlonglong IdentificadorSessao(QSqlDatabase db);

// What KILL ends at the server: the statement a session runs (the session stays), or
// the session itself.
enum class AlvoKill { Consulta, Conexao };

// Asks the server, on a short-lived connection of its own, to end `alvo` of each of
// `sessoes`. A session already gone is no error; other errors are logged (without
// secrets), never raised. Usable from any thread; blocks for as long as connecting
// takes.
void EncerrarNoServidor(const ConfiguracaoBanco& config, const std::vector<qlonglong>& sessoes,
                        AlvoKill alvo);

// EncerrarNoServidor of the statement that session `idSessao` is running.
void InterromperConsulta(const ConfiguracaoBanco& config, qlonglong idSessao);

// Closes and forgets the connection of that name (call from the thread that used it).
void FecharConexao(const QString& nomeConexao);

}  // namespace archive
