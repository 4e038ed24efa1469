/*
 * Tests the form of a CNPJ and computes its check digits. CNPJValido ties the parts together: it
 * tests the form, derives both digits from the first twelve characters and compares them with the
 * last two. Nothing here strips punctuation on its own, so a printed CNPJ must pass through
 * ApenasCaracteresDeIdentificador first.
 */
#include "nfe/base/cnpj.h"

#include <array>
#include <cstddef>

namespace nfe {

namespace {

// Modulo 11 over the characters with the weights given for the same positions: a
// remainder below 2 gives 0.
template <std::size_t N>
char DigitoModulo11(std::string_view caracteres, const std::array<int, N>& pesos) {
  // The text must hold at least N characters, since the index is not checked.
  int soma = 0;
  for (std::size_t i = 0; i < N; ++i) soma += ValorNoModulo11(caracteres[i]) * pesos[i];
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

}  // namespace

std::string ApenasCaracteresDeIdentificador(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (char c : texto) {
    if (CaractereDeIdentificador(c)) saida += c;
  }
  return saida;
}

bool FormaDeCNPJ(std::string_view texto) {
  if (texto.size() != 14) return false;
  for (std::size_t i = 0; i < 12; ++i) {
    if (!CaractereDeIdentificador(texto[i])) return false;
  }
  return texto[12] >= '0' && texto[12] <= '9' && texto[13] >= '0' && texto[13] <= '9';
}

std::optional<std::string> DigitosVerificadoresCNPJ(std::string_view base) {
  static constexpr std::array<int, 12> kPrimeiro{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr std::array<int, 13> kSegundo{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  if (base.size() != 12) return std::nullopt;
  for (char c : base) {
    if (!CaractereDeIdentificador(c)) return std::nullopt;
  }
  std::string treze(base);
  // The first digit joins the text before the second is computed, because the second sum covers
  // it. For "A00000000000", 17 * 5 = 85 leaves 8 and gives '3'; then 17 * 6 + 3 * 2 = 108 leaves 9
  // and gives '2', so the result is "32".
  treze += DigitoModulo11(treze, kPrimeiro);
  const char segundo = DigitoModulo11(treze, kSegundo);
  return std::string{treze.back(), segundo};
}

bool CNPJValido(std::string_view cnpj) {
  if (!FormaDeCNPJ(cnpj)) return false;
  const std::optional<std::string> digitos = DigitosVerificadoresCNPJ(cnpj.substr(0, 12));
  return digitos && *digitos == cnpj.substr(12);
}

}  // namespace nfe
