/*
 * Collects written files under temporary names until Commit moves them to their final ones. Write
 * calls Commit itself once the oldest pending file has waited long enough, and the destructor does
 * so for the rest; the wait is checked only inside Write, so an idle batch stays pending. Without
 * a file-system sync on the platform, Write finishes each file alone and leaves nothing pending.
 * Scope sets the per-thread pointer that Current returns.
 */
#include "danfe/motor/file_batch.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>
#include <system_error>

#include "nfe/base/plataforma.h"

namespace danfe::motor {

namespace {

constexpr std::string_view kSuffix = ".queltra-parcial";

thread_local FileBatch* current = nullptr;

std::filesystem::path PathOf(const QString& text) { return nfe::CaminhoDoTexto(text.toStdString()); }

std::string Named(const std::filesystem::path& path) { return nfe::TextoDoCaminho(path); }

// The process that wrote a temporary file, from its name; 0 when the name is not one.
long WriterOf(const std::string& name) {
  if (name.size() <= kSuffix.size() + 2 || name.front() != '.' || !name.ends_with(kSuffix)) return 0;
  const std::string stem = name.substr(0, name.size() - kSuffix.size());
  // The final name may hold dots too, so the last one marks the number: ".nota.pdf.412" gives 412.
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot + 1 == stem.size()) return 0;
  long process = 0;
  for (size_t i = dot + 1; i < stem.size(); ++i) {
    // The limit is tested before multiplying, so the result never passes 1,000,000,009 and fits a
    // 32-bit long.
    if (stem[i] < '0' || stem[i] > '9' || process > 100'000'000) return 0;
    process = process * 10 + (stem[i] - '0');
  }
  return process;
}

}  // namespace

FileBatch::FileBatch(std::chrono::milliseconds commitEvery) : commitEvery_(commitEvery) {}

FileBatch::~FileBatch() {
  // An exception leaving a destructor would end the program.
  try {
    Commit();
  } catch (const std::exception&) {
    // Nothing is left under a final name half-written; what failed is not renamed.
  }
}

std::filesystem::path FileBatch::TemporaryPath(const std::filesystem::path& final) {
  std::filesystem::path name = ".";
  name += final.filename();
  name += "." + std::to_string(nfe::IdDoProcesso());
  name += std::string(kSuffix);
  // Staying in the final folder keeps the later rename within one file system.
  return final.parent_path() / name;
}

int FileBatch::RemoveLeftovers(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const long writer = WriterOf(Named(it->path().filename()));
    // This process's own files may still be pending, and a living process may yet rename its own.
    if (writer == 0 || writer == nfe::IdDoProcesso() || nfe::ProcessoVivo(writer)) continue;
    std::error_code ignored;
    if (std::filesystem::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

void FileBatch::Write(const QString& path, const QByteArray& bytes) {
  if (!nfe::SincroniaPorSistemaDeArquivos()) {
    // No way to sync many files at once: each is synced and renamed as it is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      throw std::runtime_error(("could not write " + path + ": " + file.errorString()).toStdString());
    return;
  }
  const std::filesystem::path final = PathOf(path);
  std::filesystem::path folder = final.parent_path();
  if (folder.empty()) folder = ".";
  // The insert succeeds only the first time, so a folder is scanned once per batch.
  if (cleaned_.insert(folder).second) RemoveLeftovers(folder);
  const std::filesystem::path temporary = TemporaryPath(final);
  QFile file(QString::fromStdString(Named(temporary)));
  // The flush hands Qt's buffer to the system, so a full disk shows here and the later sync covers
  // every byte.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    // Taken before close, which clears the error text.
    const QString reason = file.errorString();
    file.close();
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error(("could not write " + path + ": " + reason).toStdString());
  }
  file.close();
  if (pending_.empty()) firstPending_ = std::chrono::steady_clock::now();
  pending_.push_back({temporary, final});
  // An exception from this Commit may name earlier files rather than path.
  if (std::chrono::steady_clock::now() - firstPending_ >= commitEvery_) Commit();
}

void FileBatch::Commit() {
  if (pending_.empty()) return;
  std::vector<Pending> pending;
  // Emptied before any work, so a failed file is not tried again by a later Commit.
  pending.swap(pending_);
  std::set<std::filesystem::path> folders;
  for (const Pending& p : pending) folders.insert(p.final.parent_path().empty() ? "." : p.final.parent_path());
  std::string failed;
  std::set<std::filesystem::path> unsynced;
  // Folders may lie on different file systems, so each is synced, all before the first rename.
  for (const std::filesystem::path& folder : folders)
    if (!nfe::GravarSistemaDeArquivosNoDisco(folder)) unsynced.insert(folder);
  for (const Pending& p : pending) {
    const std::filesystem::path folder = p.final.parent_path().empty() ? "." : p.final.parent_path();
    std::error_code error;
    // A file whose data may not be on the disk keeps its temporary name: renamed, a
    // crash could leave it torn under the final one.
    if (unsynced.count(folder) == 0) std::filesystem::rename(p.temporary, p.final, error);
    else error = std::make_error_code(std::errc::io_error);
    if (error) {
      std::error_code ignored;
      std::filesystem::remove(p.temporary, ignored);
      failed += (failed.empty() ? "" : "; ") + Named(p.final) + ": " + error.message();
    }
  }
  // A rename changes the folder, which needs its own sync for the new names to survive a crash. A
  // failure here is reported although the files already have their final names.
  for (const std::filesystem::path& folder : folders)
    if (unsynced.count(folder) == 0 && !nfe::GravarPastaNoDisco(folder))
      failed += (failed.empty() ? "" : "; ") + Named(folder) + ": could not sync the folder";
  if (!failed.empty()) throw std::runtime_error("could not write " + failed);
}

FileBatch* FileBatch::Current() { return current; }

// Keeping the earlier pointer lets scopes nest; they must end in reverse order, on the thread that
// opened them.
FileBatch::Scope::Scope(FileBatch& batch) : previous_(current) { current = &batch; }

FileBatch::Scope::~Scope() { current = previous_; }

}  // namespace danfe::motor
