#include "archive/arquivo_zip.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "nfe/base/gravacao_arquivo.h"
#include "nfe/base/mensagens_sistema.h"
#include "nfe/base/plataforma.h"

namespace archive {

namespace {

// libzip's error, with the system's part in the program's words ("sem espaço no disco"
// rather than libzip's "Write error: No space left on device").
std::string TextoDoErro(const zip_error_t* erro) {
  if (zip_error_system_type(erro) == ZIP_ET_SYS && zip_error_code_system(erro) != 0)
    return nfe::MensagemDoSistema(std::error_code(zip_error_code_system(erro), std::generic_category()));
  zip_error_t copia;
  zip_error_init_with_code(&copia, zip_error_code_zip(erro));
  std::string texto = zip_error_strerror(&copia);
  zip_error_fini(&copia);
  return texto;
}

// What a failed run left under the zip's name: an empty file, or one of zero bytes
// only (its size reached the disk, its data did not). No archive is that; replacing
// it loses nothing.
bool RestoDeGravacao(const std::filesystem::path& caminho) {
  std::error_code erro;
  if (!std::filesystem::is_regular_file(caminho, erro)) return false;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) return false;
  return std::all_of(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>(),
                     [](char c) { return c == '\0'; });
}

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
  const std::filesystem::path final = nfe::CaminhoDoTexto(caminho);
  std::error_code existe;
  if (std::filesystem::exists(final, existe)) {
    // An archive already there is someone's, never replaced.
    if (!RestoDeGravacao(final)) {
      erro = "o arquivo já existe";
      return nullptr;
    }
    std::filesystem::remove(final, existe);
  }
  std::filesystem::path pasta = final.parent_path();
  nfe::RemoverSobras(pasta.empty() ? std::filesystem::path(".") : pasta);
  // libzip writes the archive to the temporary name; it is synced and renamed once
  // complete (libzip's own rename waits for no disk).
  const std::string temporario = nfe::TextoDoCaminho(nfe::CaminhoTemporario(final));
  int codigo = 0;
  zip_t* arquivo = zip_open(temporario.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (arquivo == nullptr) {
    zip_error_t detalhe;
    zip_error_init_with_code(&detalhe, codigo);
    erro = TextoDoErro(&detalhe);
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
  const std::filesystem::path final = nfe::CaminhoDoTexto(caminho_);
  const std::filesystem::path temporario = nfe::CaminhoTemporario(final);
  try {
    if (entradas_ == 0) {
      // libzip writes no file for an empty archive; an export that found nothing still
      // leaves a valid one: the end record alone.
      zip_discard(arquivo_);
      arquivo_ = nullptr;
      static const char kVazio[22] = {'P', 'K', 5, 6};
      nfe::GravarArquivo(temporario, std::string_view(kVazio, sizeof kVazio), true, final);
    } else {
      if (zip_close(arquivo_) != 0) {
        erro = erroLeitura_.empty() ? TextoDoErro(zip_get_error(arquivo_)) : erroLeitura_;
        return false;
      }
      arquivo_ = nullptr;
      nfe::SincronizarArquivo(temporario, final);
    }
    // Made meanwhile by someone else: still theirs.
    std::error_code existe;
    if (std::filesystem::exists(final, existe)) {
      std::filesystem::remove(temporario, existe);
      erro = "o arquivo já existe";
      return false;
    }
    nfe::ColocarNoLugar(temporario, final);
    return true;
  } catch (const nfe::ErroGravacao& falha) {
    std::error_code ignorado;
    std::filesystem::remove(temporario, ignorado);
    erro = nfe::MensagemDoSistema(falha.Motivo());
    return false;
  }
}

}  // namespace archive
