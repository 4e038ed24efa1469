// The typed value a field of an XML document reads as: an integer, a double, a
// date-time or a text, and the conversions callers apply to store it in the model.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "nfe/base/tipos_valor.h"

namespace nfe {

enum class TTipoValor { tvInteiro, tvDecimal, tvDataHora, tvTexto };

class TValorCampo {
 public:
  // The integer 0: what an empty or absent non-text field reads as.
  TValorCampo() = default;

  static TValorCampo Inteiro(std::int32_t valor);
  static TValorCampo Decimal(double valor);
  static TValorCampo DataHora(dt valor);
  static TValorCampo Texto(std::string valor);

  TTipoValor Tipo() const;

  // Integer: its decimal digits. Double: the shortest decimal text with a point that
  // reads back as the same double (1 gives "1", 0.1 gives "0.1"). Date-time:
  // "YYYY-MM-DD", followed by " HH:MM:SS" when the time is not midnight (and
  // ".zzz" when it has milliseconds). Text: itself.
  std::string ComoTexto() const&;
  // The same, taking a held text instead of copying it.
  std::string ComoTexto() &&;
  // Double and date-time round to the nearest integer, ties to even. Text must be
  // an integer as TextoParaInteiro reads it. Raises EConvertError
  // "Could not convert variant of type (<from>) into type (Integer)" otherwise.
  std::int32_t ComoInteiro() const;
  // Text must be a number as TextoParaDecimal reads it ("." or ","); raises
  // "Could not convert variant of type (String) into type (Double)" otherwise.
  double ComoDouble() const;
  // The value rounded to four decimals, ties to even; text as for ComoDouble
  // (type name "Currency" in the error).
  cur ComoCur() const;
  // Numbers are day counts. Text must be in the form ComoTexto gives a date-time
  // ("YYYY-MM-DD" with optional " HH:MM:SS" or "THH:MM:SS" and ".zzz"); raises
  // "Could not convert variant of type (String) into type (Date)" otherwise.
  dt ComoDataHora() const;

 private:
  struct DataHoraValor {
    dt valor;
  };
  std::variant<std::int32_t, double, DataHoraValor, std::string> conteudo_{std::int32_t{0}};
};

}  // namespace nfe
