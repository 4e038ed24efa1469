// Files written as one batch, durable with one wait for the disk instead of one per
// file. A file written alone is synced before it is renamed into place, so its final
// name never holds a torn file after a crash; that wait, per PDF, was most of the time
// a batch spent writing to a real disk. A batch keeps the same promise for all of its
// files at once: each is written under a temporary name beside its final one, the file
// system is synced once (at the end, or every few seconds of a long batch), and only
// then are they renamed into place.
//
// Temporary names are ".<final name>.<process>.queltra-parcial". A run that died leaves
// them behind; the first write of a later batch into the same folder removes those of
// processes that are no longer running.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace danfe::motor {

class FileBatch {
 public:
  // Files are renamed into place at the latest this long after the first of them was
  // written.
  explicit FileBatch(std::chrono::milliseconds commitEvery = std::chrono::seconds(3));
  // Commits what is pending; a failure then is lost, so callers that report call
  // Commit themselves.
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Writes bytes for path (its folder must exist); path holds them once the batch
  // commits. Throws std::runtime_error naming the file when it cannot be written.
  void Write(const QString& path, const QByteArray& bytes);

  // Syncs and renames every pending file into place. Throws std::runtime_error naming
  // the files that could not be, after trying all of them (their temporary files are
  // removed).
  void Commit();

  // The batch the calling thread writes through, or null; set by Scope.
  static FileBatch* Current();

  // Makes batch the calling thread's current one while it lives.
  class Scope {
   public:
    explicit Scope(FileBatch& batch);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FileBatch* previous_;
  };

  // The temporary name of a final path, for this process.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& final);
  // Removes folder's temporary files of processes no longer running; the number removed.
  static int RemoveLeftovers(const std::filesystem::path& folder);

 private:
  struct Pending {
    std::filesystem::path temporary, final;
  };
  std::chrono::milliseconds commitEvery_;
  std::chrono::steady_clock::time_point firstPending_;
  std::vector<Pending> pending_;
  std::set<std::filesystem::path> cleaned_;
};

}  // namespace danfe::motor
