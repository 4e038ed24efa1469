// The texts the portrait DANFE builds from an invoice, apart from where they print:
// addresses, the stub's summary, numbers and dates in the Brazilian forms every desk
// prints alike (dd/mm/yyyy, hh:mm:ss, 1.234,56), whatever the machine's locale.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "nfe/base/tipos_valor.h"
#include "nfe/modelo/modelo.h"

namespace danfe {

inline QString Q(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// Money and other values with two decimals and thousands: 1.234,56.
std::string Moeda(double valor);
inline std::string Moeda(nfe::cur valor) { return Moeda(valor.ParaDouble()); }
// With casas decimals and thousands.
std::string Decimais(double valor, int casas);

// dd/mm/yyyy hh:mm:ss; empty for a date that was not given.
std::string DataHoraBR(nfe::dt valor);
// dd/mm/yyyy; empty for a date that was not given.
std::string DataBR(nfe::dt valor);
// hh:mm:ss of the time of day; empty when the time of day is midnight exactly.
std::string HoraBR(nfe::dt valor);

// The item's tax situation as its ICMS group holds it: origin and CSOSN when the group
// has a CSOSN, origin and CST otherwise, empty without a group (an ISSQN service).
// The issuer's regime only heads the column: a code the XML does not hold is never made up.
std::string SituacaoTributaria(const nfe::TICMS& icms);
// Whether the item's ICMS group holds a CSOSN (false without a group).
bool TemCSOSN(const nfe::TICMS& icms);

// The access key: the digits of infNFe's ID, without the "NFe" prefix.
std::string ChaveSemPrefixo(std::string_view id);

// "Nº " and the number in nine digits; "SÉRIE " and the series in three.
std::string NumeroNotaImpresso(std::int32_t nNF);
std::string SerieImpressa(std::int32_t serie);

// The stub's summary line: emission date, recipient and total.
std::string ResumoCanhoto(const nfe::TNFe& nfe);

struct ExtrasEndereco {
  std::string fax, site, email;
};
// The lines of the issuer's address box, joined by line breaks.
std::string EnderecoEmitente(const nfe::TenderEmit& endereco, const ExtrasEndereco& extras);
// Street, number (left out when "0") and complement of an address.
std::string LogradouroNumero(std::string_view xLgr, std::string_view nro, std::string_view xCpl,
                             std::string_view separadorComplemento);
// The address of a delivery or withdrawal place on one line.
std::string EnderecoLocal(const nfe::TEntrega& local);
std::string EnderecoLocal(const nfe::TRetirada& local);

}  // namespace danfe
