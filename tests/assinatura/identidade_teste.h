// Keys and certificates made for the tests: an authority and the holders it issues
// to, shaped as ICP-Brasil e-CNPJ certificates are (the CNPJ after the CN's ":" and in
// the otherName 2.16.76.1.3.3), with the validity a test needs.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assinatura/recursos.h"

namespace assinatura::teste {

// Makes RSA keys and X.509 certificates in memory and writes the certificates out as DER, base64
// or PEM. A Pedido gathers what a certificate should say; CriarIdentidade generates the key, fills
// in fields and extensions and signs last, with the issuer's key or its own. The Identidade it
// returns owns both, so raw pointers taken from it must not outlive it. Steps checked with Exigir
// throw when they fail.
struct Identidade {
  ChavePublica chave;  // holds the private key too
  Certificado509 certificado;
};

// What a certificate should say, built up as Pedido("CN").ComCNPJ(...).Validade(...).
struct Pedido {
  explicit Pedido(std::string cn) : nomeComum(std::move(cn)) {}
  // The setters return a reference to the same object so that calls chain. On a temporary, copy
  // the result or use it within the same expression; a reference kept longer would dangle.
  Pedido& ComCNPJ(std::string cnpj) {
    cnpjNoNomeAlternativo = std::move(cnpj);
    return *this;
  }
  Pedido& Validade(std::chrono::sys_days de, std::chrono::sys_days ate) {
    inicio = de;
    fim = ate;
    return *this;
  }
  Pedido& DeAutoridade() {
    autoridade = true;
    return *this;
  }

