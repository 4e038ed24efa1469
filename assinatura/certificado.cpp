/*
 * Decodes a certificate from base64 text and extracts the holder's name, validity dates and CNPJ.
 * The CNPJ is sought first in the subject alternative name and, failing that, after the last colon
 * of the common name. A field that is absent or unreadable comes back empty instead of raising an
 * error, so callers must check for it. A text that does not decode to exactly one certificate
 * gives null.
 */
#include "assinatura/certificado.h"

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include "nfe/base/cnpj.h"

namespace assinatura {
namespace {

// std::tm counts years from 1900 and months from 0, so March 2025 arrives as 125 and 2. A missing
// or unreadable time gives month 0 and day 0, a date whose ok() is false.
std::chrono::year_month_day Data(const ASN1_TIME* tempo) {
  std::tm partes{};
  if (tempo == nullptr || ASN1_TIME_to_tm(tempo, &partes) != 1) return {};
  return std::chrono::year_month_day{std::chrono::year{partes.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(partes.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(partes.tm_mday)}};
}

// OpenSSL allocates the UTF-8 buffer and the caller must free it, hence the copy into a string
// first. On a negative length nothing was allocated.
std::string Texto(const ASN1_STRING* valor) {
  if (valor == nullptr) return {};
  unsigned char* utf8 = nullptr;
  const int tamanho = ASN1_STRING_to_UTF8(&utf8, valor);
  if (tamanho < 0) return {};
  std::string texto(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(tamanho));
  OPENSSL_free(utf8);
  return texto;
}

std::string NomeComum(X509* certificado) {
  const X509_NAME* sujeito = X509_get_subject_name(certificado);
  const int indice = X509_NAME_get_index_by_NID(sujeito, NID_commonName, -1);
  if (indice < 0) return {};
  return Texto(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeito, indice)));
}

// The otherName's value is a string type chosen by each authority (OCTET STRING,
// PrintableString, UTF8String); only its characters matter.
std::string CNPJDoNomeAlternativo(X509* certificado) {
  // X509_get_ext_d2i returns a newly decoded structure, owned here by `nomes`; the pointers taken
  // from it in the loop die with it.
  const NomesAlternativos nomes(static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr)));
  if (!nomes) return {};
  for (int i = 0; i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
    const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes.get(), i);
    if (nome->type != GEN_OTHERNAME) continue;
    char oid[64];
    // The final 1 asks for the dotted-number form even when OpenSSL has a name for the identifier,
    // so the comparison below does not depend on its tables.
    if (OBJ_obj2txt(oid, sizeof oid, nome->d.otherName->type_id, 1) <= 0) continue;
    if (std::strcmp(oid, kOidCNPJ) != 0) continue;
    const ASN1_TYPE* valor = nome->d.otherName->value;
    switch (valor->type) {
      case V_ASN1_OCTET_STRING:
      case V_ASN1_PRINTABLESTRING:
      case V_ASN1_UTF8STRING:
      case V_ASN1_IA5STRING: {
        const ASN1_STRING* texto = valor->value.asn1_string;
        const std::string_view bruto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(texto)),
                                     static_cast<std::size_t>(ASN1_STRING_length(texto)));
        std::string cnpj = nfe::ApenasCaracteresDeIdentificador(bruto);
        // A value without the form of a CNPJ does not end the search; a later otherName may still
        // hold one.
        if (nfe::FormaDeCNPJ(cnpj)) return cnpj;
        break;
      }
      default:
        break;
    }
  }
  return {};
}

std::string CNPJDoNomeComum(std::string_view nomeComum) {
  // The last colon counts, so a name with colons of its own still works: "LOJA:
  // SUL:12345678000190" offers only "12345678000190" to the check.
  const std::size_t doisPontos = nomeComum.rfind(':');
  if (doisPontos == std::string_view::npos) return {};
  const std::string_view fim = nomeComum.substr(doisPontos + 1);
  return nfe::FormaDeCNPJ(fim) ? std::string(fim) : std::string();
}

}  // namespace

Certificado509 CertificadoDoBase64(std::string_view base64) {
  std::string limpo;
  limpo.reserve(base64.size());
  // Base64 inside XML is often broken into lines, and the length test below holds only once the
  // whitespace is gone.
  for (const char c : base64)
    if (!std::isspace(static_cast<unsigned char>(c))) limpo.push_back(c);
  if (limpo.empty() || limpo.size() % 4 != 0 || limpo.size() > INT_MAX) return nullptr;
  std::vector<unsigned char> der(limpo.size() / 4 * 3);
  const int decodificados = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(limpo.data()),
                                            static_cast<int>(limpo.size()));
  if (decodificados < 0) return nullptr;
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t tamanho = static_cast<std::size_t>(decodificados);
  // Four characters always decode to three bytes, so "TWE=" reports 3 though only 2 are data. Left
  // uncorrected, the extra zeros would look like bytes after the certificate and a good one would
  // be refused.
  for (std::size_t i = limpo.size(); i > 0 && limpo[i - 1] == '=' && tamanho > 0; --i) --tamanho;
  const unsigned char* leitura = der.data();
  // d2i_X509 moves `leitura` past what it consumed, which is what the next test compares with the
  // end of the data.
  Certificado509 certificado(d2i_X509(nullptr, &leitura, static_cast<long>(tamanho)));
  // Bytes after the certificate mean the text is not one certificate.
  if (certificado && leitura != der.data() + tamanho) return nullptr;
  return certificado;
}

Certificado DadosDoCertificado(X509* certificado) {
  Certificado dados;
  dados.titular = NomeComum(certificado);
  dados.inicio = Data(X509_get0_notBefore(certificado));
  dados.fim = Data(X509_get0_notAfter(certificado));
  dados.cnpj = CNPJDoNomeAlternativo(certificado);
  if (dados.cnpj.empty()) dados.cnpj = CNPJDoNomeComum(dados.titular);
  return dados;
}

}  // namespace assinatura
