#include "assinatura/verificacao.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/err.h>
#include <xmlsec/crypto.h>
#include <xmlsec/list.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <chrono>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "assinatura/bibliotecas.h"
#include "assinatura/certificado.h"
#include "assinatura/momento.h"
#include "assinatura/recursos.h"
#include "nfe/base/chave_acesso.h"
#include "nfe/xml/forma_lida.h"

namespace assinatura {
namespace {

using std::chrono::sys_seconds;

constexpr const char* kNsNFe = "http://www.portalfiscal.inf.br/nfe";

const xmlChar* X(const char* texto) { return reinterpret_cast<const xmlChar*>(texto); }
std::string_view Visao(const xmlChar* texto) {
  return texto == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(texto));
}

bool Elemento(const xmlNode* no, const char* nome) {
  return no != nullptr && no->type == XML_ELEMENT_NODE && Visao(no->name) == nome;
}

// An NF-e element: in the NF-e namespace, or in none (a few programs drop it).
bool ElementoNFe(const xmlNode* no, const char* nome) {
  return Elemento(no, nome) && (no->ns == nullptr || Visao(no->ns->href) == kNsNFe);
}

// An XML-DSig element: its namespace is what makes it one.
bool ElementoDSig(const xmlNode* no, const char* nome) {
  return Elemento(no, nome) && no->ns != nullptr && xmlStrEqual(no->ns->href, xmlSecDSigNs);
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be chained without a test at each step.
template <typename Condicao>
xmlNode* Filho(xmlNode* pai, Condicao condicao) {
  if (pai == nullptr) return nullptr;
  for (xmlNode* filho = pai->children; filho != nullptr; filho = filho->next)
    if (condicao(filho)) return filho;
  return nullptr;
}

xmlNode* FilhoNFe(xmlNode* pai, const char* nome) {
  return Filho(pai, [nome](const xmlNode* no) { return ElementoNFe(no, nome); });
}

xmlNode* FilhoDSig(xmlNode* pai, const char* nome) {
  return Filho(pai, [nome](const xmlNode* no) { return ElementoDSig(no, nome); });
}

// The text is copied into the string before TextoXml frees libxml2's buffer; a null node gives an
// empty string.
std::string Conteudo(xmlNode* no) {
  if (no == nullptr) return {};
  const TextoXml texto(xmlNodeGetContent(no));
  return std::string(Visao(texto.get()));
}

std::string TextoEm(xmlNode* no, std::initializer_list<const char*> caminho) {
  for (const char* nome : caminho) no = FilhoNFe(no, nome);
  return Conteudo(no);
}

// How many elements carry each Id: a signature names its element by Id, and an Id
// carried twice could make it name another element than the one it seems to.
void ContarIds(xmlNode* no, std::map<std::string, int, std::less<>>& contagem) {
  for (; no != nullptr; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (const xmlAttr* id = xmlHasNsProp(no, X("Id"), nullptr)) {
      const TextoXml valor(xmlNodeListGetString(no->doc, id->children, 1));
      ++contagem[std::string(Visao(valor.get()))];
    }
    ContarIds(no->children, contagem);
  }
}

// Does not descend into an NFe once found, so one nested in another gives no result of its own.
// Visiting an element's children before its next sibling keeps document order.
void AcharNFes(xmlNode* no, std::vector<xmlNode*>& nfes) {
  for (; no != nullptr; no = no->next) {
    if (ElementoNFe(no, "NFe")) {
      nfes.push_back(no);
    } else if (no->type == XML_ELEMENT_NODE) {
      AcharNFes(no->children, nfes);
    }
  }
}

// The element a signature must name, with its Id attribute.
struct Alvo {
  xmlNode* elemento = nullptr;
  xmlAttr* atributoId = nullptr;
  std::string id;
  Motivo referenciaErrada = Motivo::ReferenciaErrada;
  std::optional<sys_seconds> momento;  // when the document says it was signed
};

Alvo AlvoDe(xmlNode* elemento, Motivo referenciaErrada, std::optional<sys_seconds> momento) {
  Alvo alvo;
  alvo.elemento = elemento;
  alvo.referenciaErrada = referenciaErrada;
  alvo.momento = momento;
  if (elemento != nullptr) {
    alvo.atributoId = xmlHasNsProp(elemento, X("Id"), nullptr);
    if (alvo.atributoId != nullptr) {
      const TextoXml valor(xmlNodeListGetString(elemento->doc, alvo.atributoId->children, 1));
      alvo.id = std::string(Visao(valor.get()));
    }
  }
  return alvo;
}

// The one Reference of SignedInfo must name the target's Id, and that Id must be the
// target's alone. It is then made known to libxml2 as an ID (there is no DTD to say
// so), which is how xmlsec finds the element the URI names.
bool ReferenciaNomeiaOAlvo(xmlDoc* documento, xmlNode* assinatura, const Alvo& alvo,
                           const std::map<std::string, int, std::less<>>& ids) {
  if (alvo.atributoId == nullptr || alvo.id.empty()) return false;
  const auto contagem = ids.find(alvo.id);
  // The count covers the whole document: with two elements carrying the same Id, neither is
  // accepted as a target.
  if (contagem == ids.end() || contagem->second != 1) return false;
  xmlNode* assinado = FilhoDSig(assinatura, "SignedInfo");
  xmlNode* referencia = nullptr;
  int referencias = 0;
  for (xmlNode* no = assinado != nullptr ? assinado->children : nullptr; no != nullptr; no = no->next) {
    if (!ElementoDSig(no, "Reference")) continue;
    referencia = no;
    ++referencias;
  }
  if (referencias != 1) return false;
  const TextoXml uri(xmlGetNoNsProp(referencia, X("URI")));
  // The whole URI must match: for the Id NFe123 only "#NFe123" passes, and an empty URI, which
  // means the whole document, is refused.
  if (Visao(uri.get()) != "#" + alvo.id) return false;
  // xmlsec looks the Id up in libxml2's table. If it is already registered, as a DTD could do, it
  // must lead to this very attribute, or the digest would be taken of another element.
  const xmlAttr* registrado = xmlGetID(documento, X(alvo.id.c_str()));
  if (registrado == nullptr) return xmlAddID(nullptr, documento, X(alvo.id.c_str()), alvo.atributoId) != nullptr;
  return registrado == alvo.atributoId;
}

// The signer's certificate is the first X509Certificate; the others the signature
// carries may help build the chain.
struct Certificados {
  bool presente = false;
  Certificado509 assinante;
  Pilha509 outros{sk_X509_new_null()};
};

Certificados LerCertificados(xmlNode* assinatura) {
  Certificados certificados;
  xmlNode* dados = FilhoDSig(FilhoDSig(assinatura, "KeyInfo"), "X509Data");
  for (xmlNode* no = dados != nullptr ? dados->children : nullptr; no != nullptr; no = no->next) {
    if (!ElementoDSig(no, "X509Certificate")) continue;
    Certificado509 certificado = CertificadoDoBase64(Conteudo(no));
    if (!certificados.presente) {
      // Set even when decoding failed: if the first certificate is unreadable and the second is
      // good, the second goes to outros and the signer stays null, rather than being replaced by
      // another certificate.
      certificados.presente = true;
      certificados.assinante = std::move(certificado);
    } else if (certificado && certificados.outros && sk_X509_push(certificados.outros.get(), certificado.get()) > 0) {
      certificado.release();
    }
  }
  // OpenSSL's error queue belongs to the thread; what failed decoding left there must not be read
  // as the error of a later call.
  ERR_clear_error();
  return certificados;
}

// The signer's public key as xmlsec holds keys; null when xmlsec cannot take it.
ChaveXmlSec ChaveDoCertificado(X509* certificado) {
  ChavePublica publica(X509_get_pubkey(certificado));
  if (!publica) return nullptr;
  // Adopting takes over the caller's reference only on success, so publica keeps it until the
  // result is known.
  xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(publica.get());
  if (dados == nullptr) return nullptr;
  publica.release();  // now the key data's
  ChaveXmlSec chave(xmlSecKeyCreate());
  if (!chave || xmlSecKeySetValue(chave.get(), dados) < 0) {
    // The key owns the data only once xmlSecKeySetValue succeeds; before that it must be freed
    // here.
    xmlSecKeyDataDestroy(dados);
    return nullptr;
  }
  return chave;
}

// What NF-e signatures use: C14N 1.0, enveloped signature, SHA-1 or SHA-256, RSA.
// Anything else (an XSLT or XPath transform, a reference to another document) is
// refused rather than run.
bool LimitarTransformacoes(xmlSecDSigCtx* contexto) {
  contexto->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
  const xmlSecTransformId daReferencia[] = {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId,
                                             xmlSecTransformSha1Id, xmlSecTransformSha256Id};
  const xmlSecTransformId daAssinatura[] = {xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id,
                                             xmlSecTransformRsaSha256Id};
  // Each list becomes the only transforms allowed once it has an entry; left empty, xmlsec would
  // allow all it knows. The digests belong to the Reference list and the RSA methods to the
  // signature list, while C14N is in both because SignedInfo is canonicalised too.
  for (const xmlSecTransformId id : daReferencia)
    if (xmlSecDSigCtxEnableReferenceTransform(contexto, id) < 0) return false;
  for (const xmlSecTransformId id : daAssinatura)
    if (xmlSecDSigCtxEnableSignatureTransform(contexto, id) < 0) return false;
  return true;
}

// Meaningful only after xmlSecDSigCtxVerify, which fills the list and sets each status. It tells a
// changed element from a bad signature value, which the overall status does not.
bool AlgumaReferenciaFalhou(xmlSecDSigCtx* contexto) {
  const xmlSecSize quantas = xmlSecPtrListGetSize(&contexto->signedInfoReferences);
  for (xmlSecSize i = 0; i < quantas; ++i) {
    const auto* referencia =
        static_cast<xmlSecDSigReferenceCtx*>(xmlSecPtrListGetItem(&contexto->signedInfoReferences, i));
    if (referencia != nullptr && referencia->status == xmlSecDSigStatusInvalid) return true;
  }
  return false;
}

ResultadoAssinatura Invalida(Motivo motivo) {
  ResultadoAssinatura resultado;
  resultado.veredito = Veredito::Invalida;
  resultado.motivo = motivo;
  return resultado;
}

// Returns at the first failure, so the motive is that of the earliest step: a wrong reference
// hides an unreadable certificate. Without a Signature element the default result says
// SemAssinatura.
ResultadoAssinatura VerificarAssinatura(xmlDoc* documento, xmlNode* assinatura, const Alvo& alvo,
                                        const std::map<std::string, int, std::less<>>& ids,
                                        const Autoridades* autoridades) {
  if (assinatura == nullptr) return {};
  if (!ReferenciaNomeiaOAlvo(documento, assinatura, alvo, ids)) return Invalida(alvo.referenciaErrada);
  Certificados certificados = LerCertificados(assinatura);
  if (!certificados.presente) return Invalida(Motivo::SemCertificado);
  if (!certificados.assinante) return Invalida(Motivo::CertificadoIlegivel);
  ResultadoAssinatura resultado;
  // Filled before the cryptographic check, so an invalid result can still show whose certificate
  // it carried.
  resultado.certificado = DadosDoCertificado(certificados.assinante.get());
  ChaveXmlSec chave = ChaveDoCertificado(certificados.assinante.get());
  ERR_clear_error();
  if (!chave) {
    resultado.veredito = Veredito::Invalida;
    resultado.motivo = Motivo::CertificadoIlegivel;
    return resultado;
  }

  const ContextoDSig contexto(xmlSecDSigCtxCreate(nullptr));
  if (!contexto || !LimitarTransformacoes(contexto.get()))
    throw std::runtime_error("sem memória para verificar a assinatura");
  contexto->signKey = chave.release();  // freed with the context
  const int verificou = xmlSecDSigCtxVerify(contexto.get(), assinatura);
  // A return of 0 only says that processing finished; the status holds the outcome, so both are
  // tested.
  const bool valida = verificou == 0 && contexto->status == xmlSecDSigStatusSucceeded;
  const bool resumoFalhou = AlgumaReferenciaFalhou(contexto.get());
  ERR_clear_error();
  if (valida) {
    resultado.veredito = Veredito::Valida;
  } else {
    resultado.veredito = Veredito::Invalida;
    // A failed digest is named first, whatever the return value. With no failed digest, -1 gives
    // AssinaturaMalFormada and 0 gives ValorNaoConfere.
    resultado.motivo = resumoFalhou    ? Motivo::ResumoNaoConfere
                       : verificou < 0 ? Motivo::AssinaturaMalFormada
                                       : Motivo::ValorNaoConfere;
    return resultado;
  }
  if (autoridades != nullptr) {
    const sys_seconds momento = alvo.momento.value_or(
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    resultado.cadeia = autoridades->Verificar(certificados.assinante.get(), certificados.outros.get(), momento,
                                              alvo.momento.has_value());
  }
  return resultado;
}

std::optional<sys_seconds> MomentoDeEmissao(xmlNode* infNFe) {
  xmlNode* ide = FilhoNFe(infNFe, "ide");
  if (auto momento = MomentoDoTexto(TextoEm(ide, {"dhEmi"}))) return momento;
  return MomentoDoTexto(TextoEm(ide, {"dEmi"}));
}

// The issuer is tested first, so when both numbers are too short the answer is EmitenteSemCNPJ.
// The length tests also keep two empty texts from comparing as equal. 12345678000101 and
// 12345678000202 share 12345678 and give Confere.
RaizCNPJ CompararRaiz(const std::string& doCertificado, const std::string& doEmitente) {
  if (doEmitente.size() < 8) return RaizCNPJ::EmitenteSemCNPJ;
  if (doCertificado.size() < 8) return RaizCNPJ::CertificadoSemCNPJ;
  return doCertificado.compare(0, 8, doEmitente, 0, 8) == 0 ? RaizCNPJ::Confere : RaizCNPJ::Difere;
}

std::optional<ResultadoAssinatura> VerificarProtocolo(xmlDoc* documento, xmlNode* nfe, const std::string& chave,
                                                      const std::map<std::string, int, std::less<>>& ids,
                                                      const Autoridades* autoridades) {
  // For an NFe at the root the parent is the document node, which ElementoNFe refuses by its type,
  // so there is no protocol result. A protNFe without a Signature does give one, SemAssinatura.
  if (!ElementoNFe(nfe->parent, "nfeProc")) return std::nullopt;
  xmlNode* protocolo = FilhoNFe(nfe->parent, "protNFe");
  if (protocolo == nullptr) return std::nullopt;
  xmlNode* infProt = FilhoNFe(protocolo, "infProt");
  const Alvo alvo = AlvoDe(infProt, Motivo::ReferenciaErradaProtocolo,
                           MomentoDoTexto(TextoEm(infProt, {"dhRecbto"})));
  ResultadoAssinatura resultado =
      VerificarAssinatura(documento, FilhoDSig(protocolo, "Signature"), alvo, ids, autoridades);
  // A valid protocol of another invoice authorises nothing here.
  if (resultado.veredito == Veredito::Valida && TextoEm(infProt, {"chNFe"}) != chave) {
    resultado.veredito = Veredito::Invalida;
    resultado.motivo = Motivo::ProtocoloDeOutraNFe;
    resultado.cadeia = {};
  }
  return resultado;
}

// Where each NFe element of the text ends, in document order: just after its end tag
// ("</NFe>", or with a prefix, "</nfe:NFe>").
std::vector<std::size_t> FinsDasNFes(std::string_view xml) {
  std::vector<std::size_t> fins;
  for (std::size_t q = xml.find("NFe>"); q != std::string_view::npos; q = xml.find("NFe>", q + 4)) {
    std::size_t p = q;
    if (p > 0 && xml[p - 1] == ':') {
      --p;
      while (p > 0 && xml[p - 1] != '/' && xml[p - 1] != '<' && xml[p - 1] != '>') --p;
    }
    if (p >= 2 && xml[p - 1] == '/' && xml[p - 2] == '<') fins.push_back(q + 4);
  }
  return fins;
}

// The references the reader keeps as written, each given to the invoice it lies in.
std::vector<std::vector<LidaComoEscrita>> LidasComoEscritas(std::string_view xml, std::size_t nfes) {
  std::vector<std::vector<LidaComoEscrita>> porNFe(nfes);
  if (nfes == 0 || !nfe::PrecisaFormaLida(xml)) return porNFe;
  const std::vector<std::size_t> fins = FinsDasNFes(xml);
  for (const nfe::ReferenciaMantida& mantida : nfe::LerFormaLida(xml).mantidas) {
    std::size_t k = 0;
    while (k < fins.size() && fins[k] <= mantida.posicao) ++k;
    if (k >= nfes) continue;  // after the last invoice: in its protocol or beyond
    porNFe[k].push_back({mantida.elemento, mantida.referencia, mantida.caractere});
  }
  return porNFe;
}

}  // namespace

ResultadosDocumento VerificarDocumento(std::string_view xml, const Autoridades* autoridades) {
  IniciarBibliotecas();
  if (xml.size() > static_cast<std::size_t>(INT_MAX)) throw ErroDocumento("XML grande demais");
  // Whitespace is kept as it came: the digests are of the bytes as signed. No
  // network, no error printing of libxml2's own: a text that is no XML is said once,
  // by the caller.
  const DocumentoXml documento(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!documento) throw ErroDocumento("XML mal formado");
  xmlNode* raiz = xmlDocGetRootElement(documento.get());
  std::map<std::string, int, std::less<>> ids;
  ContarIds(raiz, ids);
  std::vector<xmlNode*> nfes;
  AcharNFes(raiz, nfes);

  std::vector<std::vector<LidaComoEscrita>> lidas = LidasComoEscritas(xml, nfes.size());

  ResultadosDocumento resultados;
  for (xmlNode* nfe : nfes) {
    xmlNode* infNFe = FilhoNFe(nfe, "infNFe");
    const Alvo alvo = AlvoDe(infNFe, Motivo::ReferenciaErrada, MomentoDeEmissao(infNFe));
    ResultadoNFe resultado;
    const auto chave = nfe::ChaveAcesso::DoId(alvo.id);
    resultado.chave = chave ? std::string(chave->Texto()) : alvo.id;
    resultado.cnpjEmitente = TextoEm(infNFe, {"emit", "CNPJ"});
    resultado.nota = VerificarAssinatura(documento.get(), FilhoDSig(nfe, "Signature"), alvo, ids, autoridades);
    if (resultado.nota.veredito == Veredito::Valida && resultado.nota.certificado)
      resultado.raiz = CompararRaiz(resultado.nota.certificado->cnpj, resultado.cnpjEmitente);
    resultado.protocolo = VerificarProtocolo(documento.get(), nfe, resultado.chave, ids, autoridades);
    if (resultado.nota.veredito == Veredito::Valida)
      resultado.lidasComoEscritas = std::move(lidas[resultados.size()]);
    resultados.push_back(std::move(resultado));
  }
  return resultados;
}

}  // namespace assinatura
