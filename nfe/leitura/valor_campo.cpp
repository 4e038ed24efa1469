/*
 * Holds a field's value as one alternative of a variant and converts it on request to text,
 * integer, double, currency or date-time. The factories fill the variant, and every conversion
 * starts from the kind that Tipo derives from its index. Numbers and date-times convert directly,
 * while a held text is parsed when asked for. A conversion that fails ends in ErroConversaoValor,
 * which receives the names of the source and target types. The date-time reader here accepts the
 * form the date-time writer produces, so the two must change together.
 */
#include "nfe/leitura/valor_campo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "nfe/base/texto_para_numero.h"
#include "nfe/base/data_hora.h"
#include "nfe/base/texto.h"

namespace nfe {

namespace {

// Names of the value kinds in conversion errors.
constexpr std::string_view kNomeTexto = "String";

// The switch has no default, so a compiler can warn when a new kind is left without a name.
std::string_view NomeTipo(TTipoValor tipo) {
  switch (tipo) {
    case TTipoValor::tvInteiro:
      return "Integer";
    case TTipoValor::tvDecimal:
      return "Double";
    case TTipoValor::tvDataHora:
      return "Date";
    case TTipoValor::tvTexto:
      break;
  }
  return kNomeTexto;
}

// Round to the nearest integer, ties to even; false when out of the 32-bit range.
bool ArredondarInteiro(double valor, std::int32_t& resultado) {
  // 2.5 gives 2 and 3.5 gives 4.
  const double arredondado = std::nearbyint(valor);  // default rounding: ties to even
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. It must
  // come before the cast, which is undefined for a double outside the target range. The rounded
  // value is what counts: 2147483647.4 is accepted, 2147483647.5 rounds to 2147483648 and is not.
  if (!(arredondado >= -2147483648.0 && arredondado <= 2147483647.0)) return false;
  resultado = static_cast<std::int32_t>(arredondado);
  return true;
}

// Reads exactly quantidade digits and leaves i just after them; after a failure i may stand
// partway. i must not exceed the text's size, or the unsigned subtraction wraps.
bool LerDigitos(std::string_view texto, std::size_t& i, std::size_t quantidade, int& valor) {
  if (texto.size() - i < quantidade) return false;
  valor = 0;
  for (std::size_t fim = i + quantidade; i < fim; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return false;
    valor = valor * 10 + (texto[i] - '0');
  }
  return true;
}

// Moves i past the character when it matches, and leaves it in place otherwise.
bool Separador(std::string_view texto, std::size_t& i, char esperado) {
  if (i >= texto.size() || texto[i] != esperado) return false;
  ++i;
  return true;
}

// "YYYY-MM-DD", optionally followed by " HH:MM:SS" or "THH:MM:SS" and ".zzz".
bool LerDataHoraTexto(std::string_view texto, dt& valor) {
  // The time parts start at 0, so a date alone reads as midnight.
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  std::size_t i = 0;
  if (!LerDigitos(texto, i, 4, ano) || !Separador(texto, i, '-') || !LerDigitos(texto, i, 2, mes) ||
      !Separador(texto, i, '-') || !LerDigitos(texto, i, 2, dia)) {
    return false;
  }
  // Once anything follows the date, a whole time is required: "2024-05-17 08:30" fails for lack of
  // seconds.
  if (i < texto.size()) {
    if (texto[i] != ' ' && texto[i] != 'T') return false;
    ++i;
    if (!LerDigitos(texto, i, 2, hora) || !Separador(texto, i, ':') ||
        !LerDigitos(texto, i, 2, minuto) || !Separador(texto, i, ':') ||
        !LerDigitos(texto, i, 2, segundo)) {
      return false;
    }
    // Milliseconds need all three digits, so ".5" is refused.
    if (i < texto.size() && (!Separador(texto, i, '.') || !LerDigitos(texto, i, 3, ms))) {
      return false;
    }
    if (i != texto.size()) return false;
  }
  // Digits in the right places may still name no real date, such as 2024-02-30. The encoders'
  // exception becomes false, letting the caller raise its own conversion error.
  try {
    valor =
        CombinarDataHora(CodificarData(ano, mes, dia), CodificarHora(hora, minuto, segundo, ms));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// n carries the length written so far: with a four-digit year, 10 after the date, 19 after the
// time and 23 after the milliseconds, well within the buffer.
std::string TextoDataHora(dt valor) {
  const DataHoraPartes p = DecodificarDataHora(valor);
  char buffer[40];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.ano, p.mes, p.dia);
  // Milliseconds count here as well: five of them past midnight give " 00:00:00.005", not a bare
  // date.
  if (p.hora != 0 || p.minuto != 0 || p.segundo != 0 || p.milissegundo != 0) {
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), " %02d:%02d:%02d",
                       p.hora, p.minuto, p.segundo);
    if (p.milissegundo != 0) {
      n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), ".%03d",
                         p.milissegundo);
    }
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

// Values are built in place: a variant holding a string, moved from a temporary,
// trips GCC's maybe-uninitialized analysis.
TValorCampo TValorCampo::Inteiro(std::int32_t valor) {
  TValorCampo v;
  v.conteudo_.emplace<std::int32_t>(valor);
  return v;
}
TValorCampo TValorCampo::Decimal(double valor) {
  TValorCampo v;
  v.conteudo_.emplace<double>(valor);
  return v;
}
TValorCampo TValorCampo::DataHora(dt valor) {
  TValorCampo v;
  // emplace and get by type need each type to occur once in the variant; the wrapping struct
  // ensures that whatever type dt stands for.
  v.conteudo_.emplace<DataHoraValor>(DataHoraValor{valor});
  return v;
}
TValorCampo TValorCampo::Texto(std::string valor) {
  TValorCampo v;
  v.conteudo_.emplace<std::string>(std::move(valor));
  return v;
}

// Relies on TTipoValor listing its kinds in the order of the variant's alternatives; reordering
// one without the other mislabels every value.
TTipoValor TValorCampo::Tipo() const { return static_cast<TTipoValor>(conteudo_.index()); }

std::string TValorCampo::ComoTexto() && {
  // The held string is left moved-from, so the value should not be read for its text afterwards.
  // Other kinds have no string to give up and are formatted by the const overload.
  if (Tipo() == TTipoValor::tvTexto) return std::move(std::get<std::string>(conteudo_));
  return static_cast<const TValorCampo&>(*this).ComoTexto();
}

std::string TValorCampo::ComoTexto() const& {
  switch (Tipo()) {
    case TTipoValor::tvInteiro:
      return std::to_string(std::get<std::int32_t>(conteudo_));
    case TTipoValor::tvDecimal: {
      // to_chars without a format gives the shortest text that reads back the same.
      char buffer[64];
      // The result has no terminating zero, hence the string built up to ptr. The exponent form is
      // used when it is shorter: 1e20 gives "1e+20".
      const auto resultado =
          std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(conteudo_));
      return std::string(buffer, resultado.ptr);
    }
    case TTipoValor::tvDataHora:
      return TextoDataHora(std::get<DataHoraValor>(conteudo_).valor);
    case TTipoValor::tvTexto:
      break;
  }
  return std::get<std::string>(conteudo_);
}

