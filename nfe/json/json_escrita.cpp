/*
 * Appends strings, numbers, date-times and nesting to one output string as JSON text. The free
 * functions each write a single value and know nothing of commas. The EscritorJson methods that
 * begin a key, a value or a container call Separar first, and each method then leaves virgula_
 * saying whether the next one owes a comma. That flag is the only state kept between calls, so
 * nothing here checks that containers are closed or that keys have values.
 */
#include "nfe/json/json_escrita.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "nfe/base/data_hora.h"

namespace nfe {
namespace {

constexpr std::string_view kSubstituto = "\xEF\xBF\xBD";  // U+FFFD

bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence starting at texto[i] (2 to 4), or 0 when the
// byte there does not start one. Overlong forms, surrogates and code points above
// U+10FFFF are not valid.
std::size_t SequenciaUtf8(std::string_view texto, std::size_t i) {
  // Reading past the end yields 0, which fails each range test below, so a sequence cut off by the
  // end of the text counts as invalid.
  const auto byte = [&](std::size_t k) -> unsigned char {
    return i + k < texto.size() ? static_cast<unsigned char>(texto[i + k]) : 0;
  };
  const unsigned char c = byte(0);
  const unsigned char c1 = byte(1);
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return Continuacao(c1) ? 2 : 0;
  unsigned char minimo = 0x80;
  unsigned char maximo = 0xBF;
  std::size_t tamanho = 0;
  if (c >= 0xE0 && c <= 0xEF) {
    tamanho = 3;
    // The second byte alone decides these cases: E0 80 would be overlong, and ED A0 would begin
    // the surrogate D800.
    if (c == 0xE0) minimo = 0xA0;
    if (c == 0xED) maximo = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    tamanho = 4;
    // F0 80 would be overlong, and F4 90 would start at 110000, just above the last code point.
    if (c == 0xF0) minimo = 0x90;
    if (c == 0xF4) maximo = 0x8F;
  } else {
    return 0;
  }
  if (c1 < minimo || c1 > maximo) return 0;
  for (std::size_t k = 2; k < tamanho; ++k) {
    if (!Continuacao(byte(k))) return 0;
  }
  return tamanho;
}

void EscreverDoisDigitos(std::string& saida, int valor) {
  saida += static_cast<char>('0' + valor / 10 % 10);
  saida += static_cast<char>('0' + valor % 10);
}

}  // namespace

void EscreverTextoJson(std::string& saida, std::string_view texto) {
  static constexpr char kHex[] = "0123456789abcdef";
  saida += '"';
  std::size_t inicio = 0;  // start of the run of bytes copied unchanged
  std::size_t i = 0;
  const auto copiar_trecho = [&] { saida.append(texto.substr(inicio, i - inicio)); };
  while (i < texto.size()) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t tamanho = SequenciaUtf8(texto, i);
      if (tamanho != 0) {
        i += tamanho;
        continue;
      }
      copiar_trecho();
      saida += kSubstituto;
      // Skips one byte only, so decoding resumes at the very next one: the bytes E0 80 41 give two
      // U+FFFD and then the letter A.
      inicio = ++i;
      continue;
    }
    copiar_trecho();
    switch (c) {
      case '"':
        saida += "\\\"";
        break;
      case '\\':
        saida += "\\\\";
        break;
      case '\b':
        saida += "\\b";
        break;
      case '\f':
        saida += "\\f";
        break;
      case '\n':
        saida += "\\n";
        break;
      case '\r':
        saida += "\\r";
        break;
      case '\t':
        saida += "\\t";
        break;
      default:
        saida += "\\u00";
        saida += kHex[c >> 4];
        saida += kHex[c & 0xF];
    }
    inicio = ++i;
  }
  copiar_trecho();
  saida += '"';
}

void EscreverDecimalJson(std::string& saida, double valor) {
  if (!std::isfinite(valor)) {
    saida += "null";
    return;
  }
  // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so 32
  // leave room.
  std::array<char, 32> numero{};
  const auto [fim, erro] = std::to_chars(numero.data(), numero.data() + numero.size(), valor);
  if (erro != std::errc()) {
    saida += "null";
    return;
  }
  saida.append(numero.data(), fim);
}

