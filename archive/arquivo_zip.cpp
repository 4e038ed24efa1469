/*
 * Registers each entry with libzip as a callback source, so Adicionar stores only a name and an
 * index and the bytes are pulled when Fechar calls zip_close. libzip then sends open, read and
 * close commands, which Responder serves from one buffer, position and error shared by the
 * entries. That sharing works only while a single entry is open at a time. A reader's exception
 * becomes a failure code for libzip, and its text is what Fechar reports.
 */
#include "archive/arquivo_zip.h"

#include <zip.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace archive {

namespace {

zip_int64_t Chamada(void* dados, void* saida, zip_uint64_t tamanho, zip_source_cmd_t comando) {
  return ArquivoZip::Responder(dados, saida, tamanho, static_cast<int>(comando));
}

}  // namespace

long long ArquivoZip::Responder(void* dados, void* saida, unsigned long long tamanho, int comando) {
  const auto* fonte = static_cast<const Fonte*>(dados);
  ArquivoZip& dono = *fonte->dono;
  switch (static_cast<zip_source_cmd_t>(comando)) {
    case ZIP_SOURCE_OPEN:
      // The exception is turned into an error code here because it must not unwind through
      // libzip's C frames. The first message is kept, as the one nearest the cause.
      try {
        dono.dados_ = dono.leitor_(fonte->indice);
      } catch (const std::exception& erro) {
        if (dono.erroLeitura_.empty()) dono.erroLeitura_ = erro.what();
        zip_error_set(&dono.erro_, ZIP_ER_READ, 0);
        return -1;
      }
      dono.lidos_ = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const qsizetype resta = dono.dados_.size() - dono.lidos_;
      // Capping at 1 GiB before the cast keeps a huge unsigned size from turning negative. For 100
      // bytes and a 64-byte buffer the calls return 64, 36 and then 0, which libzip takes as the
      // end of the entry.
      const qsizetype n = std::min<qsizetype>(resta, static_cast<qsizetype>(std::min<zip_uint64_t>(tamanho, 1u << 30)));
      if (n > 0) std::memcpy(saida, dono.dados_.constData() + dono.lidos_, static_cast<std::size_t>(n));
      dono.lidos_ += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      // Drops the entry's bytes now, so that memory holds one entry rather than the last one until
      // the next open.
      dono.dados_ = QByteArray();
      return 0;
    case ZIP_SOURCE_STAT: {
      // The size is unknown until the entry is read: libzip then writes it after the
      // data, with room for sizes past 4 GiB.
      auto* estado = ZIP_SOURCE_GET_ARGS(zip_stat_t, saida, tamanho, &dono.erro_);
      // The macro gives null, with erro_ set, when libzip's buffer is too small for a zip_stat_t.
      if (estado == nullptr) return -1;
      zip_stat_init(estado);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&dono.erro_, saida, tamanho);
    case ZIP_SOURCE_FREE:
      return 0;  // fontes_ holds it until the ArquivoZip goes
    case ZIP_SOURCE_SUPPORTS:
      // Declares a source that is read forward only, so libzip does not ask it to seek.
      return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
      zip_error_set(&dono.erro_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

ArquivoZip::ArquivoZip(zip* arquivo, std::string caminho, Leitor leitor)
    : arquivo_(arquivo), caminho_(std::move(caminho)), leitor_(std::move(leitor)) {
  zip_error_init(&erro_);
}

ArquivoZip::~ArquivoZip() {
  // Frees the sources, which point into fontes_, before fontes_ goes.
  if (arquivo_ != nullptr) zip_discard(arquivo_);
  zip_error_fini(&erro_);
}

std::unique_ptr<ArquivoZip> ArquivoZip::Criar(const std::string& caminho, Leitor leitor,
                                              std::string& erro) {
  int codigo = 0;
  // EXCL: an archive already there is someone's, never replaced.
  zip_t* arquivo = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_EXCL, &codigo);
  if (arquivo == nullptr) {
    zip_error_t detalhe;
    zip_error_init_with_code(&detalhe, codigo);
    // No archive exists to ask for its error, so the text comes from the code alone. It is copied
    // into erro before zip_error_fini releases detalhe.
    erro = codigo == ZIP_ER_EXISTS ? std::string("o arquivo já existe") : zip_error_strerror(&detalhe);
    zip_error_fini(&detalhe);
    return nullptr;
  }
  return std::unique_ptr<ArquivoZip>(new ArquivoZip(arquivo, caminho, std::move(leitor)));
}

bool ArquivoZip::Adicionar(const std::string& nome, std::size_t indice, std::string& erro) {
  // The record must exist before the source, which is given its address; each failure path below
  // removes it again.
  Fonte& fonte = fontes_.emplace_back(Fonte{this, indice});
  zip_source_t* origem = zip_source_function(arquivo_, Chamada, &fonte);
  if (origem == nullptr) {
    fontes_.pop_back();
    erro = zip_strerror(arquivo_);
    return false;
  }
  if (zip_file_add(arquivo_, nome.c_str(), origem, ZIP_FL_ENC_UTF_8) < 0) {
    erro = zip_error_code_zip(zip_get_error(arquivo_)) == ZIP_ER_EXISTS ? std::string("nome repetido no zip")
                                                                         : zip_strerror(arquivo_);
    // libzip owns the source only once zip_file_add succeeds, so a refused one is freed here,
    // before the record it points to. The message was taken first.
    zip_source_free(origem);
    fontes_.pop_back();
    return false;
  }
  ++entradas_;
  return true;
}

bool ArquivoZip::Fechar(std::string& erro) {
  if (entradas_ == 0) {
    // libzip writes no file for an empty archive; an export that found nothing still
    // leaves a valid one: the end record alone.
    zip_discard(arquivo_);
    // Null tells the destructor that there is nothing left to discard, here and after a successful
    // zip_close. Neither Adicionar nor Fechar may be called after that.
    arquivo_ = nullptr;
    // The four signature bytes are followed by 18 zeros from the array's initialization: no
    // entries, no directory and no comment.
    static const char kVazio[22] = {'P', 'K', 5, 6};
    QSaveFile arquivo(QString::fromStdString(caminho_));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(kVazio, sizeof kVazio) != sizeof kVazio ||
        !arquivo.commit()) {
      erro = arquivo.errorString().toStdString();
      return false;
    }
    return true;
  }
  if (zip_close(arquivo_) == 0) {
    arquivo_ = nullptr;
    return true;
  }
  // A failed zip_close leaves the archive open, so arquivo_ is kept for the destructor to discard.
  // The reader's own message is preferred to libzip's general read error.
  erro = erroLeitura_.empty() ? std::string(zip_strerror(arquivo_)) : erroLeitura_;
  return false;
}

}  // namespace archive
