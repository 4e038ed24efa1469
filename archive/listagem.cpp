/*
 * Walks a folder and gathers the paths of invoice files in one vector. ListarArquivos owns that
 * vector and the set of folders entered, and Listar fills both as it recurses; NomeDeNotaFiscal
 * chooses files by name alone.
 */
#include "archive/listagem.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace archive {

namespace {

#ifdef _WIN32
constexpr const char* kSeparador = "\\";
#else
constexpr const char* kSeparador = "/";
#endif

namespace fs = std::filesystem;

void Listar(const std::string& pasta, bool incluirSubpastas, std::set<fs::path>& visitadas,
            std::vector<std::string>& saida) {
  std::error_code erro;
  const fs::path canonica = fs::canonical(pasta, erro);
  // Keyed by canonical path, so a folder reached through a link or another spelling counts once.
  if (erro || !visitadas.insert(canonica).second) return;
  fs::directory_iterator it(pasta, fs::directory_options::skip_permission_denied, erro);
  for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
    const std::string nome = it->path().filename().string();
    // A separate error code: a failed type check gives false, so the entry is judged by name and
    // the loop goes on.
    std::error_code erroTipo;
    if (it->is_directory(erroTipo)) {
      if (incluirSubpastas) Listar(pasta + kSeparador + nome, true, visitadas, saida);
    } else if (NomeDeNotaFiscal(nome)) {
      saida.push_back(pasta + kSeparador + nome);
    }
  }
}

}  // namespace

bool NomeDeNotaFiscal(const std::string& nome) {
  static constexpr std::string_view kFim = "nfe.xml";
  // Without this, the subtraction below would wrap for a shorter name.
  if (nome.size() < kFim.size()) return false;
  const std::string_view fim = std::string_view(nome).substr(nome.size() - kFim.size());
  for (std::size_t i = 0; i < kFim.size(); ++i) {
    char c = fim[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kFim[i]) return false;
  }
  return true;
}

std::vector<std::string> ListarArquivos(const std::string& pasta, bool incluirSubpastas) {
  std::vector<std::string> saida;
  std::set<fs::path> visitadas;
  Listar(pasta, incluirSubpastas, visitadas, saida);
  return saida;
}

}  // namespace archive
