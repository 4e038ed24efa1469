/*
 * Turns invoice values into the strings the portrait form prints. Numbers and dates go through the
 * nfe formatting functions with fixed masks, and the composed texts are built on top of these
 * helpers: the stub's summary uses Moeda, and both delivery and withdrawal addresses pass through
 * one template to LogradouroNumero. No state is kept between calls, so the functions can be called
 * in any order.
 */
#include "danfe/retrato/textos_retrato.h"

#include <cmath>

#include "nfe/base/texto.h"
#include "nfe/formatacao/formatacao_data.h"
#include "nfe/formatacao/formatacao_numero.h"
#include "nfe/formatacao/mascaras.h"
#include "nfe/formatacao/preenchimento.h"
#include "nfe/modelo/tabelas_codigo.h"

namespace danfe {

std::string Moeda(double valor) { return nfe::FormatarNumeroBR(",0.00", valor); }

std::string Decimais(double valor, int casas) {
  return nfe::FormatarNumeroBR(nfe::MascaraDecimais(static_cast<std::int16_t>(casas), true), valor);
}

std::string DataHoraBR(nfe::dt valor) {
  // Zero marks a missing date, though as a day count it is midnight of 30 December 1899; that one
  // instant therefore cannot be printed.
  return valor == 0 ? std::string() : nfe::FormatarDataHoraBR("DD/MM/YYYY hh:nn:ss", valor);
}

std::string DataBR(nfe::dt valor) {
  return valor == 0 ? std::string() : nfe::FormatarDataBR("DD/MM/YYYY", valor);
}

std::string HoraBR(nfe::dt valor) {
  // The fraction serves the midnight test alone; the formatter gets the whole value.
  const double fracao = valor - std::floor(valor);
  // Rounding to the second can reach a full day, which the remainder turns back to 0: 0.999999
  // gives 86400 and prints nothing, while 0.25 gives 21600 and prints 06:00:00.
  if (std::lround(fracao * 86400.0) % 86400 == 0) return std::string();
  return nfe::FormatarDataHoraBR("hh:nn:ss", valor);
}

bool TemCSOSN(const nfe::TICMS& icms) {
  return icms.presente && icms.CSOSN != nfe::TvxCSOSNIcms::csosnVazio;
}

std::string SituacaoTributaria(const nfe::TICMS& icms) {
  if (!icms.presente) return {};
  // The origin always leads: origin 0 with CSOSN 102 gives "0102".
  std::string texto(nfe::EnumeradoParaCodigo(icms.orig));
  if (TemCSOSN(icms))
    texto += nfe::EnumeradoParaCodigo(icms.CSOSN);
  else
    texto += nfe::EnumeradoParaCodigo(icms.CST);
  return texto;
}

std::string ChaveSemPrefixo(std::string_view id) {
  // The length is tested first, so a short id is never indexed past its end.
  if (id.size() >= 3 && (id[0] == 'N' || id[0] == 'n') && (id[1] == 'F' || id[1] == 'f') &&
      (id[2] == 'e' || id[2] == 'E'))
    id.remove_prefix(3);
  return std::string(id.substr(0, 44));
}

std::string NumeroNotaImpresso(std::int32_t nNF) {
  return "Nº " + nfe::PreencherEsquerda(std::to_string(nNF), 9, U'0');
}

std::string SerieImpressa(std::int32_t serie) {
  return "SÉRIE " + nfe::PreencherEsquerda(std::to_string(serie), 3, U'0');
}

std::string ResumoCanhoto(const nfe::TNFe& nfe) {
  return "EMISSÃO: " + nfe::FormatarDataBR("DD/MM/YYYY", nfe.Ide.dEmi) + "  -  " +
         "DEST. / REM.: " + nfe.Dest.xNome + "  -  " + "VALOR TOTAL: R$ " +
         Moeda(nfe.Total.ICMSTot.vNF);
}

std::string LogradouroNumero(std::string_view xLgr, std::string_view nro, std::string_view xCpl,
                             std::string_view separadorComplemento) {
  std::string texto(xLgr);
  // "Rua A", "10", "Sala 2" and the separator " - " give "Rua A, 10 - Sala 2".
  if (nro != "0") texto += ", " + std::string(nro);
  if (!xCpl.empty()) texto += std::string(separadorComplemento) + std::string(xCpl);
  return texto;
}

std::string EnderecoEmitente(const nfe::TenderEmit& e, const ExtrasEndereco& extras) {
  std::string linha(nfe::Aparar(e.xLgr));
  if (e.nro != "0") linha += ", " + e.nro;
  linha += " ";
  if (!nfe::Aparar(e.xCpl).empty()) linha += std::string(nfe::Aparar(e.xCpl));
  linha += " - " + std::string(nfe::Aparar(e.xBairro));
  linha += " - CEP:" + nfe::MascaraCEPNumero(e.CEP) + " - " + e.xMun + " - " + e.UF;
  std::string texto = linha + "\n" + "TEL: " + nfe::MascaraTelefone(e.fone);
  if (!extras.fax.empty()) texto += " - FAX: " + nfe::MascaraTelefone(extras.fax);
  if (!extras.site.empty()) texto += "\n" + extras.site;
  if (!extras.email.empty()) texto += "\n" + extras.email;
  return texto;
}

namespace {
// A template because the two place types are distinct but share these field names.
template <typename Local>
std::string EnderecoDeLocal(const Local& l) {
  return LogradouroNumero(l.xLgr, l.nro, l.xCpl, " - ") + " - " + l.xBairro + " - " + l.xMun + "-" + l.UF;
}
}  // namespace

std::string EnderecoLocal(const nfe::TEntrega& local) { return EnderecoDeLocal(local); }
std::string EnderecoLocal(const nfe::TRetirada& local) { return EnderecoDeLocal(local); }

}  // namespace danfe
