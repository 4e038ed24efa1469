/*
 * Loads the certificates of a folder into one OpenSSL store and checks signers' chains against it.
 * Loading happens once and fails if nothing was added, so a loaded object has at least one
 * authority to check against. Each check then works in a context of its own over that store and
 * reports failure in the returned result rather than by an exception. OpenSSL's error queue
 * belongs to the thread and outlives a call, so both loading and checking clear it before they
 * finish.
 */
#include "assinatura/autoridades.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "nfe/base/plataforma.h"

namespace assinatura {
namespace {

// An unreadable or empty file gives an empty list, as does one holding no certificate, so a stray
// file in the folder does not stop the loading.
std::vector<Certificado509> CertificadosDoArquivo(const std::filesystem::path& arquivo) {
  std::vector<Certificado509> certificados;
  std::ifstream fluxo(arquivo, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(fluxo)), std::istreambuf_iterator<char>());
  // BIO_new_mem_buf takes the length as an int, so a larger file would be cut or misread by the
  // cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return certificados;
  {
    BIO* entrada = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    if (entrada == nullptr) return certificados;
    // Each call reads on from where the last one stopped and returns null at the end or at a block
    // it cannot parse; certificates read before that are kept.
    while (X509* lido = PEM_read_bio_X509(entrada, nullptr, nullptr, nullptr))
      certificados.emplace_back(lido);
    BIO_free(entrada);
  }
  // DER is tried only when no PEM block was found, and yields one certificate at most.
  if (certificados.empty()) {
    const unsigned char* leitura = reinterpret_cast<const unsigned char*>(bytes.data());
    if (X509* lido = d2i_X509(nullptr, &leitura, static_cast<long>(bytes.size()))) certificados.emplace_back(lido);
  }
  // The reading leaves "no more PEM" or "not DER" on this thread's error queue.
  ERR_clear_error();
  return certificados;
}

// OpenSSL's reasons in the program's language for the ones a user meets; the others
// keep OpenSSL's text.
std::string Razao(int erro) {
  switch (erro) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
      return "o emissor do certificado não está entre as autoridades dadas";
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return "a raiz da cadeia não está entre as autoridades dadas";
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return "um certificado da cadeia estava vencido";
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return "um certificado da cadeia ainda não era válido";
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return "a assinatura de um certificado da cadeia não confere";
    default:
      return X509_verify_cert_error_string(erro);
  }
}

}  // namespace

Autoridades Autoridades::DaPasta(const std::filesystem::path& pasta) {
  Autoridades autoridades;
  autoridades.loja_.reset(X509_STORE_new());
  if (!autoridades.loja_) throw ErroAutoridades("sem memória para as autoridades");
  std::error_code erro;
  std::filesystem::directory_iterator arquivos(pasta, erro);
  if (erro) throw ErroAutoridades(nfe::TextoDoCaminho(pasta) + ": pasta de autoridades ilegível");
  for (const std::filesystem::directory_entry& entrada : arquivos) {
    // Subfolders are not entered; only regular files directly in the folder are read.
    if (!entrada.is_regular_file(erro)) continue;
    for (const Certificado509& certificado : CertificadosDoArquivo(entrada.path())) {
      // The same certificate twice (a PEM and a DER copy) is no error.
      if (X509_STORE_add_cert(autoridades.loja_.get(), certificado.get()) == 1) ++autoridades.quantidade_;
      ERR_clear_error();
    }
  }
  if (autoridades.quantidade_ == 0)
    throw ErroAutoridades(nfe::TextoDoCaminho(pasta) + ": nenhum certificado na pasta de autoridades");
  return autoridades;
}

Cadeia Autoridades::Verificar(X509* folha, STACK_OF(X509) * intermediarios,
                              std::chrono::sys_seconds momento, bool porDataDoDocumento) const {
  Cadeia cadeia;
  cadeia.momento = momento;
  cadeia.porDataDoDocumento = porDataDoDocumento;
  const ContextoLoja509 contexto(X509_STORE_CTX_new());
  // The certificates that came with the signature only help to build the path: OpenSSL treats them
  // as untrusted, so one of them cannot end the chain unless the store holds it too.
  if (!contexto || X509_STORE_CTX_init(contexto.get(), loja_.get(), folha, intermediarios) != 1) {
    ERR_clear_error();
    cadeia.estado = EstadoCadeia::NaoConfere;
    cadeia.motivo = "sem memória para verificar a cadeia";
    return cadeia;
  }
  X509_VERIFY_PARAM* parametros = X509_STORE_CTX_get0_param(contexto.get());
  // Without this OpenSSL would judge validity at the current time, and a document signed before
  // its certificate expired would fail later.
  X509_VERIFY_PARAM_set_time(parametros, static_cast<time_t>(momento.time_since_epoch().count()));
  // Every certificate of the folder is trusted as given: a user who trusts an
  // intermediate authority need not also hold its root.
  X509_VERIFY_PARAM_set_flags(parametros, X509_V_FLAG_PARTIAL_CHAIN);
  if (X509_verify_cert(contexto.get()) == 1) {
    cadeia.estado = EstadoCadeia::Verificada;
  } else {
    cadeia.estado = EstadoCadeia::NaoConfere;
    // The reason is kept in the context, not on the error queue, so it has to be read while the
    // context exists.
    cadeia.motivo = Razao(X509_STORE_CTX_get_error(contexto.get()));
  }
  ERR_clear_error();
  return cadeia;
}

}  // namespace assinatura
