/*
 * Formats the layout version and the vehicle fuel code as text, and gives a new invoice its
 * starting country fields. Both formatters read stored fields without changing them and have a
 * fallback for values they cannot use.
 */
#include "nfe/modelo/modelo.h"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

#include "nfe/base/texto.h"

namespace nfe {

std::string TInfNFe::VersaoStr() const {
  // The negated test also catches NaN, and the literal matches the 2.0 that Versao() returns.
  if (!(versao_ > 0)) return "versao=\"2.00\"";
  // to_chars ignores the locale: the attribute always carries a point.
  std::array<char, 64> numero{};
  const auto [fim, erro] = std::to_chars(numero.data(), numero.data() + numero.size(), versao_,
                                         std::chars_format::fixed, 2);
  std::string texto = "versao=\"";
  // A number too long for the buffer leaves the attribute empty: versao="".
  if (erro == std::errc()) texto.append(numero.data(), fim);
  texto += '"';
  return texto;
}

std::string TveicProd::CombDescricao() const {
  static constexpr std::array<std::string_view, 18> kDescricoes{
      "01 - ALCOOL",
      "02 - GASOLINA",
      "03 - DIESEL",
      "04 - GASOGENIO",
      "05 - GAS METANO",
      "06 - ELETRICO/FONTE INTERNA",
      "07 - ELETRICO/FONTE EXTERNA",
      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
      "11 - VIDE/CAMPO/OBSERVACAO",
      "12 - ALCOOL/GAS NATURAL VEICULAR",
      "13 - GASOLINA/GAS NATURAL VEICULAR",
      "14 - DIESEL/GAS NATURAL VEICULAR",
      "15 - GAS NATURAL VEICULAR",
      "16 - ALCOOL/GASOLINA",
      "17 - GASOLINA/ALCOOL/GAS NATURAL",
      "18 - GASOLINA/ELETRICO"};
  const std::string digitos = ApenasDigitos(tpComb);
  int codigo = 0;
  // No digits, or more than an int holds, count as 0: not a fuel code.
  const auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), codigo);
  // Requiring fim at the end rejects a partly read number.
  if (erro != std::errc() || fim != digitos.data() + digitos.size()) codigo = 0;
  if (codigo >= 1 && codigo <= static_cast<int>(kDescricoes.size())) {
    // Codes start at 1 and indexes at 0: "02" gives 2, then index 1, "02 - GASOLINA".
    return std::string(kDescricoes[static_cast<std::size_t>(codigo - 1)]);
  }
  return tpComb;
}

TNFe::TNFe() {
  Emit.EnderEmit.xPais = "BRASIL";
  Emit.EnderEmit.cPais = 1058;
  Dest.EnderDest.xPais = "BRASIL";
  Dest.EnderDest.cPais = 1058;
}

}  // namespace nfe
