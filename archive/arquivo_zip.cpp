#include "archive/arquivo_zip.h"

#include <zip.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace archive {

struct ArquivoZip::Fonte {
  ArquivoZip* dono;
  std::size_t indice;
  QByteArray dados;  // while libzip reads this entry only
  qsizetype lidos = 0;
  zip_error_t erro;
};

namespace {

zip_int64_t Chamada(void* dados, void* saida, zip_uint64_t tamanho, zip_source_cmd_t comando) {
  return ArquivoZip::Responder(dados, saida, tamanho, static_cast<int>(comando));
}

}  // namespace

long long ArquivoZip::Responder(void* dados, void* saida, unsigned long long tamanho, int comando) {
  auto* fonte = static_cast<Fonte*>(dados);
  switch (static_cast<zip_source_cmd_t>(comando)) {
    case ZIP_SOURCE_OPEN:
      try {
        fonte->dados = fonte->dono->leitor_(fonte->indice);
      } catch (const std::exception& erro) {
        if (fonte->dono->erroLeitura_.empty()) fonte->dono->erroLeitura_ = erro.what();
        zip_error_set(&fonte->erro, ZIP_ER_READ, 0);
        return -1;
      }
      fonte->lidos = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const qsizetype resta = fonte->dados.size() - fonte->lidos;
      const qsizetype n = std::min<qsizetype>(resta, static_cast<qsizetype>(std::min<zip_uint64_t>(tamanho, 1u << 30)));
      if (n > 0) std::memcpy(saida, fonte->dados.constData() + fonte->lidos, static_cast<std::size_t>(n));
      fonte->lidos += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      fonte->dados = QByteArray();
      return 0;
    case ZIP_SOURCE_STAT: {
      // The size is unknown until the entry is read: libzip then writes it after the
      // data, with room for sizes past 4 GiB.
      auto* estado = ZIP_SOURCE_GET_ARGS(zip_stat_t, saida, tamanho, &fonte->erro);
      if (estado == nullptr) return -1;
      zip_stat_init(estado);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&fonte->erro, saida, tamanho);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&fonte->erro);
      delete fonte;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
      zip_error_set(&fonte->erro, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

ArquivoZip::ArquivoZip(zip* arquivo, std::string caminho, Leitor leitor)
    : arquivo_(arquivo), caminho_(std::move(caminho)), leitor_(std::move(leitor)) {}

ArquivoZip::~ArquivoZip() {
  if (arquivo_ != nullptr) zip_discard(arquivo_);
}

std::unique_ptr<ArquivoZip> ArquivoZip::Criar(const std::string& caminho, Leitor leitor,
                                              std::string& erro) {
  int codigo = 0;
  // EXCL: an archive already there is someone's, never replaced.
  zip_t* arquivo = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_EXCL, &codigo);
  if (arquivo == nullptr) {
    zip_error_t detalhe;
    zip_error_init_with_code(&detalhe, codigo);
    erro = codigo == ZIP_ER_EXISTS ? std::string("o arquivo já existe") : zip_error_strerror(&detalhe);
    zip_error_fini(&detalhe);
    return nullptr;
  }
  return std::unique_ptr<ArquivoZip>(new ArquivoZip(arquivo, caminho, std::move(leitor)));
}

bool ArquivoZip::Adicionar(const std::string& nome, std::size_t indice, std::string& erro) {
  auto* fonte = new Fonte{this, indice, {}, 0, {}};
  zip_error_init(&fonte->erro);
  zip_source_t* origem = zip_source_function(arquivo_, Chamada, fonte);
  if (origem == nullptr) {
    zip_error_fini(&fonte->erro);
    delete fonte;
    erro = zip_strerror(arquivo_);
    return false;
  }
  if (zip_file_add(arquivo_, nome.c_str(), origem, ZIP_FL_ENC_UTF_8) < 0) {
    erro = zip_error_code_zip(zip_get_error(arquivo_)) == ZIP_ER_EXISTS ? std::string("nome repetido no zip")
                                                                         : zip_strerror(arquivo_);
    zip_source_free(origem);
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
    arquivo_ = nullptr;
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
  erro = erroLeitura_.empty() ? std::string(zip_strerror(arquivo_)) : erroLeitura_;
  return false;
}

}  // namespace archive
