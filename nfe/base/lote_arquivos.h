// Files written as one batch, durable with one wait for the disk instead of one per
// file. A file written alone is synced before it is renamed into place, so its final
// name never holds a torn file after a crash; that wait, per file, was most of the
// time a batch of PDFs or exported XML spent on a real disk. A batch keeps the same
// promise for all of its files at once: each is written and checked to its end under
// its temporary name (gravacao_arquivo.h), the file system is synced once (when the
// batch is concluded, or every few seconds of a long one), and only then are the
// files renamed into place.
//
// Where many files cannot be synced at once (SincroniaPorSistemaDeArquivos), each is
// synced and put in place as it is written. One thread uses a batch.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "nfe/base/gravacao_arquivo.h"

namespace nfe {

class LoteDeArquivos {
 public:
  // Files are put in place at the latest this long after the first of them was written.
  explicit LoteDeArquivos(std::chrono::milliseconds prazo = std::chrono::seconds(3));
  // Concludes what is pending; its failures are then lost, so callers that report
  // call Concluir themselves.
  ~LoteDeArquivos();
  LoteDeArquivos(const LoteDeArquivos&) = delete;
  LoteDeArquivos& operator=(const LoteDeArquivos&) = delete;

  // Writes bytes for final (its folder must exist); final holds them once the batch is
  // concluded, and a later Gravar of the same final before that replaces them. Raises
  // ErroGravacao naming final when its bytes cannot be written (nothing is left of
  // them). The first write into a folder removes the temporary files dead runs left
  // there.
  void Gravar(const std::filesystem::path& final, std::string_view bytes);

  // Whether final was written and is not in place yet.
  bool Pendente(const std::filesystem::path& final) const { return pendentes_.contains(final); }

  // Syncs and puts every pending file in place. Returns the files that could not be
  // (their temporary files removed), with those of the conclusions Gravar made on its
  // own since the last call, after trying all of them.
  std::vector<ErroGravacao> Concluir();

  // Files put in place since the batch began.
  std::int64_t Colocados() const { return colocados_; }

 private:
  std::chrono::milliseconds prazo_;
  std::chrono::steady_clock::time_point primeiroPendente_;
  std::map<std::filesystem::path, std::filesystem::path> pendentes_;  // final -> temporary
  std::set<std::filesystem::path> limpas_;                            // folders whose leftovers went
  std::vector<ErroGravacao> falhas_;                                  // of conclusions not yet returned
  std::int64_t colocados_ = 0;
};

}  // namespace nfe
