// Signing for the tests. The published sample invoices were pretty-printed after they
// were signed, so none of them verifies any more; the tests sign their content anew,
// as an issuer's program (or a SEFAZ, for the protocol) does, with the test keys.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "assinatura/bibliotecas.h"
#include "assinatura/identidade_teste.h"
#include "assinatura/recursos.h"

namespace assinatura::teste {

enum class Algoritmo { RsaSha1, RsaSha256 };

inline std::string LerArquivo(const std::string& caminho) {
  std::ifstream fluxo(caminho, std::ios::binary);
  Exigir(fluxo.good(), caminho.c_str());
  return std::string((std::istreambuf_iterator<char>(fluxo)), std::istreambuf_iterator<char>());
}

inline std::string Fixture(const char* nome) { return LerArquivo(std::string(QUELTRA_FIXTURES_DIR "/nfe/") + nome); }

inline const xmlChar* X(const char* texto) { return reinterpret_cast<const xmlChar*>(texto); }

inline xmlNode* FilhoChamado(xmlNode* pai, const char* nome) {
  for (xmlNode* no = pai != nullptr ? pai->children : nullptr; no != nullptr; no = no->next)
    if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, X(nome))) return no;
  return nullptr;
}

inline void Todos(xmlNode* no, const char* nome, std::vector<xmlNode*>& achados) {
  for (; no != nullptr; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(no->name, X(nome))) achados.push_back(no);
    Todos(no->children, nome, achados);
  }
}

// An enveloped signature of `alvo` (by its Id) appended to `pai`, in place of any
// signature `pai` had; the certificate goes in KeyInfo after signing, unsigned, as
// the issuers' programs place it.
inline void AssinarElemento(xmlDoc* documento, xmlNode* pai, xmlNode* alvo, const Identidade& identidade,
                            Algoritmo algoritmo) {
  while (xmlNode* antiga = FilhoChamado(pai, "Signature")) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }
  xmlAttr* atributo = xmlHasProp(alvo, X("Id"));
  Exigir(atributo != nullptr, "Id do elemento assinado");
  const TextoXml id(xmlNodeListGetString(documento, atributo->children, 1));
  if (xmlGetID(documento, id.get()) == nullptr) xmlAddID(nullptr, documento, id.get(), atributo);

  const bool sha256 = algoritmo == Algoritmo::RsaSha256;
  xmlNode* assinatura = xmlSecTmplSignatureCreate(
      documento, xmlSecTransformInclC14NId, sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr);
  xmlAddChild(pai, assinatura);
  const std::string uri = "#" + std::string(reinterpret_cast<const char*>(id.get()));
  xmlNode* referencia = xmlSecTmplSignatureAddReference(
      assinatura, sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id, nullptr, X(uri.c_str()), nullptr);
  xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformEnvelopedId);
  xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformInclC14NId);

  const ContextoDSig contexto(xmlSecDSigCtxCreate(nullptr));
  EVP_PKEY_up_ref(identidade.chave.get());
  xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(identidade.chave.get());
  ChaveXmlSec chave(xmlSecKeyCreate());
  Exigir(dados != nullptr && chave && xmlSecKeySetValue(chave.get(), dados) == 0, "chave de assinatura");
  contexto->signKey = chave.release();
  Exigir(xmlSecDSigCtxSign(contexto.get(), assinatura) == 0, "assinatura");

  xmlNode* dadosX509 = xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr));
  xmlNodeSetContent(xmlSecTmplX509DataAddCertificate(dadosX509), X(Base64(identidade.certificado.get()).c_str()));
}

inline std::string Escrever(xmlDoc* documento) {
  xmlChar* texto = nullptr;
  int tamanho = 0;
  xmlDocDumpMemoryEnc(documento, &texto, &tamanho, "UTF-8");
  std::string resultado(reinterpret_cast<const char*>(texto), static_cast<std::size_t>(tamanho));
  xmlFree(texto);
  return resultado;
}

inline DocumentoXml Ler(std::string_view xml) {
  IniciarBibliotecas();
  DocumentoXml documento(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
  Exigir(documento != nullptr, "XML da fixture");
  return documento;
}

// The document with each NFe signed anew by `identidade`.
inline std::string AssinarNFe(std::string_view xml, const Identidade& identidade,
                              Algoritmo algoritmo = Algoritmo::RsaSha1) {
  const DocumentoXml documento = Ler(xml);
  std::vector<xmlNode*> nfes;
  Todos(xmlDocGetRootElement(documento.get()), "NFe", nfes);
  Exigir(!nfes.empty(), "NFe na fixture");
  for (xmlNode* nfe : nfes) AssinarElemento(documento.get(), nfe, FilhoChamado(nfe, "infNFe"), identidade, algoritmo);
  return Escrever(documento.get());
}

// The document with its protNFe signed by `identidade`; an infProt without an Id gets
// "ID" and its nProt, as the authorisers write it.
inline std::string AssinarProtocolo(std::string_view xml, const Identidade& identidade,
                                    Algoritmo algoritmo = Algoritmo::RsaSha1) {
  const DocumentoXml documento = Ler(xml);
  std::vector<xmlNode*> protocolos;
  Todos(xmlDocGetRootElement(documento.get()), "protNFe", protocolos);
  Exigir(protocolos.size() == 1, "um protNFe na fixture");
  xmlNode* infProt = FilhoChamado(protocolos[0], "infProt");
  if (xmlHasProp(infProt, X("Id")) == nullptr) {
    const TextoXml numero(xmlNodeGetContent(FilhoChamado(infProt, "nProt")));
    const std::string id = "ID" + std::string(reinterpret_cast<const char*>(numero.get()));
    xmlSetProp(infProt, X("Id"), X(id.c_str()));
  }
  AssinarElemento(documento.get(), protocolos[0], infProt, identidade, algoritmo);
  return Escrever(documento.get());
}

}  // namespace assinatura::teste
