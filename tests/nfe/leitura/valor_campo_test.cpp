/*
 * Checks a value that holds an integer, a decimal, a date-time or text and is converted on
 * request. The tests build values through the static factories and compare what the conversion
 * methods return, mostly by walking a table of cases. The date test feeds a value's own text back
 * in as text, so writing and parsing are checked against each other. The last test covers
 * refusals, where a conversion throws EConvertError instead of returning a substitute.
 */
#include "nfe/leitura/valor_campo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"

namespace nfe {
namespace {

// Date and time are plain numbers that add up: whole days plus a day fraction, here 14.5 / 24,
// about 0.604.
const dt kMaio2018 = CodificarData(2018, 5, 2) + CodificarHora(14, 30, 0);

TEST(TValorCampo, AnEmptyValueIsTheIntegerZero) {
  const TValorCampo v;
  EXPECT_EQ(v.Tipo(), TTipoValor::tvInteiro);
  EXPECT_EQ(v.ComoTexto(), "0");
  EXPECT_EQ(v.ComoInteiro(), 0);
  EXPECT_EQ(v.ComoDataHora(), 0);
}

TEST(TValorCampo, ConvertsToText) {
  struct Caso {
    TValorCampo valor;
    TTipoValor tipo;
    const char* texto;
  };
  // Decimals print no more digits than they need, so 3.10 gives "3.1". A date at midnight drops
  // its time, a time alone falls on day zero, 1899-12-30, and milliseconds appear only when they
  // are not zero.
  const Caso casos[] = {
      {TValorCampo::Inteiro(-123), TTipoValor::tvInteiro, "-123"},
      {TValorCampo::Decimal(1), TTipoValor::tvDecimal, "1"},
      {TValorCampo::Decimal(0.1), TTipoValor::tvDecimal, "0.1"},
      {TValorCampo::Decimal(-12.345), TTipoValor::tvDecimal, "-12.345"},
      {TValorCampo::Decimal(1.0 / 3), TTipoValor::tvDecimal, "0.3333333333333333"},
      {TValorCampo::Decimal(3.10), TTipoValor::tvDecimal, "3.1"},
      {TValorCampo::DataHora(kMaio2018), TTipoValor::tvDataHora, "2018-05-02 14:30:00"},
      {TValorCampo::DataHora(CodificarData(2018, 5, 2)), TTipoValor::tvDataHora, "2018-05-02"},
      {TValorCampo::DataHora(CodificarHora(8, 0, 1, 5)), TTipoValor::tvDataHora,
       "1899-12-30 08:00:01.005"},
      {TValorCampo::Texto(" Café &"), TTipoValor::tvTexto, " Café &"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.valor.Tipo(), c.tipo) << c.texto;
    EXPECT_EQ(c.valor.ComoTexto(), c.texto);
  }
}

TEST(TValorCampo, ConvertsNumbersAmongThemselves) {
  struct Caso {
    TValorCampo valor;
    std::int32_t inteiro;
    double decimal;
    std::int64_t curEscalado;
  };
  // Currency is an integer scaled by 10000: -1.23456 becomes -12345.6 and rounds to -12346, and
  // 0.00015 becomes 1.5 and rounds to 2. Text may use a comma as its decimal mark or have blanks
  // around it.
  const Caso casos[] = {
      {TValorCampo::Inteiro(7), 7, 7, 70000},
      {TValorCampo::Decimal(2.5), 2, 2.5, 25000},  // ties go to even
      {TValorCampo::Decimal(3.5), 4, 3.5, 35000},
      {TValorCampo::Decimal(-1.23456), -1, -1.23456, -12346},
      {TValorCampo::Decimal(0.00015), 0, 0.00015, 2},
      {TValorCampo::DataHora(43222.75), 43223, 43222.75, 432227500},
      {TValorCampo::Texto("15"), 15, 15, 150000},
      {TValorCampo::Texto("10,50"), 0, 10.5, 105000},
      {TValorCampo::Texto(" 0.125 "), 0, 0.125, 1250},
  };
  for (const auto& c : casos) {
    const std::string nome = c.valor.ComoTexto();
    // A text row with 0 in inteiro skips this check, because text with a fraction is refused as an
    // integer rather than rounded. Numeric rows expecting 0, such as 0.00015, are still checked.
    if (c.valor.Tipo() != TTipoValor::tvTexto || c.inteiro != 0) {
      EXPECT_EQ(c.valor.ComoInteiro(), c.inteiro) << nome;
    }
    EXPECT_EQ(c.valor.ComoDouble(), c.decimal) << nome;
    EXPECT_EQ(c.valor.ComoCur().Escalado(), c.curEscalado) << nome;
  }
}

TEST(TValorCampo, DateTimesReadBackFromTheirText) {
  // 1850 lies before day zero, so these numbers are negative and the -0.75 case carries a negative
  // fraction; writer and parser must agree on its sign.
  const dt casos[] = {kMaio2018, CodificarData(1850, 1, 31), CodificarData(1850, 1, 31) - 0.75,
                      CodificarData(2024, 2, 29) + CodificarHora(23, 59, 59, 999)};
  for (dt valor : casos) {
    const TValorCampo texto = TValorCampo::Texto(TValorCampo::DataHora(valor).ComoTexto());
    // The comparison allows 4 units in the last place, since a fraction such as 14:30 has no exact
    // binary form.
    EXPECT_DOUBLE_EQ(texto.ComoDataHora(), valor) << texto.ComoTexto();
  }
  EXPECT_DOUBLE_EQ(TValorCampo::Texto("2018-05-02T14:30:00").ComoDataHora(), kMaio2018);
  EXPECT_EQ(TValorCampo::Inteiro(5).ComoDataHora(), 5);
  EXPECT_EQ(TValorCampo::Decimal(5.5).ComoDataHora(), 5.5);
}

TEST(TValorCampo, StrictConversionsRaiseNamingBothTypes) {
  struct Caso {
    const char* nome;
    std::function<void()> converter;
    const char* mensagem;
  };
  // 3e9 is above the 32-bit limit of 2147483647, and 2019-02-29 has the right shape but no such
  // day exists, so both range and calendar are checked.
  const Caso casos[] = {
      {"empty text to integer", [] { TValorCampo::Texto("").ComoInteiro(); },
       "Could not convert variant of type (String) into type (Integer)"},
      {"letters to integer", [] { TValorCampo::Texto("12a").ComoInteiro(); },
       "Could not convert variant of type (String) into type (Integer)"},
      {"decimal text to integer", [] { TValorCampo::Texto("1.5").ComoInteiro(); },
       "Could not convert variant of type (String) into type (Integer)"},
      {"huge double to integer", [] { TValorCampo::Decimal(3e9).ComoInteiro(); },
       "Could not convert variant of type (Double) into type (Integer)"},
      {"letters to double", [] { TValorCampo::Texto("abc").ComoDouble(); },
       "Could not convert variant of type (String) into type (Double)"},
      {"thousands to currency", [] { TValorCampo::Texto("1.234,56").ComoCur(); },
       "Could not convert variant of type (String) into type (Currency)"},
      {"impossible date", [] { TValorCampo::Texto("2019-02-29").ComoDataHora(); },
       "Could not convert variant of type (String) into type (Date)"},
      {"Brazilian date", [] { TValorCampo::Texto("02/05/2018").ComoDataHora(); },
       "Could not convert variant of type (String) into type (Date)"},
  };
  for (const auto& c : casos) {
    try {
      c.converter();
      // Reached only when the conversion returned; without it, a conversion that stopped throwing
      // would pass unnoticed.
      ADD_FAILURE() << c.nome;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.nome;
    }
  }
}

}  // namespace
}  // namespace nfe
