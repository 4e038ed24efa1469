#include "nfe/base/texto.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "nfe/base/texto_para_numero.h"

namespace nfe {

namespace {

bool Branco(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool Digito(char c) { return c >= '0' && c <= '9'; }

// Reads the whole (already trimmed) text as a decimal with "." or "," as separator.
bool LerDecimal(std::string_view texto, double& valor) {
  // Check the shape first: from_chars alone would take "inf", "nan" and stop early.
  std::size_t i = 0;
  const std::size_t n = texto.size();
  bool negativo = false;
  if (i < n && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
  const std::size_t inicio = i;
  std::size_t digitos = 0;
  std::size_t decimais = 0;
  std::uint64_t mantissa = 0;  // exact while digitos <= 19
  while (i < n && Digito(texto[i])) {
    mantissa = mantissa * 10 + static_cast<unsigned>(texto[i++] - '0');
    ++digitos;
  }
  if (i < n && (texto[i] == '.' || texto[i] == ',')) {
    ++i;
    while (i < n && Digito(texto[i])) {
      mantissa = mantissa * 10 + static_cast<unsigned>(texto[i++] - '0');
      ++digitos;
      ++decimais;
    }
  }
  if (digitos == 0) return false;
  // Most amounts have a few digits: an integer below 2^53 and a power of ten up to
  // 10^22 are exact doubles, so one division rounds exactly as reading the text does.
  static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (i == n && digitos <= 15) {
    const double lido = static_cast<double>(mantissa) / kPotencias[decimais];
    valor = negativo ? -lido : lido;
    return true;
  }
  bool expoenteNegativo = false;
  if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
    ++i;
    if (i < n && (texto[i] == '+' || texto[i] == '-')) expoenteNegativo = texto[i++] == '-';
    std::size_t digitosExpoente = 0;
    while (i < n && Digito(texto[i])) ++i, ++digitosExpoente;
    if (digitosExpoente == 0) return false;
  }
  if (i != n) return false;

  std::string numero(texto.substr(inicio));
  for (char& c : numero) {
    if (c == ',') c = '.';
  }
  double lido = 0;
  const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), lido);
  if (erro == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is no number.
    if (!expoenteNegativo) return false;
    lido = 0;
  } else if (erro != std::errc() || fim != numero.data() + numero.size()) {
    return false;
  }
  valor = negativo ? -lido : lido;
  return true;
}

}  // namespace

std::string ApenasDigitos(std::string_view texto) {
  std::string digitos;
  digitos.reserve(texto.size());
  for (char c : texto) {
    if (c >= '0' && c <= '9') digitos += c;
  }
  return digitos;
}

std::string_view ApararBordas(std::string_view texto) {
  std::size_t inicio = 0;
  std::size_t fim = texto.size();
  while (inicio < fim && Branco(texto[inicio])) ++inicio;
  while (fim > inicio && Branco(texto[fim - 1])) --fim;
  return texto.substr(inicio, fim - inicio);
}

double TextoParaDecimal(std::string_view texto) {
  const std::string_view aparado = Aparar(texto);
  double valor = 0;
  if (!LerDecimal(aparado, valor)) ErroDecimalInvalido(aparado);
  return valor;
}

double TextoParaDecimalPadrao(std::string_view texto, double padrao) {
  double valor = 0;
  if (texto.empty() || !LerDecimal(Aparar(texto), valor)) return padrao;
  return valor;
}

cur TextoParaMoeda(std::string_view texto) {
  const std::string_view t = Aparar(texto);
  if (t.empty()) return cur{};
  std::size_t i = 0;
  const std::size_t n = t.size();
  bool negativo = false;
  if (t[i] == '+' || t[i] == '-') negativo = t[i++] == '-';
  std::uint64_t escalado = 0;  // wraps only past nineteen digits, which are not taken
  std::size_t digitos = 0;
  while (i < n && Digito(t[i])) {
    escalado = escalado * 10 + static_cast<unsigned>(t[i++] - '0');
    ++digitos;
  }
  std::size_t decimais = 0;
  if (i < n && (t[i] == '.' || t[i] == ',')) {
    ++i;
    while (i < n && Digito(t[i]) && decimais < 5) {
      escalado = escalado * 10 + static_cast<unsigned>(t[i++] - '0');
      ++decimais;
    }
  }
  // Below 2^40 scaled, the double of the text times 10^4 lies within 2^-12 of the
  // integer, far from any half, so rounding it gives the integer itself.
  if (i == n && digitos > 0 && digitos + decimais <= 15 && decimais <= 4) {
    static constexpr std::uint64_t kEscalas[] = {10000, 1000, 100, 10, 1};
    escalado *= kEscalas[decimais];
    if (escalado < (std::uint64_t{1} << 40)) {
      const auto valor = static_cast<std::int64_t>(escalado);
      return cur::DeEscalado(negativo ? -valor : valor);
    }
  }
  return cur(TextoParaDecimalPadrao(texto, 0));
}

std::size_t ContarCaracteres(std::string_view texto) {
  std::size_t quantidade = 0;
  for (char c : texto) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++quantidade;
  }
  return quantidade;
}

std::string_view PrimeirosCaracteres(std::string_view texto, std::size_t n) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      if (contados == n) return texto.substr(0, i);
      ++contados;
    }
  }
  return texto;
}

}  // namespace nfe
