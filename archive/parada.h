// Stopping, from another thread, a thread that works on the server. A window that
// closes must not wait for a statement held behind another session's lock, for a
// lost connection to be reopened, or for the next password to be tried. The worker
// opens its connections with its Parada (AbrirConexao), so the connections know the
// flag, and the Parada knows their sessions at the server.
#pragma once

#include <QString>
#include <atomic>
#include <map>
#include <mutex>

#include "archive/configuracao.h"

namespace archive {

class Parada {
 public:
  Parada() = default;
  Parada(const Parada&) = delete;
  Parada& operator=(const Parada&) = delete;

  // From any thread, returns at once. From now on the owner's connections open no
  // session, reopen none and try no further password; a statement already at the
  // server runs on until EncerrarSessoes.
  void Pedir() { pedida_ = true; }
  bool Pedida() const { return pedida_; }
  // The flag itself, for loops that poll one (OpcoesImportacao::cancelar).
  const std::atomic<bool>& Sinal() const { return pedida_; }

  // Ends at the server every session the owner's connections hold, on a connection
  // of its own (opened with the password that connected them). KILL CONNECTION rather
  // than KILL QUERY: a KILL QUERY that lands between two statements is lost, and the
  // next statement runs on. Blocks for as long as connecting takes (the connection
  // time limit against a server that does not answer): call it from a thread the
  // caller need not wait for. Errors are logged (without secrets), never raised.
  void EncerrarSessoes() const;

  // For AbrirConexao and ReabrirConexao: session `sessao` of the connection `nome`,
  // opened with `config`, is open. False when a stop was asked meanwhile: the caller
  // closes it, since EncerrarSessoes may have run before it was known.
  bool Registrar(const QString& nome, const ConfiguracaoBanco& config, qlonglong sessao);
  // The connection `nome` is closed.
  void Esquecer(const QString& nome);

 private:
  std::atomic<bool> pedida_{false};
  mutable std::mutex mutex_;
  ConfiguracaoBanco config_;              // of the last connection opened; holds a password
  std::map<QString, qlonglong> sessoes_;  // by connection name
};

}  // namespace archive
