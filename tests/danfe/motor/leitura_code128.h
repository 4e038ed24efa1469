// Reads a Code 128 symbol back from its bars into symbol characters and data, with
// the symbology's table of bar and space widths: what a scanner does, so a test can
// say which code sets a symbol uses and that it holds exactly the data given.
#pragma once

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "danfe/motor/barcode.h"

namespace danfe::teste {

// Widths of bar, space, bar, space, bar, space of values 0 to 105; the stop (106)
// adds a final bar: 2331112.
inline constexpr const char* kPadroesCode128[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};

struct LeituraCode128 {
  std::vector<int> simbolos;  // start, data and shift characters, without check and stop
  std::string dados;
  bool usaA = false, usaB = false, usaC = false;
};

// Nothing when the bars are not a well-formed symbol with a right check character.
inline std::optional<LeituraCode128> LerCode128(const motor::Code128& codigo) {
  if (!codigo.ok() || codigo.modules <= 0) return std::nullopt;
  const double modulo = codigo.width / codigo.modules;
  std::vector<QRectF> barras = codigo.bars;
  std::sort(barras.begin(), barras.end(),
            [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
  // Bar and space widths in modules, alternating from the first bar.
  std::string larguras;
  double fim = barras.front().left();
  for (const QRectF& barra : barras) {
    if (barra.left() > fim + modulo / 2)
      larguras += static_cast<char>('0' + std::lround((barra.left() - fim) / modulo));
    larguras += static_cast<char>('0' + std::lround(barra.width() / modulo));
    fim = barra.right();
  }
  if (larguras.size() < 13 || larguras.substr(larguras.size() - 7) != "2331112") return std::nullopt;
  std::vector<int> valores;
  for (std::size_t i = 0; i + 7 < larguras.size(); i += 6) {
    const std::string padrao = larguras.substr(i, 6);
    const auto achado = std::find_if(std::begin(kPadroesCode128), std::end(kPadroesCode128),
                                     [&](const char* p) { return padrao == p; });
    if (achado == std::end(kPadroesCode128)) return std::nullopt;
    valores.push_back(static_cast<int>(achado - std::begin(kPadroesCode128)));
  }
  if (valores.size() < 2) return std::nullopt;
  const int verificador = valores.back();
  valores.pop_back();
  int soma = valores.front();
  for (std::size_t i = 1; i < valores.size(); ++i) soma += valores[i] * static_cast<int>(i);
  if (soma % 103 != verificador) return std::nullopt;

  LeituraCode128 leitura;
  leitura.simbolos = valores;
  char conjunto = 0;
  for (std::size_t i = 0; i < valores.size(); ++i) {
    const int v = valores[i];
    if (i == 0) {
      if (v < 103) return std::nullopt;
      conjunto = static_cast<char>('A' + (v - 103));
    } else if (conjunto == 'C' && v < 100) {
      leitura.dados += static_cast<char>('0' + v / 10);
      leitura.dados += static_cast<char>('0' + v % 10);
    } else if (v == 99 || v == 100 || v == 101) {
      const char novo = v == 99 ? 'C' : v == 100 ? 'B' : 'A';
      if (novo == conjunto) return std::nullopt;  // FNC4, which no key holds
      conjunto = novo;
    } else if (v < 96) {
      // Sets A and B agree on values 0 to 63 (space to underscore).
      if (v >= 64 && conjunto == 'A') return std::nullopt;  // control characters
      leitura.dados += static_cast<char>(' ' + v);
    } else {
      return std::nullopt;
    }
    (conjunto == 'A' ? leitura.usaA : conjunto == 'B' ? leitura.usaB : leitura.usaC) = true;
  }
  return leitura;
}

}  // namespace danfe::teste
