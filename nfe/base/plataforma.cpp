#include "nfe/base/plataforma.h"

#include <algorithm>
#include <limits>
#include <cerrno>
#include <system_error>
#include <vector>

#include "nfe/base/erros.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <fstream>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nfe {

std::filesystem::path CaminhoDoExecutavel() {
#if defined(_WIN32)
  // The size needed is not reported, so the buffer grows until the name fits (paths
  // may pass MAX_PATH with long-path support).
  std::vector<wchar_t> nome(MAX_PATH);
  for (;;) {
    const DWORD tamanho = GetModuleFileNameW(nullptr, nome.data(), static_cast<DWORD>(nome.size()));
    if (tamanho == 0) return {};
    // A truncated name returns the full buffer size, so only a smaller result is complete. From
    // 260 the buffer doubles up to 33280, and if that is still too small the path is empty.
    if (tamanho < nome.size()) return std::filesystem::path(std::wstring(nome.data(), tamanho));
    if (nome.size() >= 32768) return {};
    nome.resize(nome.size() * 2);
  }
#else
  std::error_code erro;
  std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) return {};
  return programa;
#endif
}

std::filesystem::path PastaDoExecutavel() {
  const std::filesystem::path programa = CaminhoDoExecutavel();
  if (programa.empty()) return ".";
  return programa.parent_path();
}

std::string TextoDoCaminho(const std::filesystem::path& caminho) {
  const std::u8string texto = caminho.u8string();
  return std::string(texto.begin(), texto.end());
}

std::filesystem::path CaminhoDoTexto(std::string_view texto) {
  // Building from char8_t tells the path that the bytes are UTF-8; building from plain char would
  // use the ANSI code page on Windows.
  return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

namespace {

[[noreturn]] void ErroDeLeitura(const std::string& caminho, int erro) {
  throw std::system_error(erro != 0 ? erro : EIO, std::generic_category(), caminho);
}

}  // namespace

#if defined(_WIN32)
// A name in the file system is a file, a folder or a link here: pipes and devices
// live under names of their own (\\.\), which status() does not call regular.
std::string LerInicioDoArquivo(const std::string& caminho, std::size_t limite) {
  const std::filesystem::path nome = CaminhoDoTexto(caminho);
  std::error_code erro;
  const std::filesystem::file_status estado = std::filesystem::status(nome, erro);
  if (!erro && estado.type() == std::filesystem::file_type::directory) ErroDeLeitura(caminho, EISDIR);
  if (!erro && std::filesystem::exists(estado) && !std::filesystem::is_regular_file(estado))
    throw ErroArquivoNaoComum("não é um arquivo comum");
  std::ifstream fluxo(nome, std::ios::binary);
  if (!fluxo) ErroDeLeitura(caminho, errno);
  std::string texto;
  char bloco[1 << 16];
  while (texto.size() < limite &&
         (fluxo.read(bloco, static_cast<std::streamsize>(std::min(sizeof bloco, limite - texto.size()))) ||
          fluxo.gcount() > 0))
    texto.append(bloco, static_cast<std::size_t>(fluxo.gcount()));
  if (fluxo.bad()) ErroDeLeitura(caminho, errno);
  return texto;
}
#else
std::string LerInicioDoArquivo(const std::string& caminho, std::size_t limite) {
  // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer;
  // on a regular file it changes nothing.
  const int descritor = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descritor < 0) ErroDeLeitura(caminho, errno);
  struct Fechar {
    int descritor;
    ~Fechar() { ::close(descritor); }
  } fechar{descritor};
  struct stat info {};
  if (::fstat(descritor, &info) != 0) ErroDeLeitura(caminho, errno);
  if (S_ISDIR(info.st_mode)) ErroDeLeitura(caminho, EISDIR);
  if (!S_ISREG(info.st_mode)) {
    const char* tipo = S_ISFIFO(info.st_mode)                            ? " (é um FIFO)"
                       : S_ISSOCK(info.st_mode)                          ? " (é um socket)"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? " (é um dispositivo)"
                                                                          : "";
    throw ErroArquivoNaoComum(std::string("não é um arquivo comum") + tipo);
  }
  // The size is a first guess only: a file still being written grows meanwhile, and
  // the read goes on to its end. One byte more than the size sees the end in one call.
  std::string texto(std::min(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 1, limite), '\0');
  std::size_t lidos = 0;
  while (lidos < limite) {
    if (lidos == texto.size()) texto.resize(std::min(texto.size() * 2, limite));
    const ssize_t n = ::read(descritor, texto.data() + lidos, texto.size() - lidos);
    if (n < 0) {
      if (errno == EINTR) continue;
      ErroDeLeitura(caminho, errno);
    }
    if (n == 0) break;
    lidos += static_cast<std::size_t>(n);
  }
  texto.resize(lidos);
  return texto;
}
#endif