void EscreverDataHoraJson(std::string& saida, dt valor) {
  // Day counts of 0001-01-01 and 9999-12-31, the span the calendar functions cover.
  constexpr double kPrimeiroDia = -693593;
  constexpr double kUltimoDia = 2958465;
  // The margin of one day lets times within the last day through: 2958465.5 is noon of 9999-12-31.
  if (valor == 0 || !std::isfinite(valor) || valor <= kPrimeiroDia - 1 || valor >= kUltimoDia + 1) {
    saida += "null";
    return;
  }
  // Rounded to the second here rather than after decoding, so that 23:59:59.6 moves to
  // the next day instead of printing 60 seconds. The time of a negative value counts
  // from its midnight too, as the decoder reads it.
  double dias = std::trunc(valor);
  std::int64_t segundos = std::llround(std::fabs(valor - dias) * 86400.0);
  if (segundos >= 86400) {
    segundos -= 86400;
    dias += valor < 0 ? -1 : 1;
  }
  // Checked again because rounding can leave the range: 2958465.999999 passes the first test, then
  // rolls over to day 2958466 and becomes null.
  if (dias < kPrimeiroDia || dias > kUltimoDia) {
    saida += "null";
    return;
  }
  const DataHoraPartes data = DecodificarDataHora(dias);
  saida += '"';
  const int ano = data.ano;
  EscreverDoisDigitos(saida, ano / 100);
  EscreverDoisDigitos(saida, ano % 100);
  saida += '-';
  EscreverDoisDigitos(saida, data.mes);
  saida += '-';
  EscreverDoisDigitos(saida, data.dia);
  saida += 'T';
  EscreverDoisDigitos(saida, static_cast<int>(segundos / 3600));
  saida += ':';
  EscreverDoisDigitos(saida, static_cast<int>(segundos / 60 % 60));
  saida += ':';
  EscreverDoisDigitos(saida, static_cast<int>(segundos % 60));
  saida += '"';
}

void EscritorJson::Separar() {
  if (virgula_) saida_ += ',';
}

void EscritorJson::InicioObjeto() {
  Separar();
  saida_ += '{';
  virgula_ = false;
}

void EscritorJson::FimObjeto() {
  saida_ += '}';
  // A closed container is itself a finished value of its parent, which is why one flag is enough
  // and no stack of levels is needed.
  virgula_ = true;
}

void EscritorJson::InicioLista() {
  Separar();
  saida_ += '[';
  virgula_ = false;
}

void EscritorJson::FimLista() {
  saida_ += ']';
  virgula_ = true;
}

void EscritorJson::Chave(std::string_view nome) {
  Separar();
  EscreverTextoJson(saida_, nome);
  saida_ += ':';
  // The value's own Separar call must not put a comma after the colon.
  virgula_ = false;
}

void EscritorJson::Texto(std::string_view texto) {
  Separar();
  EscreverTextoJson(saida_, texto);
  virgula_ = true;
}

void EscritorJson::Inteiro(std::int64_t valor) {
  Separar();
  std::array<char, 24> numero{};
  const auto [fim, erro] = std::to_chars(numero.data(), numero.data() + numero.size(), valor);
  (void)erro;  // 24 characters hold any 64-bit integer
  saida_.append(numero.data(), fim);
  virgula_ = true;
}

void EscritorJson::Decimal(double valor) {
  Separar();
  EscreverDecimalJson(saida_, valor);
  virgula_ = true;
}

void EscritorJson::Moeda(cur valor) {
  Separar();
  // Goes in without quotes or escaping, so ParaTexto has to return a valid JSON number with a
  // point.
  saida_ += valor.ParaTexto();
  virgula_ = true;
}

void EscritorJson::DataHora(dt valor) {
  Separar();
  EscreverDataHoraJson(saida_, valor);
  virgula_ = true;
}

void EscritorJson::Nulo() {
  Separar();
  saida_ += "null";
  virgula_ = true;
}

}  // namespace nfe
