// A minimal streaming JSON writer: it appends to a caller's string, places commas
// itself and always produces valid JSON, whatever bytes a text holds (invalid UTF-8
// becomes U+FFFD). Numbers are written without the locale, so a point is always a point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "nfe/base/tipos_valor.h"

namespace nfe {

// Appends texto as a JSON string, quotes included: escapes '"', '\' and control
// characters, passes valid UTF-8 through and replaces each byte that is not part of a
// valid UTF-8 sequence by U+FFFD.
void EscreverTextoJson(std::string& saida, std::string_view texto);

// Appends the shortest decimal that reads back as the same double; null for NaN and
// infinities, which JSON cannot express.
void EscreverDecimalJson(std::string& saida, double valor);

// Appends "YYYY-MM-DDTHH:MM:SS" (quoted) rounded to the nearest second, or null when
// the value is 0 (not given), not finite or outside the years 1 to 9999.
void EscreverDataHoraJson(std::string& saida, dt valor);

// Writes one JSON document into a string the caller owns. The caller pairs every
// Inicio* with its Fim*, and inside an object gives a Chave before each value.
class EscritorJson {
 public:
  // saida must outlive the writer; text is appended to what it already holds.
  explicit EscritorJson(std::string& saida) : saida_(saida) {}

  void InicioObjeto();
  void FimObjeto();
  void InicioLista();
  void FimLista();
  void Chave(std::string_view nome);

  void Texto(std::string_view texto);
  void Inteiro(std::int64_t valor);
  void Decimal(double valor);
  void Moeda(cur valor);  // the exact four-decimal value, as a number
  void DataHora(dt valor);
  void Nulo();

 private:
  void Separar();

  std::string& saida_;
  bool virgula_ = false;  // a value was just completed, so the next one needs a comma
};

}  // namespace nfe
