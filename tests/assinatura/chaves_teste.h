// The test identities, made once per test program (an RSA key takes a while): an
// authority, the issuers it certifies by CNPJ, and an authoriser for protocols.
#pragma once

#include <map>
#include <string>

#include "assinatura/identidade_teste.h"

namespace assinatura::teste {

inline const Identidade& AutoridadeDeTeste() {
  static const Identidade autoridade = CriarIdentidade(Pedido("AC TESTE QUELTRA").DeAutoridade());
  return autoridade;
}

// An e-CNPJ certificate of the issuer, by the authority, valid 2018 to 2030.
inline const Identidade& Emitente(const std::string& cnpj) {
  static std::map<std::string, Identidade> emitentes;
  auto achado = emitentes.find(cnpj);
  if (achado == emitentes.end()) {
    achado = emitentes
                 .emplace(cnpj, CriarIdentidade(Pedido("EMPRESA TESTE LTDA:" + cnpj).ComCNPJ(cnpj),
                                                &AutoridadeDeTeste()))
                 .first;
  }
  return achado->second;
}

inline const Identidade& Autorizador() {
  static const Identidade autorizador =
      CriarIdentidade(Pedido("SEFAZ TESTE").ComCNPJ("00000000000191"), &AutoridadeDeTeste());
  return autorizador;
}

}  // namespace assinatura::teste
