/*
 * Fixes which texts count as a 32-bit decimal integer and the exact wording of the conversion
 * errors, which are raised as EConvertError and never replaced by a default.
 */
#include "nfe/base/texto_para_numero.h"

#include <gtest/gtest.h>

#include <string>

#include "nfe/base/erros.h"

namespace nfe {
namespace {

TEST(TextoParaInteiro, ReadsWholeDecimalIntegers) {
  struct Caso {
    const char* texto;
    std::int32_t valor;
  };
  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus is applied.
  const Caso casos[] = {
      {"0", 0},
      {"000123", 123},
      {"-5", -5},
      {"+7", 7},
      {"  42", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoParaInteiro(c.texto), c.valor) << c.texto;
}

TEST(TextoParaInteiro, RaisesWithTheTextInTheMessage) {
  // Blanks are accepted before the number but not after it, so "42 " fails where "  42" passes.
  // The last three are one above the maximum, one below the minimum, and a number too long even
  // for 64 bits.
  const char* casos[] = {"",
                         " ",
                         "-",
                         "12a",
                         "1.5",
                         "42 ",
                         "1 2",
                         "0x1F",
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999"};
  for (const char* texto : casos) {
    try {
      TextoParaInteiro(texto);
      ADD_FAILURE() << "no error for '" << texto << "'";
    } catch (const EConvertError& e) {
      // The message quotes the text as given, blanks included. The std::string on the right makes
      // this compare contents and not pointers.
      EXPECT_EQ(e.what(), "'" + std::string(texto) + "' is not a valid integer value");
    }
  }
}

TEST(ErroConversaoValor, NamesBothTypes) {
  try {
    ErroConversaoValor("String", "Integer");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
  }
}

}  // namespace
}  // namespace nfe