std::string LerArquivoInteiro(const std::string& caminho) {
  return LerInicioDoArquivo(caminho, std::numeric_limits<std::size_t>::max());
}

bool EhTerminal(std::FILE* fluxo) {
#if defined(_WIN32)
  return _isatty(_fileno(fluxo)) != 0;
#else
  return isatty(fileno(fluxo)) != 0;
#endif
}

void ManterMemoriaLiberada(std::size_t limiteDevolucao, std::size_t limiteMapeamento) {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(limiteDevolucao));
  // Zero leaves the threshold untouched, since setting it to 0 would give each block its own
  // mapping.
  if (limiteMapeamento != 0) mallopt(M_MMAP_THRESHOLD, static_cast<int>(limiteMapeamento));
#else
  // The Windows heap decommits by its own measure and has no setting for it.
  static_cast<void>(limiteDevolucao);
  static_cast<void>(limiteMapeamento);
#endif
}

std::FILE* AbrirParaGravar(const std::filesystem::path& caminho) {
#if defined(_WIN32)
  return _wfopen(caminho.c_str(), L"wb");
#else
  // "e": the descriptor is not inherited by the worker processes started meanwhile.
  return std::fopen(caminho.c_str(), "wbe");
#endif
}

bool GravarNoDisco(std::FILE* arquivo) {
  // The flush must come first: the sync below covers only what has left the stream's own buffer.
  if (std::fflush(arquivo) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(arquivo)) == 0;
#else
  return fdatasync(fileno(arquivo)) == 0;
#endif
}

#if !defined(_WIN32)
namespace {

// A folder opened for its descriptor; closed on leaving.
class PastaAberta {
 public:
  explicit PastaAberta(const std::filesystem::path& pasta)
      : fd_(open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~PastaAberta() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  PastaAberta(const PastaAberta&) = delete;
  PastaAberta& operator=(const PastaAberta&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace
#endif

bool SincroniaPorSistemaDeArquivos() {
#if defined(__linux__)
  return true;
#else
  return false;
#endif
}

#if !defined(_WIN32)
namespace {

std::error_code ErroAtual() { return {errno, std::generic_category()}; }

}  // namespace
#endif

std::error_code GravarArquivoNoDisco(const std::filesystem::path& caminho) {
#if defined(_WIN32)
  const int fd = _wopen(caminho.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return {errno, std::generic_category()};
  const bool gravado = _commit(fd) == 0;
  const std::error_code erro = gravado ? std::error_code() : std::error_code(errno, std::generic_category());
  _close(fd);
  return erro;
#else
  const int fd = open(caminho.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return ErroAtual();
  const std::error_code erro = fdatasync(fd) == 0 ? std::error_code() : ErroAtual();
  if (close(fd) != 0 && !erro) return ErroAtual();
  return erro;
#endif
}

std::error_code GravarSistemaDeArquivosNoDisco(const std::filesystem::path& pasta) {
#if defined(__linux__)
  const PastaAberta aberta(pasta);
  if (aberta.fd() < 0 || syncfs(aberta.fd()) != 0 || fsync(aberta.fd()) != 0) return ErroAtual();
  return {};
#else
  static_cast<void>(pasta);
  return std::make_error_code(std::errc::function_not_supported);
#endif
}

std::error_code GravarPastaNoDisco(const std::filesystem::path& pasta) {
#if defined(_WIN32)
  static_cast<void>(pasta);
  return {};
#else
  const PastaAberta aberta(pasta);
  if (aberta.fd() < 0 || fsync(aberta.fd()) != 0) return ErroAtual();
  return {};
#endif
}

long IdDoProcesso() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

bool ProcessoVivo(long identificador) {
  // To kill, zero and negative numbers mean process groups, not one process.
  if (identificador <= 0) return false;
#if defined(_WIN32)
  HANDLE processo = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(identificador));
  // Being denied access still proves that the process exists.
  if (processo == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD codigo = 0;
  // A process that has ended can still be opened while someone holds a handle to it, so the exit
  // code decides.
  const bool vivo = GetExitCodeProcess(processo, &codigo) && codigo == STILL_ACTIVE;
  CloseHandle(processo);
  return vivo;
#else
  // Signal 0 only asks whether the process exists; EPERM means it does, owned by
  // another user.
  return kill(static_cast<pid_t>(identificador), 0) == 0 || errno == EPERM;
#endif
}

}  // namespace nfe