std::int32_t TValorCampo::ComoInteiro() const {
  std::int32_t resultado = 0;
  switch (Tipo()) {
    case TTipoValor::tvInteiro:
      return std::get<std::int32_t>(conteudo_);
    case TTipoValor::tvDecimal:
      if (ArredondarInteiro(std::get<double>(conteudo_), resultado)) return resultado;
      break;
    case TTipoValor::tvDataHora:
      // A date-time counts days, so a time past noon rounds up to the next day: 45000.75 gives
      // 45001.
      if (ArredondarInteiro(std::get<DataHoraValor>(conteudo_).valor, resultado)) return resultado;
      break;
    case TTipoValor::tvTexto:
      try {
        return TextoParaInteiro(std::get<std::string>(conteudo_));
      } catch (const std::exception&) {
        // The strict conversion of a value reports itself, not the text parser.
      }
      break;
  }
  // Reached by unreadable text and by numbers that do not fit 32 bits after rounding.
  ErroConversaoValor(NomeTipo(Tipo()), "Integer");
}

double TValorCampo::ComoDouble() const {
  switch (Tipo()) {
    case TTipoValor::tvInteiro:
      return std::get<std::int32_t>(conteudo_);
    case TTipoValor::tvDecimal:
      return std::get<double>(conteudo_);
    case TTipoValor::tvDataHora:
      return std::get<DataHoraValor>(conteudo_).valor;
    case TTipoValor::tvTexto:
      break;
  }
  const std::string& texto = std::get<std::string>(conteudo_);
  // NaN as the fallback tells unreadable text from a genuine 0, which a fallback of 0 would hide.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double valor = TextoParaDecimalPadrao(texto, nan);
  if (std::isnan(valor)) ErroConversaoValor(kNomeTexto, "Double");
  return valor;
}

cur TValorCampo::ComoCur() const {
  switch (Tipo()) {
    case TTipoValor::tvInteiro:
      // Widened to 64 bits before scaling, since the product can exceed 32 bits; whole numbers
      // thus reach cur without passing through a double.
      return cur::DeEscalado(std::int64_t{std::get<std::int32_t>(conteudo_)} * cur::kEscala);
    case TTipoValor::tvDecimal:
      return cur(std::get<double>(conteudo_));
    case TTipoValor::tvDataHora:
      return cur(std::get<DataHoraValor>(conteudo_).valor);
    case TTipoValor::tvTexto:
      break;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double valor = TextoParaDecimalPadrao(std::get<std::string>(conteudo_), nan);
  if (std::isnan(valor)) ErroConversaoValor(kNomeTexto, "Currency");
  // Text is read as a double first and rounded to currency here.
  return cur(valor);
}

dt TValorCampo::ComoDataHora() const {
  switch (Tipo()) {
    case TTipoValor::tvInteiro:
      // An empty date field arrives as integer 0, so it gives day 0 and raises nothing.
      return std::get<std::int32_t>(conteudo_);
    case TTipoValor::tvDecimal:
      return std::get<double>(conteudo_);
    case TTipoValor::tvDataHora:
      return std::get<DataHoraValor>(conteudo_).valor;
    case TTipoValor::tvTexto:
      break;
  }
  dt valor = 0;
  // A held empty text does raise, as the reader needs at least a full date.
  if (!LerDataHoraTexto(std::get<std::string>(conteudo_), valor)) {
    ErroConversaoValor(kNomeTexto, "Date");
  }
  return valor;
}

}  // namespace nfe
