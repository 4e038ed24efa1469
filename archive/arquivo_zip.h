// A zip archive written entry by entry without holding the entries: libzip asks for
// each entry's bytes only while it writes the archive (in Fechar), in the order the
// entries were added, so a reader can fetch them from the server a few at a time.
// libzip writes to a temporary file beside the target and renames it when complete:
// a run that is killed never leaves a truncated archive under the name.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct zip;

namespace archive {

class ArquivoZip {
 public:
  // Returns entry `indice`'s bytes; may raise std::exception, which fails Fechar.
  using Leitor = std::function<QByteArray(std::size_t indice)>;

  // Fails (empty pointer, `erro` set) when `caminho` exists already or cannot be made.
  static std::unique_ptr<ArquivoZip> Criar(const std::string& caminho, Leitor leitor,
                                           std::string& erro);
  ~ArquivoZip();
  ArquivoZip(const ArquivoZip&) = delete;
  ArquivoZip& operator=(const ArquivoZip&) = delete;

  // Adds entry `nome`, whose bytes the reader gives for `indice`. False (and `erro`)
  // when the name is in the archive already.
  bool Adicionar(const std::string& nome, std::size_t indice, std::string& erro);
  // Writes the archive (reading every entry) and renames it into place. False, with
  // nothing left under the name, when a read or a write failed.
  bool Fechar(std::string& erro);

  // libzip's questions about one entry's source (zip_source_callback's arguments).
  static long long Responder(void* dados, void* saida, unsigned long long tamanho, int comando);

 private:
  ArquivoZip(zip* arquivo, std::string caminho, Leitor leitor);
  struct Fonte;

  zip* arquivo_;
  std::string caminho_;
  Leitor leitor_;
  std::size_t entradas_ = 0;
  std::string erroLeitura_;  // the reader's own message, kept past libzip's
};

}  // namespace archive
