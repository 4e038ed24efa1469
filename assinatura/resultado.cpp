/*
 * Turns result values into the Portuguese wording and date format shown to the user, keeping no
 * state.
 */
#include "assinatura/resultado.h"

#include <cstdio>

namespace assinatura {

std::string_view TextoDoMotivo(Motivo motivo) {
  switch (motivo) {
    case Motivo::Nenhum:
      return "";
    case Motivo::ResumoNaoConfere:
      return "resumo (digest) não confere";
    case Motivo::ValorNaoConfere:
      return "valor da assinatura não confere";
    case Motivo::ReferenciaErrada:
      return "a referência não aponta para esta NF-e";
    case Motivo::ReferenciaErradaProtocolo:
      return "a referência não aponta para este protocolo";
    case Motivo::SemCertificado:
      return "sem certificado";
    case Motivo::CertificadoIlegivel:
      return "certificado ilegível";
    case Motivo::AssinaturaMalFormada:
      return "assinatura malformada ou com algoritmo não aceito";
    case Motivo::ProtocoloDeOutraNFe:
      return "o protocolo é de outra NF-e";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new motive lacks its text.
  return "";
}

std::string DataBR(std::chrono::year_month_day data) {
  char texto[16];
  // The 16 bytes hold the widest output, a 3-digit day and month and a 6-character year: 14
  // characters and the terminator.
  std::snprintf(texto, sizeof texto, "%02u/%02u/%04d", static_cast<unsigned>(data.day()),
                static_cast<unsigned>(data.month()), static_cast<int>(data.year()));
  return texto;
}

}  // namespace assinatura
