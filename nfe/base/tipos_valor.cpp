#include "nfe/base/tipos_valor.h"

#include "nfe/base/erros.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nfe {

cur::cur(double valor) {
  // The values come from decimal text ("0.00015"), which a double holds only nearly
  // (0.000149999...). A product within a few units in the last place of a half is
  // taken as the tie the text meant, and ties go to the even neighbour.
  const double escalado = valor * kEscala;
  const double inteiro = std::floor(escalado);
  const double fracao = escalado - inteiro;
  // Near the top of the 11.4 quantities a few units in the last place reach past a
  // quarter, where no text meant a half (99999999999.9999 would read as ...9998).
  const double tolerancia = std::min(
      0.25, 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(escalado)));
  double arredondado;
  if (std::fabs(fracao - 0.5) <= tolerancia) {
    arredondado = std::fmod(inteiro, 2.0) == 0 ? inteiro : inteiro + 1;
  } else {
    arredondado = std::round(escalado);
  }
  // 2^63 is exactly representable; anything at or beyond it (or NaN) has no cur.
  constexpr double kLimite = 9223372036854775808.0;
  if (!(arredondado < kLimite && arredondado >= -kLimite)) {
    throw EConvertError("'" + std::to_string(valor) + "' is out of range for a currency value");
  }
  escalado_ = static_cast<std::int64_t>(arredondado);
}

std::string cur::ParaTexto() const {
  const bool negativo = escalado_ < 0;
  // Work in unsigned so that the most negative value has a magnitude too.
  const std::uint64_t magnitude = negativo ? 0 - static_cast<std::uint64_t>(escalado_)
                                           : static_cast<std::uint64_t>(escalado_);
  std::string texto = negativo ? "-" : "";
  texto += std::to_string(magnitude / kEscala);
  std::uint64_t fracao = magnitude % kEscala;
  if (fracao != 0) {
    char digitos[5] = {'0', '0', '0', '0', '\0'};
    for (int i = 3; i >= 0; --i) {
      digitos[i] = static_cast<char>('0' + fracao % 10);
      fracao /= 10;
    }
    std::string decimais(digitos);
    decimais.erase(decimais.find_last_not_of('0') + 1);
    texto += '.';
    texto += decimais;
  }
  return texto;
}

}  // namespace nfe
