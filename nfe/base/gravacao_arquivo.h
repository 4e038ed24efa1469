// Writing a file so that its final name only ever holds it whole. Every step is
// checked to its end (write, flush, sync, close): a full disk often shows only when
// the buffered bytes are flushed or synced, and a file whose error went unseen there
// looks whole to the next run, which then refuses to replace it.
//
// A file is written under a temporary name beside its final one,
// ".<final name>.<process>.queltra-parcial", and renamed into place once its bytes are
// on the disk. A run that died leaves such names behind; RemoverSobras clears those
// of processes that are no longer running.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace nfe {

// A file that could not be written: what() is "<file>: <the system's reason, in
// Portuguese>", e.g. "/saida/K-nfe.xml: sem espaço no disco".
class ErroGravacao : public std::runtime_error {
 public:
  ErroGravacao(const std::filesystem::path& arquivo, std::error_code motivo);
  const std::filesystem::path& Arquivo() const { return arquivo_; }
  std::error_code Motivo() const { return motivo_; }

 private:
  std::filesystem::path arquivo_;
  std::error_code motivo_;
};

// Writes bytes to caminho (created, or emptied), flushes and closes it; with
// sincronizar, waits for its data to be on the disk before closing. On any failure
// the file is removed and ErroGravacao raised, naming `nome` (the name users know the
// file by; caminho when empty).
void GravarArquivo(const std::filesystem::path& caminho, std::string_view bytes, bool sincronizar,
                   const std::filesystem::path& nome = {});

// Waits until caminho's data is on the disk (a file written by someone else's code,
// such as a library). Raises ErroGravacao naming `nome` (caminho when empty).
void SincronizarArquivo(const std::filesystem::path& caminho, const std::filesystem::path& nome = {});

// Renames temporario, whose data is on the disk, to final (replacing a file there)
// and makes the rename durable. On failure temporario is removed and ErroGravacao
// raised naming final.
void ColocarNoLugar(const std::filesystem::path& temporario, const std::filesystem::path& final);

// bytes under final, whole or not at all: written and synced under the temporary
// name, then put in place. A file already there is replaced. Raises ErroGravacao.
void GravarNoLugar(const std::filesystem::path& final, std::string_view bytes);

// The temporary name this process writes final under.
std::filesystem::path CaminhoTemporario(const std::filesystem::path& final);

// Whether nome is a temporary name of this program's (of any process).
bool EhNomeTemporario(std::string_view nome);

// Removes pasta's temporary files of processes no longer running; the number removed.
int RemoverSobras(const std::filesystem::path& pasta);

}  // namespace nfe
