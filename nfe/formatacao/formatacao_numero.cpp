#include "nfe/formatacao/formatacao_numero.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace nfe {
namespace {

// What the formatter needs to know of a mask, found in one pass.
struct Mascara {
  std::string_view texto;   // the first section only
  std::size_t ponto;        // index of the decimal point, or npos
  bool agrupar = false;     // a "," before the point
  int lugaresInteiros = 0;  // placeholders before the point
  int minimoInteiros = 0;   // from the first "0" before the point onwards
  int casas = 0;            // placeholders after the point
  int minimoCasas = 0;      // up to the last "0" after the point
};

bool Lugar(char c) { return c == '0' || c == '#'; }

Mascara Analisar(std::string_view texto) {
  Mascara m;
  m.texto = texto.substr(0, texto.find(';'));
  m.ponto = m.texto.find('.');
  const std::size_t fimInteiro = m.ponto == std::string_view::npos ? m.texto.size() : m.ponto;
  bool zeroVisto = false;
  for (std::size_t i = 0; i < fimInteiro; ++i) {
    const char c = m.texto[i];
    if (c == ',') m.agrupar = true;
    if (!Lugar(c)) continue;
    ++m.lugaresInteiros;
    zeroVisto = zeroVisto || c == '0';
    if (zeroVisto) ++m.minimoInteiros;
  }
  for (std::size_t i = fimInteiro + 1; i < m.texto.size(); ++i) {
    const char c = m.texto[i];
    if (!Lugar(c)) continue;
    ++m.casas;
    if (c == '0') m.minimoCasas = m.casas;
  }
  return m;
}

// The magnitude of a value as decimal digits, split at the decimal point and rounded
// to `casas` decimals.
struct Decimal {
  std::string inteiro;  // no leading zeros; empty for zero
  std::string fracao;   // exactly `casas` digits
  bool zero = true;
};

Decimal Arredondar(double valor, int casas) {
  // The shortest digits that read back as the same double are the decimal the user
  // sees (2.675, not 2.67499999...), so rounding works on them, not on the binary.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor),
                               std::chars_format::scientific);
  const std::string_view cientifico(buffer, static_cast<std::size_t>(r.ptr - buffer));
  const std::size_t e = cientifico.find('e');
  std::string digitos;
  for (char c : cientifico.substr(0, e)) {
    if (c != '.') digitos += c;
  }
  int expoente = 0;
  const std::string_view textoExpoente = cientifico.substr(e + 1);
  const char* inicio = textoExpoente.data() + (textoExpoente.front() == '+' ? 1 : 0);
  std::from_chars(inicio, textoExpoente.data() + textoExpoente.size(), expoente);

  // digitos = d1 d2 d3 ... with the decimal point after `antesDoPonto` of them.
  const long antesDoPonto = static_cast<long>(expoente) + 1;
  std::string todos;  // integer digits then exactly `casas` decimals, before rounding
  bool arredondaParaCima = false;
  const long tamanho = static_cast<long>(digitos.size());
  const long ultimo = antesDoPonto + casas;  // digits kept: positions [.., ultimo)
  if (antesDoPonto <= 0) {
    todos.assign(static_cast<std::size_t>(std::min<long>(-antesDoPonto, casas)), '0');
  }
  for (long i = 0; i < tamanho && i < ultimo; ++i) todos += digitos[static_cast<std::size_t>(i)];
  if (ultimo >= 0 && ultimo < tamanho) {
    arredondaParaCima = digitos[static_cast<std::size_t>(ultimo)] >= '5';
  }
  const long inteiros = std::max<long>(antesDoPonto, 0);
  const std::size_t total = static_cast<std::size_t>(inteiros + casas);
  if (todos.size() < total) todos.append(total - todos.size(), '0');

  if (arredondaParaCima) {
    std::size_t i = todos.size();
    while (i > 0 && todos[i - 1] == '9') todos[--i] = '0';
    if (i == 0) {
      todos.insert(todos.begin(), '1');
    } else {
      ++todos[i - 1];
    }
  }

  Decimal d;
  const std::size_t corte = todos.size() - static_cast<std::size_t>(casas);
  d.fracao = todos.substr(corte);
  const std::size_t primeiro = todos.find_first_not_of('0');
  d.zero = primeiro == std::string::npos;
  if (!d.zero && primeiro < corte) d.inteiro = todos.substr(primeiro, corte - primeiro);
  return d;
}

}  // namespace

std::string FormatarNumeroBR(std::string_view mascara, double valor) {
  if (std::isnan(valor)) return "NAN";
  if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
  const Mascara m = Analisar(mascara.empty() ? std::string_view(",0.00") : mascara);
  const bool temNumero = m.lugaresInteiros > 0 || m.ponto != std::string_view::npos;
  if (!temNumero) return std::string(m.texto);

  const Decimal d = Arredondar(valor, m.casas);
  std::string inteiro = d.inteiro;
  if (inteiro.size() < static_cast<std::size_t>(m.minimoInteiros)) {
    inteiro.insert(0, static_cast<std::size_t>(m.minimoInteiros) - inteiro.size(), '0');
  }
  std::size_t casasImpressas = d.fracao.size();
  while (casasImpressas > static_cast<std::size_t>(m.minimoCasas) &&
         d.fracao[casasImpressas - 1] == '0') {
    --casasImpressas;
  }

  std::string saida;
  saida.reserve(m.texto.size() + inteiro.size() + inteiro.size() / 3 + d.fracao.size() + 1);
  if (valor < 0 && !d.zero) saida += '-';

  // Integer digits go into the placeholders right-aligned; the first placeholder takes
  // every digit the others have no room for.
  std::size_t proximoInteiro = 0;
  auto emitirInteiros = [&](std::size_t ate) {
    for (; proximoInteiro < ate; ++proximoInteiro) {
      saida += inteiro[proximoInteiro];
      const std::size_t restam = inteiro.size() - proximoInteiro - 1;
      if (m.agrupar && restam > 0 && restam % 3 == 0) saida += '.';
    }
  };
  const std::size_t fimInteiro = m.ponto == std::string_view::npos ? m.texto.size() : m.ponto;
  int lugarInteiro = 0;
  int lugarCasa = 0;
  for (std::size_t i = 0; i < m.texto.size(); ++i) {
    const char c = m.texto[i];
    if (i < fimInteiro) {
      if (Lugar(c)) {
        ++lugarInteiro;
        const int depois = m.lugaresInteiros - lugarInteiro;  // placeholders still to come
        const long ate = static_cast<long>(inteiro.size()) - depois;
        if (ate > 0) emitirInteiros(static_cast<std::size_t>(ate));
      } else if (c != ',') {
        saida += c;
      }
    } else if (i == fimInteiro) {
      emitirInteiros(inteiro.size());  // a mask like ".00" still prints the integer part
      if (casasImpressas > 0) saida += ',';
    } else if (Lugar(c)) {
      if (static_cast<std::size_t>(lugarCasa) < casasImpressas) saida += d.fracao[lugarCasa];
      ++lugarCasa;
    } else {
      saida += c;
    }
  }
  return saida;
}

std::string MascaraDecimais(std::int16_t casas, bool comMilhar) {
  if (casas < 1) return "0";
  std::string mascara = comMilhar ? ",0." : "0.";
  mascara.append(static_cast<std::size_t>(casas), '0');
  return mascara;
}

}  // namespace nfe
