// The document model (NF-e or NFC-e) and layout version a new invoice is preset with:
// what the invoice list's configuration holds, and the prefix and version number it
// turns them into. Their XML codes live with the other code tables.
#pragma once

#include <array>
#include <string_view>

#include "nfe/modelo/enumeracoes.h"

namespace nfe {

enum class TvxModeloDF { moNFe, moNFCe };
enum class TvxVersaoDF { ve200, ve300, ve310, ve400 };

template <>
struct NomesEnumerado<TvxModeloDF> {
  static constexpr std::array<std::string_view, 2> kNomes{"moNFe", "moNFCe"};
};
template <>
struct NomesEnumerado<TvxVersaoDF> {
  static constexpr std::array<std::string_view, 4> kNomes{"ve200", "ve300", "ve310", "ve400"};
};

// "NFCe" for moNFCe, "NFe" for any other value (including one outside the enumeration).
constexpr std::string_view PrefixoDocumento(TvxModeloDF modelo) {
  return modelo == TvxModeloDF::moNFCe ? "NFCe" : "NFe";
}

// The layout version as a number (ve310 gives 3.1); 0 for a value outside the enumeration.
constexpr double NumeroVersao(TvxVersaoDF versao) {
  switch (versao) {
    case TvxVersaoDF::ve200:
      return 2.0;
    case TvxVersaoDF::ve300:
      return 3.0;
    case TvxVersaoDF::ve310:
      return 3.1;
    case TvxVersaoDF::ve400:
      return 4.0;
  }
  return 0.0;
}

}  // namespace nfe
