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

// The system's reasons a listing meets most, in the program's language; any other
// keeps the system's own text.
std::string Razao(const std::error_code& erro) {
  if (erro == std::errc::permission_denied || erro == std::errc::operation_not_permitted)
    return "permissão negada";
  if (erro == std::errc::too_many_symbolic_link_levels) return "ligações simbólicas em ciclo";
  if (erro == std::errc::no_such_file_or_directory) return "não existe";
  return erro.message();
}

std::string MotivoDoTipo(fs::file_type tipo) {
  switch (tipo) {
    case fs::file_type::fifo: return "não é um arquivo comum (é um FIFO)";
    case fs::file_type::socket: return "não é um arquivo comum (é um socket)";
    case fs::file_type::block:
    case fs::file_type::character: return "não é um arquivo comum (é um dispositivo)";
    case fs::file_type::not_found: return "ligação para um caminho que não existe";
    default: return "não é um arquivo comum";
  }
}

class Listador {
 public:
  Listador(bool incluirSubpastas, Listagem& saida)
      : incluirSubpastas_(incluirSubpastas), saida_(saida) {}

  // The folder given: whatever stops it from being listed is said, and marks the
  // whole listing as failed.
  void ListarPastaDada(const std::string& pasta) {
    std::error_code erro;
    const fs::file_status estado = fs::status(pasta, erro);
    if (estado.type() == fs::file_type::not_found) {
      Falhar(pasta, "a pasta não existe");
    } else if (erro) {
      Falhar(pasta, "a pasta não pôde ser lida (" + Razao(erro) + ")");
    } else if (!fs::is_directory(estado)) {
      Falhar(pasta, "não é uma pasta");
    } else if (!Listar(pasta)) {
      saida_.pastaInvalida = true;
    }
  }

 private:
  void Falhar(const std::string& pasta, std::string motivo) {
    saida_.problemas.push_back({pasta, std::move(motivo)});
    saida_.pastaInvalida = true;
  }

  // False when the folder could not be opened at all (the problem is noted).
  bool Listar(const std::string& pasta) {
    std::error_code erro;
    const fs::path canonica = fs::canonical(pasta, erro);
    if (!erro && !visitadas_.insert(canonica).second) return true;
    fs::directory_iterator it(pasta, erro);
    if (erro) {
      saida_.problemas.push_back({pasta, "a pasta não pôde ser lida (" + Razao(erro) + ")"});
      return false;
    }
    for (; it != fs::directory_iterator(); it.increment(erro)) {
      const std::string nome = it->path().filename().string();
      const std::string caminho = pasta + kSeparador + nome;
      // The kind of what a link points to: a link to a folder is entered, a link to a
      // regular file is listed.
      std::error_code erroTipo;
      const fs::file_status estado = it->status(erroTipo);
      if (fs::is_directory(estado)) {
        if (incluirSubpastas_) Listar(caminho);
      } else if (NomeDeNotaFiscal(nome)) {
        if (fs::is_regular_file(estado)) {
          saida_.arquivos.push_back(caminho);
        } else if (erroTipo && estado.type() != fs::file_type::not_found) {
          saida_.problemas.push_back({caminho, Razao(erroTipo)});
        } else {
          saida_.problemas.push_back({caminho, MotivoDoTipo(estado.type())});
        }
      }
    }
    // The folder ended early: the entries after this point were not seen.
    if (erro) saida_.problemas.push_back({pasta, "a pasta não pôde ser lida até o fim (" + Razao(erro) + ")"});
    return true;
  }

  bool incluirSubpastas_;
  Listagem& saida_;
  std::set<fs::path> visitadas_;
};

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

Listagem ListarArquivos(const std::string& pasta, bool incluirSubpastas) {
  Listagem saida;
  Listador(incluirSubpastas, saida).ListarPastaDada(pasta);
  return saida;
}

}  // namespace archive
