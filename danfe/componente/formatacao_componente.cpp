// The formatting operations of the DANFE component: how item quantities, unit values,
// codes, names and referenced documents are printed with the component's settings.
#include <cmath>
#include <cstdint>
#include <string>

#include "danfe/componente/componente_danfe.h"
#include "nfe/formatacao/formatacao_numero.h"
#include "nfe/formatacao/mascaras.h"
#include "nfe/formatacao/siglas_uf.h"
#include "nfe/base/texto.h"
#include "nfe/modelo/modelo.h"
#include "nfe/modelo/tabelas_codigo.h"

namespace danfe {
namespace {

constexpr char kQuebraLinha[] = "\r\n";

// Converts only the ASCII letters a to z; other bytes, such as those of accented letters, pass
// through unchanged. That is enough for comparing with a fixed ASCII word.
std::string Maiusculas(std::string_view texto) {
  std::string resultado(texto);
  for (char& c : resultado) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return resultado;
}

// The counts are clamped by their setters to 0..10, well inside a 16-bit mask count.
std::string MascaraDasCasas(int casas) {
  return nfe::MascaraDecimais(static_cast<std::int16_t>(casas), true);
}

}  // namespace

// Splits off the fraction with modf and picks one of three formats: plain integer, the configured
// mask, or a mask built from the configured count of decimals. With forcar off, 12 takes the
// integer path while 12.5 goes on to the configured format.
std::string TVexaNFeDANFeRL::FormatarQuantidade(double valor, bool forcar) const {
  double inteira = 0;
  // A negative quantity with decimals keeps them too (the NF-e allows none, but a
  // wrong invoice still prints what it says).
  const bool temFracao = std::modf(valor, &inteira) != 0;
  // The test is exact, so even a tiny fraction left by a calculation sends the value to the
  // configured decimals.
  if (!temFracao && !forcar) return nfe::FormatarNumeroBR("0", valor);
  if (CasasDecimais.Formato == nfe::TDetFormato::tdetMascara) {
    return nfe::FormatarNumeroBR(CasasDecimais.Mask_qCom, valor);
  }
  return nfe::FormatarNumeroBR(MascaraDasCasas(CasasDecimais._qCom()), valor);
}

// Unlike FormatarQuantidade there is no shortcut for whole values, so a unit value of 5 still
// shows its configured decimals.
std::string TVexaNFeDANFeRL::FormatarValorUnitario(double valor) const {
  if (CasasDecimais.Formato == nfe::TDetFormato::tdetMascara) {
    return nfe::FormatarNumeroBR(CasasDecimais.Mask_vUnCom, valor);
  }
  return nfe::FormatarNumeroBR(MascaraDasCasas(CasasDecimais._vUnCom()), valor);
}

std::string TVexaNFeDANFeRL::CodigoImpresso(std::string_view ean, std::string_view codigo) const {
  const std::string_view eanAparado = nfe::Aparar(ean);
  // The EAN is trimmed before the tests, so one made only of spaces falls back to the product
  // code, and "Sem Gtin" is refused in whatever mix of case it is written.
  if (UsaCodigoEanImpressao && !eanAparado.empty() && Maiusculas(eanAparado) != "SEM GTIN") {
    return std::string(eanAparado);
  }
  return std::string(nfe::Aparar(codigo));
}

std::string TVexaNFeDANFeRL::NomeImpresso(std::string_view nome, std::string_view fantasia) const {
  if (ImprimeNomeFantasia && !fantasia.empty()) return std::string(fantasia);
  return std::string(nome);
}

std::string TVexaNFeDANFeRL::QuantidadesEmLinhas(double primeira, double segunda) const {
  // Decimals are forced on both lines, so a whole quantity stacked with a fractional one is
  // formatted the same way. A second quantity of zero or less adds no line break either.
  std::string texto = FormatarQuantidade(primeira, true);
  if (segunda > 0) texto += kQuebraLinha + FormatarQuantidade(segunda, true);
  return texto;
}

// The second line depends here on text, not on a number. It lines up with the quantities and unit
// values only when the caller passes a second unit together with a second quantity and value above
// zero.
std::string TVexaNFeDANFeRL::UnidadesEmLinhas(std::string_view primeira,
                                              std::string_view segunda) const {
  std::string texto(nfe::Aparar(primeira));
  const std::string_view outra = nfe::Aparar(segunda);
  if (!outra.empty()) (texto += kQuebraLinha) += outra;
  return texto;
}

std::string TVexaNFeDANFeRL::ValoresUnitariosEmLinhas(double primeiro, double segundo) const {
  std::string texto = FormatarValorUnitario(primeiro);
  if (segundo > 0) texto += kQuebraLinha + FormatarValorUnitario(segundo);
  return texto;
}

// Reads two characters from index 20, so "65" there gives "NFCe Ref.:". The size check matters
// because substr throws when its start lies beyond the end; a key that is too short leaves the
// number at 0 and gets the NFe label.
std::string TVexaNFeDANFeRL::RotuloDocumentoReferenciado(std::string_view chave) {
  // The model of the referenced document sits in the key's characters 21 and 22.
  const std::string_view modelo = chave.size() > 20 ? chave.substr(20, 2) : std::string_view{};
  int numero = 0;
  for (char c : modelo) {
    if (c < '0' || c > '9') {
      // One non-digit discards the whole number, so "6A" counts as 0 and not as 6.
      numero = 0;
      break;
    }
    numero = numero * 10 + (c - '0');
  }
  if (numero == 59) return "CFe-SAT Ref.:";
  if (numero == 65) return "NFCe Ref.:";
  return "NFe Ref.:";
}

// Starting from an empty text, adding a and then b under "NFe Ref.:" gives "NFe Ref.:(a)" and then
// "NFe Ref.:(a), (b)"; adding c under "CTe Ref.:" appends ", CTe Ref.:(c)".
std::string TVexaNFeDANFeRL::JuntarReferencia(bool presente, std::string texto,
                                              std::string_view rotulo, std::string_view valor) {
  // Returning the text untouched lets the caller chain one call per kind of document without
  // testing first. The value is still built before the call, even when it is then dropped.
  if (!presente) return texto;
  if (texto.empty()) {
    texto = rotulo;
  } else if (texto.find(rotulo) != std::string::npos) {
    texto += ", ";
  } else {
    (texto += ", ") += rotulo;
  }
  ((texto += "(") += valor) += ")";
  return texto;
}

std::string TVexaNFeDANFeRL::TextoDocumentosReferenciados(const nfe::TNFe& nfe, bool incluir,
                                                          std::string_view sufixo) {
  // Leaving here keeps sufixo from being printed alone when the invoice has no references.
  if (!incluir || nfe.Ide.NFref.Vazia()) return {};
  using std::to_string;
  std::string texto;
  // The five kinds are tested independently for each entry, each by a field of its own, and the
  // text grows in this order.
  for (const nfe::TNFrefCollectionItem& ref : nfe.Ide.NFref) {
    texto = JuntarReferencia(!ref.refNFe.empty(), texto, RotuloDocumentoReferenciado(ref.refNFe),
                             nfe::AgruparChaveAcesso(ref.refNFe));
    texto = JuntarReferencia(!ref.refCTe.empty(), texto, "CTe Ref.:",
                             nfe::AgruparChaveAcesso(ref.refCTe));
    texto = JuntarReferencia(
        ref.RefECF.modelo != nfe::TvxECFModRef::ECFModRefVazio, texto, "ECF Ref.:",
        "modelo: " + std::string(nfe::EnumeradoParaCodigo(ref.RefECF.modelo)) +
            " ECF: " + ref.RefECF.nECF + " COO: " + ref.RefECF.nCOO);
    // The model is a number here and prints without leading zeros, whereas the NFP model below is
    // text and prints as stored.
    texto = JuntarReferencia(!ref.RefNF.CNPJ.empty(), texto, "NF Ref.:",
                             "série: " + to_string(ref.RefNF.serie) +
                                 " número: " + to_string(ref.RefNF.nNF) +
                                 " emit: " + nfe::MascaraCNPJCPF(ref.RefNF.CNPJ) +
                                 " modelo: " + to_string(ref.RefNF.modelo));
    texto = JuntarReferencia(ref.RefNFP.nNF > 0, texto, "NFP Ref.:",
                             "série: " + to_string(ref.RefNFP.serie) +
                                 " número: " + to_string(ref.RefNFP.nNF) +
                                 " modelo: " + ref.RefNFP.modelo +
                                 " emit: " + nfe::MascaraCNPJCPF(ref.RefNFP.CNPJCPF) +
                                 " IE: " + ref.RefNFP.IE + " UF: " + nfe::SiglaDaUF(ref.RefNFP.cUF));
  }
  texto += sufixo;
  return texto;
}

}  // namespace danfe
