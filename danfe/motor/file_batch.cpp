/*
 * Passes PDF bytes on to a set of pending files and lets code deeper in the call chain find that
 * set through a per-thread pointer.
 */
#include "danfe/motor/file_batch.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/base/plataforma.h"

namespace danfe::motor {

namespace {

thread_local FileBatch* current = nullptr;

}  // namespace

FileBatch::FileBatch(std::chrono::milliseconds commitEvery) : files_(commitEvery) {}

void FileBatch::Write(const QString& path, const QByteArray& bytes) {
  files_.Gravar(nfe::CaminhoDoTexto(path.toStdString()),
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void FileBatch::Commit() {
  const std::vector<nfe::ErroGravacao> failures = files_.Concluir();
  if (failures.empty()) return;
  std::string text;
  for (const nfe::ErroGravacao& failure : failures) text += (text.empty() ? "" : "; ") + std::string(failure.what());
  throw std::runtime_error(text);
}

FileBatch* FileBatch::Current() { return current; }

// Keeping the earlier pointer lets scopes nest: with A outside and B inside, leaving B makes A
// current again, and leaving A restores null.
FileBatch::Scope::Scope(FileBatch& batch) : previous_(current) { current = &batch; }

FileBatch::Scope::~Scope() { current = previous_; }

}  // namespace danfe::motor
