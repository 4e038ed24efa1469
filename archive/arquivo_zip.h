// A zip archive written entry by entry without holding the entries: libzip asks for
// each entry's bytes only while it writes the archive (in Fechar), in the order the
// entries were added, so a reader can fetch them from the server a few at a time.
// The archive is written under this program's temporary name beside the target
// (nfe/base/gravacao_arquivo.h), synced, and renamed when complete: a run that is
// killed or meets a full disk never leaves a truncated archive under the name.
#pragma once

#include <zip.h>

#include <QByteArray>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace archive {

class ArquivoZip {
 public:
  // Returns entry `indice`'s bytes; may raise std::exception, which fails Fechar.
  using Leitor = std::function<QByteArray(std::size_t indice)>;

  // Fails (empty pointer, `erro` set) when `caminho` exists already, unless what is
  // there is a failed run's leftover (an empty file, or zero bytes only), which is
  // removed. Errors of the system are said in Portuguese ("sem espaço no disco").
  static std::unique_ptr<ArquivoZip> Criar(const std::string& caminho, Leitor leitor,
                                           std::string& erro);
  ~ArquivoZip();
  ArquivoZip(const ArquivoZip&) = delete;
  ArquivoZip& operator=(const ArquivoZip&) = delete;

  // Adds entry `nome`, whose bytes the reader gives for `indice`. False (and `erro`)
  // when the name is in the archive already.
  bool Adicionar(const std::string& nome, std::size_t indice, std::string& erro);
  // Writes the archive (reading every entry), syncs it and renames it into place. False,
  // with nothing left under the name, when a read or a write failed or a file took the
  // name meanwhile.
  bool Fechar(std::string& erro);

  // libzip's questions about one entry's source (zip_source_callback's arguments).
  static long long Responder(void* dados, void* saida, unsigned long long tamanho, int comando);

 private:
  ArquivoZip(zip* arquivo, std::string caminho, Leitor leitor);
  // What libzip's callback is given for one entry. libzip keeps every entry's source
  // (about 400 bytes an entry of its own) until the archive is written; ours is kept
  // to these 16 bytes, in blocks: libzip reads one entry at a time, so the entry's
  // bytes, read position and error live once, below.
  struct Fonte {
    ArquivoZip* dono;
    std::size_t indice;
  };

  zip* arquivo_;
  std::string caminho_;
  Leitor leitor_;
  std::deque<Fonte> fontes_;  // never moved: libzip holds pointers to them
  std::size_t entradas_ = 0;
  QByteArray dados_;           // the entry libzip reads now
  qsizetype lidos_ = 0;
  zip_error_t erro_;           // the last source error, for ZIP_SOURCE_ERROR
  std::string erroLeitura_;    // the reader's own message, kept past libzip's
};

}  // namespace archive
