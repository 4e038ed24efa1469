/*
 * Turns the result of checking one invoice into Portuguese text, without checking anything itself.
 * TextoDaVerificacao writes a verdict line for the invoice and, if there is a protocol, another
 * for it, each followed by indented certificate and chain lines when that signature is valid. The
 * helpers build fragments and the caller supplies most line ends. AlgumaInvalida reduces the same
 * result to a yes or no.
 */
#include "assinatura/texto_verificacao.h"

#include <chrono>

#include "nfe/base/escape_controles.h"

namespace assinatura {
namespace {

std::string Veredicto(const ResultadoAssinatura& resultado) {
  switch (resultado.veredito) {
    case Veredito::Valida:
      return "válida";
    case Veredito::SemAssinatura:
      return "sem assinatura";
    case Veredito::Invalida:
      break;
  }
  return "inválida: " + std::string(TextoDoMotivo(resultado.motivo));
}

// The day in Brasília, where the documents' times are written.
std::string DiaDe(std::chrono::sys_seconds momento) {
  // Shifting before the floor picks the local day: 2024-05-11 01:30 UTC becomes 22:30 on the 10th,
  // so "10/05/2024".
  return DataBR(std::chrono::floor<std::chrono::days>(momento - std::chrono::hours{3}));
}

std::string TextoDaCadeia(const Cadeia& cadeia) {
  // Leaves before the date is built: an unchecked chain still has the epoch as its moment, which
  // would read as 31/12/1969.
  if (cadeia.estado == EstadoCadeia::NaoVerificada) return "cadeia não verificada";
  const std::string quando = " (em " + DiaDe(cadeia.momento) +
                             (cadeia.porDataDoDocumento ? ", data do documento)" : ", hoje)");
  if (cadeia.estado == EstadoCadeia::Verificada) return "cadeia verificada" + quando;
  return "cadeia não confere: " + nfe::EscaparControles(cadeia.motivo) + quando;
}

// The certificate must be present, since it is dereferenced unchecked; the caller tests for it
// first.
std::string TextoDoCNPJ(const ResultadoNFe& resultado) {
  const std::string doCertificado = nfe::EscaparControles(resultado.nota.certificado->cnpj);
  switch (resultado.raiz) {
    case RaizCNPJ::Confere:
      return doCertificado + " (raiz confere com a do emitente)";
    case RaizCNPJ::Difere:
      return doCertificado + " (raiz difere da do emitente, " + nfe::EscaparControles(resultado.cnpjEmitente) + ")";
    case RaizCNPJ::EmitenteSemCNPJ:
      // CompararRaiz looks at the issuer first, so the certificate may lack a CNPJ here too.
      return (doCertificado.empty() ? "nenhum" : doCertificado) + " (emitente sem CNPJ)";
    case RaizCNPJ::CertificadoSemCNPJ:
      break;
  }
  return "nenhum (raiz não comparada)";
}

// An invalid signature can also carry a certificate that was read, but its holder is not shown, as
// nothing proves that holder signed.
void Detalhes(const ResultadoAssinatura& resultado, std::string& texto) {
  if (resultado.veredito != Veredito::Valida || !resultado.certificado) return;
  const Certificado& certificado = *resultado.certificado;
  texto += "  titular: " + nfe::EscaparControles(certificado.titular) + "\n";
  texto += "  validade: " + DataBR(certificado.inicio) + " a " + DataBR(certificado.fim) + "\n";
}

// What the reader shows otherwise than the signature reads, said on the verdict's line.
std::string Diferencas(const ResultadoNFe& resultado) {
  if (resultado.lidasComoEscritas.empty()) return {};
  std::string texto = " (o texto lido difere do assinado:";
  const char* separador = " ";
  for (const LidaComoEscrita& lida : resultado.lidasComoEscritas) {
    texto += separador + lida.elemento + " mostra \"" + lida.referencia + "\" onde a assinatura lê \"" +
             lida.caractere + "\"";
    separador = "; ";
  }
  return texto + ")";
}

}  // namespace

std::string TextoDaVerificacao(const ResultadoNFe& resultado) {
  // What came from the document or its certificate is kept to its line: a line break
  // in it would forge a verdict.
  const std::string chave = nfe::EscaparControles(resultado.chave);
  // The differences are escaped as a whole because a reference such as "&#10;" names a line break.
  std::string texto = chave + " " + Veredicto(resultado.nota) + nfe::EscaparControles(Diferencas(resultado)) + "\n";
  if (resultado.nota.veredito == Veredito::Valida && resultado.nota.certificado) {
    Detalhes(resultado.nota, texto);
    texto += "  CNPJ do certificado: " + TextoDoCNPJ(resultado) + "\n";
    texto += "  " + TextoDaCadeia(resultado.nota.cadeia) + "\n";
  }
  if (resultado.protocolo) {
    texto += chave + " protocolo " + Veredicto(*resultado.protocolo) + "\n";
    if (resultado.protocolo->veredito == Veredito::Valida && resultado.protocolo->certificado) {
      Detalhes(*resultado.protocolo, texto);
      texto += "  " + TextoDaCadeia(resultado.protocolo->cadeia) + "\n";
    }
  }
  return texto;
}

// A missing signature, a chain that fails or a differing CNPJ root does not count as invalid here.
bool AlgumaInvalida(const ResultadoNFe& resultado) {
  return resultado.nota.veredito == Veredito::Invalida ||
         (resultado.protocolo && resultado.protocolo->veredito == Veredito::Invalida);
}

}  // namespace assinatura