  std::string nomeComum;
  std::string cnpjNoNomeAlternativo;  // empty: no otherName
  std::chrono::sys_days inicio{std::chrono::year{2018} / 1 / 1};
  std::chrono::sys_days fim{std::chrono::year{2030} / 1 / 1};
  bool autoridade = false;
};

// Throws instead of using a test assertion, so it also works in helpers that return a value. The
// text names the step that failed.
inline void Exigir(bool ok, const char* o_que) {
  if (!ok) throw std::runtime_error(std::string("preparo do teste falhou: ") + o_que);
}

// `valor` is in OpenSSL's configuration syntax, as in "critical,CA:TRUE", where "critical" sets
// the flag and the rest is the content.
inline void AcrescentarExtensao(X509* certificado, X509* emissor, int nid, const char* valor) {
  X509V3_CTX contexto;
  X509V3_set_ctx(&contexto, emissor, certificado, nullptr, nullptr, 0);
  X509_EXTENSION* extensao = X509V3_EXT_conf_nid(nullptr, &contexto, nid, valor);
  Exigir(extensao != nullptr, "extensão");
  // The certificate takes its own copy, so the extension is still ours to free. The -1 puts it
  // after those already there.
  X509_add_ext(certificado, extensao, -1);
  X509_EXTENSION_free(extensao);
}

inline void AcrescentarCNPJ(X509* certificado, const std::string& cnpj) {
  GENERAL_NAMES* nomes = sk_GENERAL_NAME_new_null();
  GENERAL_NAME* nome = GENERAL_NAME_new();
  ASN1_TYPE* valor = ASN1_TYPE_new();
  ASN1_OCTET_STRING* texto = ASN1_OCTET_STRING_new();
  ASN1_OCTET_STRING_set(texto, reinterpret_cast<const unsigned char*>(cnpj.data()), static_cast<int>(cnpj.size()));
  // From here each part is handed to the next: the type takes the string, the name takes the type
  // and the OID, and the list takes the name. The single free at the end releases them all;
  // freeing a part as well would free it twice.
  ASN1_TYPE_set(valor, V_ASN1_OCTET_STRING, texto);
  GENERAL_NAME_set0_othername(nome, OBJ_txt2obj("2.16.76.1.3.3", 1), valor);
  sk_GENERAL_NAME_push(nomes, nome);
  // Encodes the list into the certificate as a non-critical extension, so the list can be freed
  // right after.
  X509_add1_ext_i2d(certificado, NID_subject_alt_name, nomes, 0, X509V3_ADD_DEFAULT);
  GENERAL_NAMES_free(nomes);
}

// A new RSA key and its certificate, signed by `emissor` (self-signed when null).
inline Identidade CriarIdentidade(const Pedido& pedido, const Identidade* emissor = nullptr) {
  // Each certificate of the process gets its own serial number, as certificates of one issuer are
  // told apart by it.
  static long serie = 1;
  Identidade identidade;
  identidade.chave.reset(EVP_RSA_gen(2048));
  Exigir(identidade.chave != nullptr, "chave RSA");
  identidade.certificado.reset(X509_new());
  X509* certificado = identidade.certificado.get();
  // The field counts from zero: 2 means version 3, the one that allows extensions.
  X509_set_version(certificado, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificado), serie++);
  // Days become seconds since 1970: 2018-01-01 is day 17532, which gives 1514764800.
  const auto segundos = [](std::chrono::sys_days dia) {
    return static_cast<time_t>(std::chrono::sys_seconds{dia}.time_since_epoch().count());
  };
  ASN1_TIME_set(X509_getm_notBefore(certificado), segundos(pedido.inicio));
  ASN1_TIME_set(X509_getm_notAfter(certificado), segundos(pedido.fim));
  X509_set_pubkey(certificado, identidade.chave.get());
  // This points into the certificate itself, so the entries added below need no setting back.
  X509_NAME* nome = X509_get_subject_name(certificado);
  X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(pedido.nomeComum.c_str()), -1, -1, 0);
  // Without an issuer the certificate stands as its own. The subject must be complete by now,
  // because the next line copies it as the issuer's name.
  X509* assinante = emissor != nullptr ? emissor->certificado.get() : certificado;
  X509_set_issuer_name(certificado, X509_get_subject_name(assinante));
  // Chain checking accepts a certificate as an issuer only when it is marked as a CA and may sign
  // certificates; holders get signing uses alone.
  if (pedido.autoridade) {
    AcrescentarExtensao(certificado, assinante, NID_basic_constraints, "critical,CA:TRUE");
    AcrescentarExtensao(certificado, assinante, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AcrescentarExtensao(certificado, assinante, NID_key_usage, "critical,digitalSignature,nonRepudiation");
  }
  if (!pedido.cnpjNoNomeAlternativo.empty()) AcrescentarCNPJ(certificado, pedido.cnpjNoNomeAlternativo);
  EVP_PKEY* chaveDoEmissor = emissor != nullptr ? emissor->chave.get() : identidade.chave.get();
  // Signing comes last because it covers every field and extension set above. X509_sign returns
  // the signature's size, and 0 on failure.
  Exigir(X509_sign(certificado, chaveDoEmissor, EVP_sha256()) > 0, "assinatura do certificado");
  return identidade;
}

inline std::vector<unsigned char> Der(X509* certificado) {
  // Called with null, it only measures.
  const int tamanho = i2d_X509(certificado, nullptr);
  std::vector<unsigned char> der(static_cast<std::size_t>(tamanho));
  unsigned char* escrita = der.data();
  // This call moves the pointer past what it wrote, hence the separate variable.
  i2d_X509(certificado, &escrita);
  return der;
}

inline std::string Base64(X509* certificado) {
  const std::vector<unsigned char> der = Der(certificado);
  // Base64 writes 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a zero: 100 bytes
  // need 136 + 1. The resize below drops that zero.
  std::string texto(4 * ((der.size() + 2) / 3) + 1, '\0');
  const int tamanho = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texto.data()), der.data(),
                                      static_cast<int>(der.size()));
  texto.resize(static_cast<std::size_t>(tamanho));
  return texto;
}

inline std::string Pem(X509* certificado) {
  BIO* saida = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(saida, certificado);
  char* dados = nullptr;
  const long tamanho = BIO_get_mem_data(saida, &dados);
  // The data still belongs to the BIO, so it is copied before the BIO is freed.
  std::string texto(dados, static_cast<std::size_t>(tamanho));
  BIO_free(saida);
  return texto;
}

}  // namespace assinatura::teste
