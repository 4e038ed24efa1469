/*
 * Keeps the server sessions of the open connections under a mutex and ends them on request.
 */
#include "archive/parada.h"

#include <vector>

#include "archive/conexao.h"

namespace archive {

void Parada::EncerrarSessoes() const {
  ConfiguracaoBanco config;
  std::vector<qlonglong> sessoes;
  {
    // The lock covers only this copying, so connections can still be registered or forgotten while
    // the slow call to the server runs.
    std::lock_guard<std::mutex> trava(mutex_);
    config = config_;
    for (const auto& [nome, sessao] : sessoes_) sessoes.push_back(sessao);
  }
  EncerrarNoServidor(config, sessoes, AlvoKill::Conexao);
}

bool Parada::Registrar(const QString& nome, const ConfiguracaoBanco& config, qlonglong sessao) {
  std::lock_guard<std::mutex> trava(mutex_);
  config_ = config;
  sessoes_[nome] = sessao;
  return !pedida_;
}

void Parada::Esquecer(const QString& nome) {
  std::lock_guard<std::mutex> trava(mutex_);
  sessoes_.erase(nome);
}

}  // namespace archive
