#include "nfe/base/lote_arquivos.h"

#include <exception>
#include <utility>

#include "nfe/base/plataforma.h"

namespace nfe {

namespace {

std::filesystem::path PastaDe(const std::filesystem::path& arquivo) {
  std::filesystem::path pasta = arquivo.parent_path();
  return pasta.empty() ? std::filesystem::path(".") : pasta;
}

}  // namespace

LoteDeArquivos::LoteDeArquivos(std::chrono::milliseconds prazo) : prazo_(prazo) {}

LoteDeArquivos::~LoteDeArquivos() {
  try {
    Concluir();
  } catch (const std::exception&) {
    // Nothing is left half-written under a final name; what failed is not renamed.
  }
}

void LoteDeArquivos::Gravar(const std::filesystem::path& final, std::string_view bytes) {
  if (limpas_.insert(PastaDe(final)).second) RemoverSobras(PastaDe(final));
  if (!SincroniaPorSistemaDeArquivos()) {
    GravarNoLugar(final, bytes);
    ++colocados_;
    return;
  }
  const std::filesystem::path temporario = CaminhoTemporario(final);
  // The same final twice (the same invoice met twice): the later bytes replace the
  // earlier ones under the one temporary name, and one file is put in place.
  pendentes_.erase(final);
  GravarArquivo(temporario, bytes, false, final);
  if (pendentes_.empty()) primeiroPendente_ = std::chrono::steady_clock::now();
  pendentes_.emplace(final, temporario);
  if (std::chrono::steady_clock::now() - primeiroPendente_ >= prazo_) {
    std::vector<ErroGravacao> falhas = Concluir();
    falhas_.insert(falhas_.end(), std::make_move_iterator(falhas.begin()), std::make_move_iterator(falhas.end()));
  }
}

std::vector<ErroGravacao> LoteDeArquivos::Concluir() {
  std::vector<ErroGravacao> falhas = std::move(falhas_);
  falhas_.clear();
  std::map<std::filesystem::path, std::filesystem::path> pendentes = std::move(pendentes_);
  pendentes_.clear();
  if (pendentes.empty()) return falhas;
  std::map<std::filesystem::path, std::error_code> sincronia;
  for (const auto& [final, temporario] : pendentes) {
    const std::filesystem::path pasta = PastaDe(final);
    if (!sincronia.contains(pasta)) sincronia.emplace(pasta, GravarSistemaDeArquivosNoDisco(pasta));
  }
  for (const auto& [final, temporario] : pendentes) {
    // A file whose data may not be on the disk keeps no name: renamed, a crash could
    // leave it torn under the final one.
    const std::error_code& erro = sincronia.at(PastaDe(final));
    std::error_code renomeado;
    if (!erro) std::filesystem::rename(temporario, final, renomeado);
    if (erro || renomeado) {
      std::error_code ignorado;
      std::filesystem::remove(temporario, ignorado);
      falhas.emplace_back(final, erro ? erro : renomeado);
    } else {
      ++colocados_;
    }
  }
  for (const auto& [pasta, erro] : sincronia) {
    if (erro) continue;
    if (const std::error_code entradas = GravarPastaNoDisco(pasta)) falhas.emplace_back(pasta, entradas);
  }
  return falhas;
}

}  // namespace nfe
