// What a simple element's text is read as: the kinds of field the tag reader knows and
// the conversion of a field's (trimmed) text into each. Whoever finds the text, the
// value is the same.
#pragma once

#include <cstdint>
#include <string_view>

#include "nfe/leitura/valor_campo.h"

namespace nfe {

// The lexical kind of a simple element read by TLeitor::LerCampo. The five decimal
// kinds name the places the NF-e layout gives the field; they are read alike.
enum class TTipoCampo {
  tcTexto,       // any text, XML references decoded
  tcInteiro,     // digits; every other character ignored
  tcData,        // YYYY-MM-DD
  tcDataHora,    // YYYY-MM-DDTHH:MM:SS, anything after the seconds ignored
  tcTextoBruto,  // any text as found (trimmed), nothing decoded
  tcDecimal2,    // decimal number, "." or "," as separator
  tcDecimal3,
  tcDecimal4,
  tcDecimal10,
  tcHora,  // HH:MM:SS
  tcDecimal6,
  tcDataCompacta,      // YYYYMMDD
  tcHoraCompacta,      // HHMMSS
  tcDataBR,            // DD/MM/YYYY
  tcDataHoraCompacta,  // YYYYMMDDHHMMSS
};

// Whether the kind is one of the five decimal kinds, which are read alike.
constexpr bool Decimal(TTipoCampo tipo) {
  return tipo == TTipoCampo::tcDecimal2 || tipo == TTipoCampo::tcDecimal3 ||
         tipo == TTipoCampo::tcDecimal4 || tipo == TTipoCampo::tcDecimal6 ||
         tipo == TTipoCampo::tcDecimal10;
}

// The value of a field of kind tipo whose text is conteudo (trimmed, the empty text
// when the field is absent). Date and time kinds raise EConvertError for fields that
// are not numbers or not a valid date or time; tcTexto raises EConvertError for a bad
// "&#x" reference; a kind outside the enumeration raises EVexaNFeException
// "Tag <TAG> com conteúdo inválido. <content>", TAG being tag in upper case.
TValorCampo ConverterCampo(TTipoCampo tipo, std::string_view tag, std::string_view conteudo);

// The digits of the text as a number (every other character ignored); 0 when there
// are none or they do not fit.
std::int32_t InteiroDosDigitos(std::string_view texto);

}  // namespace nfe
