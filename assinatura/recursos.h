// Owners for the C libraries' objects, so every path out of a check frees what it
// made (the sanitizer build looks for leaks).
#pragma once

#include <libxml/tree.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <xmlsec/keys.h>
#include <xmlsec/xmldsig.h>

#include <memory>

namespace assinatura {

template <auto Liberar>
struct Liberador {
  template <typename T>
  void operator()(T* objeto) const {
    Liberar(objeto);
  }
};

using DocumentoXml = std::unique_ptr<xmlDoc, Liberador<xmlFreeDoc>>;
using ContextoDSig = std::unique_ptr<xmlSecDSigCtx, Liberador<xmlSecDSigCtxDestroy>>;
using ChaveXmlSec = std::unique_ptr<xmlSecKey, Liberador<xmlSecKeyDestroy>>;
using Certificado509 = std::unique_ptr<X509, Liberador<X509_free>>;
using ChavePublica = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY_free>>;
using Loja509 = std::unique_ptr<X509_STORE, Liberador<X509_STORE_free>>;
using ContextoLoja509 = std::unique_ptr<X509_STORE_CTX, Liberador<X509_STORE_CTX_free>>;
using NomesAlternativos = std::unique_ptr<GENERAL_NAMES, Liberador<GENERAL_NAMES_free>>;

inline void LiberarPilha509(STACK_OF(X509) * pilha) { sk_X509_pop_free(pilha, X509_free); }
using Pilha509 = std::unique_ptr<STACK_OF(X509), Liberador<LiberarPilha509>>;

inline void LiberarTextoXml(xmlChar* texto) { xmlFree(texto); }
using TextoXml = std::unique_ptr<xmlChar, Liberador<LiberarTextoXml>>;

}  // namespace assinatura
