// The PDFs of a run written as one batch (nfe/base/lote_arquivos.h): each under a
// temporary name until the file system has been synced once for all of them, so a
// crash never leaves a torn PDF under its final name and the run waits for the disk
// once every few seconds rather than once per file. Code that writes a PDF finds the
// batch its thread writes through with Current().
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

#include "nfe/base/lote_arquivos.h"

namespace danfe::motor {

class FileBatch {
 public:
  // Files are renamed into place at the latest this long after the first of them was
  // written.
  explicit FileBatch(std::chrono::milliseconds commitEvery = std::chrono::seconds(3));
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Writes bytes for path (its folder must exist); path holds them once the batch
  // commits, and a later Write of the same path before that replaces them. Throws
  // nfe::ErroGravacao naming the file when it cannot be written.
  void Write(const QString& path, const QByteArray& bytes);

  // Syncs and renames every pending file into place. Throws std::runtime_error naming
  // each file that could not be ("<file>: <reason>; <file>: <reason>"), after trying
  // all of them (their temporary files are removed); failures of the commits Write
  // made by itself are reported here too.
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

 private:
  nfe::LoteDeArquivos files_;
};

}  // namespace danfe::motor
