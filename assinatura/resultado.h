// What checking the signatures of a document found, one result per invoice: the
// invoice's own signature and, in an nfeProc, the authoriser's on the protocol. Plain
// values, so a window can take them from a worker thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assinatura {

enum class Veredito { Valida, Invalida, SemAssinatura };

// Why a signature is not valid. A digest that differs means the signed element was
// changed after signing; a signature value that does not verify means SignedInfo was
// changed or another key signed.
enum class Motivo {
  Nenhum,
  ResumoNaoConfere,
  ValorNaoConfere,
  ReferenciaErrada,          // an invoice's signature that names another element
  ReferenciaErradaProtocolo,  // the same for a protocol's
  SemCertificado,
  CertificadoIlegivel,
  AssinaturaMalFormada,
  ProtocoloDeOutraNFe,
};

// The short Portuguese text of the motive, as the command line and the window say it.
std::string_view TextoDoMotivo(Motivo motivo);

enum class EstadoCadeia {
  NaoVerificada,  // no trusted authorities were given
  Verificada,
  NaoConfere,
};

struct Cadeia {
  EstadoCadeia estado = EstadoCadeia::NaoVerificada;
  std::string motivo;  // OpenSSL's reason when it does not verify
  // The moment it was checked at: the signing time the document states, or the
  // moment of the check when it states none (then porDataDoDocumento is false).
  std::chrono::sys_seconds momento{};
  bool porDataDoDocumento = false;
};

struct Certificado {
  std::string titular;  // the subject's CN
  std::chrono::year_month_day inicio{}, fim{};  // notBefore, notAfter (UTC)
  // The holder's CNPJ, from the ICP-Brasil otherName or the CN's ":<CNPJ>" ending;
  // empty when the certificate names none.
  std::string cnpj;
};

struct ResultadoAssinatura {
  Veredito veredito = Veredito::SemAssinatura;
  Motivo motivo = Motivo::Nenhum;
  std::optional<Certificado> certificado;  // when it could be read
  Cadeia cadeia;                           // checked for a valid signature only
};

// A character reference the invoice reader shows as written, in a free text, where
// XML (and so the signature) reads the character it names.
struct LidaComoEscrita {
  std::string elemento;    // "xProd"
  std::string referencia;  // "&#201;"
  std::string caractere;   // "É"
};

// How the certificate's CNPJ root (its first 8 characters) compares with the issuer's.
enum class RaizCNPJ { Confere, Difere, CertificadoSemCNPJ, EmitenteSemCNPJ };

struct ResultadoNFe {
  std::string chave;  // from infNFe's Id; the Id itself when it holds no key
  std::string cnpjEmitente;  // emit/CNPJ, empty for an issuer with a CPF
  ResultadoAssinatura nota;
  RaizCNPJ raiz = RaizCNPJ::CertificadoSemCNPJ;  // for a valid signature only
  std::optional<ResultadoAssinatura> protocolo;  // when the document has the protNFe
  // Where the invoice, though its signature is valid, reads otherwise than what was
  // signed: a character reference of a free text that the reader shows as written.
  // Listed for a valid signature only.
  std::vector<LidaComoEscrita> lidasComoEscritas;
};

using ResultadosDocumento = std::vector<ResultadoNFe>;

// "dd/mm/aaaa".
std::string DataBR(std::chrono::year_month_day data);

}  // namespace assinatura
