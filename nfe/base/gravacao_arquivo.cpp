/*
 * Writes files so that a final name receives its content in one step. GravarNoLugar writes and
 * syncs a temporary file beside the target, then ColocarNoLugar renames it and syncs the folder.
 * The temporary name carries the writer's process number, which lets RemoverSobras tell leftovers
 * of ended processes from files still being written. Failed writes and renames delete the
 * temporary file and throw ErroGravacao, which names the final path when the caller supplies it.
 */
#include "nfe/base/gravacao_arquivo.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "nfe/base/mensagens_sistema.h"
#include "nfe/base/plataforma.h"

namespace nfe {

namespace {

constexpr std::string_view kSufixo = ".queltra-parcial";

// errno as an error code; a C library that failed without saying why still fails.
std::error_code ErroAtual() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// The process that wrote a temporary file, from its name; 0 when the name is not one.
long EscritorDe(std::string_view nome) {
  // Before the suffix there must be at least a dot, a second dot and a digit:
  // ".nota.xml.1234.queltra-parcial" gives 1234.
  if (nome.size() <= kSufixo.size() + 2 || nome.front() != '.' || !nome.ends_with(kSufixo)) return 0;
  const std::string_view raiz = nome.substr(0, nome.size() - kSufixo.size());
  const std::size_t ponto = raiz.rfind('.');
  if (ponto == std::string_view::npos || ponto + 1 == raiz.size()) return 0;
  long processo = 0;
  for (std::size_t i = ponto + 1; i < raiz.size(); ++i) {
    // The limit is tested before multiplying, so the largest result is 1,000,000,009, which fits a
    // 32-bit long.
    if (raiz[i] < '0' || raiz[i] > '9' || processo > 100'000'000) return 0;
    processo = processo * 10 + (raiz[i] - '0');
  }
  return processo;
}

std::filesystem::path PastaDe(const std::filesystem::path& arquivo) {
  std::filesystem::path pasta = arquivo.parent_path();
  return pasta.empty() ? std::filesystem::path(".") : pasta;
}

}  // namespace

ErroGravacao::ErroGravacao(const std::filesystem::path& arquivo, std::error_code motivo)
    : std::runtime_error(TextoDoCaminho(arquivo) + ": " + MensagemDoSistema(motivo)),
      arquivo_(arquivo),
      motivo_(motivo) {}

void GravarArquivo(const std::filesystem::path& caminho, std::string_view bytes, bool sincronizar,
                   const std::filesystem::path& nome) {
  const std::filesystem::path& dito = nome.empty() ? caminho : nome;
  // Cleared so that ErroAtual cannot report an error left by an earlier call.
  errno = 0;
  std::FILE* arquivo = AbrirParaGravar(caminho);
  if (arquivo == nullptr) throw ErroGravacao(dito, ErroAtual());
  // Each step's error is its own: a full disk may show at the write, at the flush of
  // the last buffered bytes, at the sync (delayed allocation) or only at the close.
  std::error_code erro;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), arquivo) != bytes.size()) {
    erro = ErroAtual();
  } else if (std::fflush(arquivo) != 0) {
    erro = ErroAtual();
  } else if (sincronizar && !GravarNoDisco(arquivo)) {
    erro = ErroAtual();
  }
  errno = 0;
  // The file is closed even after a failed step, and the first error is the one kept.
  if (std::fclose(arquivo) != 0 && !erro) erro = ErroAtual();
  if (erro) {
    std::error_code ignorado;
    std::filesystem::remove(caminho, ignorado);
    throw ErroGravacao(dito, erro);
  }
}

void SincronizarArquivo(const std::filesystem::path& caminho, const std::filesystem::path& nome) {
  if (const std::error_code erro = GravarArquivoNoDisco(caminho))
    throw ErroGravacao(nome.empty() ? caminho : nome, erro);
}

void ColocarNoLugar(const std::filesystem::path& temporario, const std::filesystem::path& final) {
  std::error_code erro;
  std::filesystem::rename(temporario, final, erro);
  if (erro) {
    std::error_code ignorado;
    std::filesystem::remove(temporario, ignorado);
    throw ErroGravacao(final, erro);
  }
  // A failure here is reported although the rename is done: the new file is already in place.
  if (const std::error_code pasta = GravarPastaNoDisco(PastaDe(final))) throw ErroGravacao(final, pasta);
}

void GravarNoLugar(const std::filesystem::path& final, std::string_view bytes) {
  const std::filesystem::path temporario = CaminhoTemporario(final);
  // The bytes must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  GravarArquivo(temporario, bytes, true, final);
  ColocarNoLugar(temporario, final);
}

std::filesystem::path CaminhoTemporario(const std::filesystem::path& final) {
  std::string nome = ".";
  nome += TextoDoCaminho(final.filename());
  nome += '.';
  nome += std::to_string(IdDoProcesso());
  nome += kSufixo;
  // Staying in the target's folder keeps the rename within one file system.
  return final.parent_path() / CaminhoDoTexto(nome);
}

bool EhNomeTemporario(std::string_view nome) { return EscritorDe(nome) != 0; }

int RemoverSobras(const std::filesystem::path& pasta) {
  int removidos = 0;
  std::error_code erro;
  // A folder that cannot be read ends the loop without an exception, and the count so far is
  // returned.
  for (std::filesystem::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    const long escritor = EscritorDe(TextoDoCaminho(it->path().filename()));
    // Files of this process or of one still running may be in use, so they are left alone.
    if (escritor == 0 || escritor == IdDoProcesso() || ProcessoVivo(escritor)) continue;
    std::error_code ignorado;
    if (std::filesystem::remove(it->path(), ignorado)) ++removidos;
  }
  return removidos;
}

}  // namespace nfe
