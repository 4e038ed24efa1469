/*
 * Reads one field's trimmed text as a typed value, with the conversion chosen by the kind. Text
 * kinds leave first, so an empty text stays a text. Kinds outside the enumeration are then
 * refused, and empty content of the remaining kinds becomes integer 0. What is left is parsed:
 * integers from their digits, decimals by the shared number parser, dates and times from pieces
 * cut at fixed character positions.
 */
#include "nfe/leitura/tipo_campo.h"

#include <limits>
#include <string>

#include "nfe/base/texto_para_numero.h"
#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

// Changes ASCII letters alone; other bytes, those of accented UTF-8 letters included, pass through
// as they are.
std::string Maiusculas(std::string_view texto) {
  std::string r(texto);
  for (char& c : r) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return r;
}

// Characters pos (1-based) to pos + tam - 1, fewer when the text is shorter.
std::string_view Parte(std::string_view texto, std::size_t pos, std::size_t tam) {
  // substr throws when it starts past the end, so a start beyond the text gives an empty part
  // instead: position 9 of "2024-05" is index 8 against a size of 7.
  if (pos - 1 >= texto.size()) return {};
  return texto.substr(pos - 1, tam);
}

std::int32_t Campo(std::string_view texto, std::size_t pos, std::size_t tam) {
  return TextoParaInteiro(Parte(texto, pos, tam));
}

}  // namespace

// Signs and separators are dropped with the other characters, so "-5" gives 5 and "12.5" gives
// 125.
std::int32_t InteiroDosDigitos(std::string_view texto) {
  std::int64_t valor = 0;
  bool algum = false;
  for (char c : texto) {
    if (c < '0' || c > '9') continue;
    algum = true;
    valor = valor * 10 + (c - '0');
    // Tested after each digit, so valor is at most 2147483647 before the next multiplication and
    // the 64-bit total cannot overflow, however long the text. "2147483648" gives 0.
    if (valor > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return algum ? static_cast<std::int32_t>(valor) : 0;
}

TValorCampo ConverterCampo(TTipoCampo tipo, std::string_view tag, std::string_view conteudo) {
  switch (tipo) {
    case TTipoCampo::tcTexto:
      return TValorCampo::Texto(DecodificarTextoCampo(conteudo));
    case TTipoCampo::tcTextoBruto:
      return TValorCampo::Texto(std::string(conteudo));
    default:
      break;
  }
  // The upper bound is the last enumerator: a kind added after tcDataHoraCompacta is refused here
  // until this test names it. Since the test precedes the one for empty content, an unknown kind
  // raises even for an absent field.
  const bool conhecido = static_cast<int>(tipo) >= 0 &&
                         static_cast<int>(tipo) <= static_cast<int>(TTipoCampo::tcDataHoraCompacta);
  if (!conhecido) {
    throw EVexaNFeException("Tag <" + Maiusculas(tag) + "> com conteúdo inválido. " +
                            std::string(conteudo));
  }
  // This holds for dates and decimals too, so callers receive an integer value from an empty date
  // field.
  if (conteudo.empty()) return TValorCampo::Inteiro(0);
  const std::string_view c = conteudo;
  switch (tipo) {
    case TTipoCampo::tcInteiro:
      return TValorCampo::Inteiro(InteiroDosDigitos(c));
    case TTipoCampo::tcDecimal2:
    case TTipoCampo::tcDecimal3:
    case TTipoCampo::tcDecimal4:
    case TTipoCampo::tcDecimal10:
    case TTipoCampo::tcDecimal6:
      // The 0 is the result for text that is no number, so a bad decimal raises nothing, unlike a
      // bad date.
      return TValorCampo::Decimal(TextoParaDecimalPadrao(c, 0));
    case TTipoCampo::tcData: {
      // In "2024-05-17" the year starts at 1, the month at 6 and the day at 9; the characters
      // between them are skipped unchecked.
      const int ano = Campo(c, 1, 4), mes = Campo(c, 6, 2), dia = Campo(c, 9, 2);
      return TValorCampo::DataHora(CodificarData(ano, mes, dia));
    }
    case TTipoCampo::tcDataHora: {
      const int ano = Campo(c, 1, 4), mes = Campo(c, 6, 2), dia = Campo(c, 9, 2);
      const dt data = CodificarData(ano, mes, dia);
      // The last position read is 19, so in "2024-05-17T08:30:00-03:00" the offset is left out and
      // the time stays as written.
      const int hora = Campo(c, 12, 2), minuto = Campo(c, 15, 2), segundo = Campo(c, 18, 2);
      return TValorCampo::DataHora(CombinarDataHora(data, CodificarHora(hora, minuto, segundo)));
    }
    case TTipoCampo::tcHora: {
      const int hora = Campo(c, 1, 2), minuto = Campo(c, 4, 2), segundo = Campo(c, 7, 2);
      return TValorCampo::DataHora(CodificarHora(hora, minuto, segundo));
    }
    case TTipoCampo::tcDataCompacta: {
      const int ano = Campo(c, 1, 4), mes = Campo(c, 5, 2), dia = Campo(c, 7, 2);
      return TValorCampo::DataHora(CodificarData(ano, mes, dia));
    }
    case TTipoCampo::tcHoraCompacta: {
      const int hora = Campo(c, 1, 2), minuto = Campo(c, 3, 2), segundo = Campo(c, 5, 2);
      return TValorCampo::DataHora(CodificarHora(hora, minuto, segundo));
    }
    case TTipoCampo::tcDataBR: {
      // Day first: "17/05/2024" has its day at 1, month at 4 and year at 7.
      const int ano = Campo(c, 7, 4), mes = Campo(c, 4, 2), dia = Campo(c, 1, 2);
      return TValorCampo::DataHora(CodificarData(ano, mes, dia));
    }
    case TTipoCampo::tcDataHoraCompacta: {
      const int ano = Campo(c, 1, 4), mes = Campo(c, 5, 2), dia = Campo(c, 7, 2);
      const dt data = CodificarData(ano, mes, dia);
      // With no separators the time follows the eight date digits: "20240517083000" gives hour 08
      // at 9, minute 30 at 11 and second 00 at 13.
      const int hora = Campo(c, 9, 2), minuto = Campo(c, 11, 2), segundo = Campo(c, 13, 2);
      return TValorCampo::DataHora(CombinarDataHora(data, CodificarHora(hora, minuto, segundo)));
    }
    default:
      break;
  }
  return TValorCampo::Inteiro(0);  // not reached: every known kind returns above
}

}  // namespace nfe
