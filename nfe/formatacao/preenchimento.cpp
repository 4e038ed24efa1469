/*
 * Fits text to a fixed character count for printed forms. Both padding directions share one
 * helper, which first settles whether the text must be cut and only then builds the fill. Zero
 * removal is separate and works on bytes, since "0" is a single byte in UTF-8.
 */
#include "nfe/formatacao/preenchimento.h"

#include <cstddef>

#include "nfe/base/texto.h"

namespace nfe {
namespace {

// Writes one to four bytes by the size of the code point: U+00C9 takes the two-byte branch and
// gives C3 89.
void AnexarUTF8(std::string& saida, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    saida += static_cast<char>(cp);
  } else if (cp < 0x800) {
    saida += static_cast<char>(0xC0 | (cp >> 6));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    saida += static_cast<char>(0xE0 | (cp >> 12));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    saida += static_cast<char>(0xF0 | (cp >> 18));
    saida += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Preencher(std::string_view texto, int largura, char32_t preenchimento, bool aEsquerda) {
  if (largura <= 0) return {};
  const auto alvo = static_cast<std::size_t>(largura);
  const std::string_view inicio = PrimeirosCaracteres(texto, alvo);
  if (inicio.size() < texto.size()) return std::string(inicio);  // longer: cut its end
  const std::size_t tem = ContarCaracteres(texto);
  if (tem >= alvo) return std::string(texto);
  std::string enchimento;
  AnexarUTF8(enchimento, preenchimento);
  // The earlier return leaves `tem` below `alvo`, so this unsigned subtraction cannot wrap: width
  // 8 with 5 characters gives 3 fills.
  const std::size_t faltam = alvo - tem;
  std::string saida;
  // Reserved in bytes, as one fill character may take up to four.
  saida.reserve(texto.size() + enchimento.size() * faltam);
  if (!aEsquerda) saida += texto;
  for (std::size_t i = 0; i < faltam; ++i) saida += enchimento;
  if (aEsquerda) saida += texto;
  return saida;
}

}  // namespace

std::string PreencherEsquerda(std::string_view texto, int largura, char32_t preenchimento) {
  return Preencher(texto, largura, preenchimento, true);
}

std::string PreencherDireita(std::string_view texto, int largura, char32_t preenchimento) {
  return Preencher(texto, largura, preenchimento, false);
}

std::string RemoverZerosEsquerda(std::string_view texto) {
  // Comparing `i + 1` instead of `size() - 1` keeps the empty text from wrapping to a huge bound.
  std::size_t i = 0;
  while (i + 1 < texto.size() && texto[i] == '0') ++i;
  return std::string(texto.substr(i));
}

}  // namespace nfe
