/*
 * Pins the results of three text helpers: the separator between details, a discount as given or as
 * a share of the gross value, and a document number masked by its length.
 */
#include "danfe/quadro/textos_item.h"

#include <gtest/gtest.h>

#include "danfe/quadro/documento_impresso.h"

namespace danfe {
namespace {

TEST(QuebraLinha, ALineBreakOrADash) {
  EXPECT_EQ(QuebraLinha(true), "\r\n");
  EXPECT_EQ(QuebraLinha(false), " - ");
}

struct CasoDesconto {
  bool porcentagem;
  double desconto;
  double valorBruto;
  double esperado;
};

void PrintTo(const CasoDesconto& caso, std::ostream* os) {
  *os << caso.desconto << " of " << caso.valorBruto << (caso.porcentagem ? " as %" : "");
}

class Desconto : public ::testing::TestWithParam<CasoDesconto> {};

// As a percentage the result is 100 * discount / gross, so 5 of 200 gives 2.5. A gross value of 0
// and a negative discount both give 0, while the plain discount ignores the gross value.
TEST_P(Desconto, AsGivenOrAsAPercentageOfTheGrossValue) {
  EXPECT_DOUBLE_EQ(ManterDesPro(GetParam().porcentagem, GetParam().desconto, GetParam().valorBruto),
                   GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Desconto,
                         ::testing::Values(CasoDesconto{false, 5, 100, 5}, CasoDesconto{false, 5, 0, 5},
                                           CasoDesconto{true, 5, 200, 2.5},
                                           CasoDesconto{true, 5, 0, 0},  // no division by zero
                                           CasoDesconto{true, 0, 100, 0},
                                           CasoDesconto{true, -5, 100, 0}));

// Fourteen digits mask as CNPJ and eleven as CPF; three digits stay unmasked behind both names,
// and an empty number gets no prefix.
TEST(TrataDocumento, PrefixByLengthThenTheMaskedNumber) {
  EXPECT_EQ(TrataDocumento(""), "");
  EXPECT_EQ(TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81");
  EXPECT_EQ(TrataDocumento("12345678909"), " CPF: 123.456.789-09");
  EXPECT_EQ(TrataDocumento("123"), " CNPJ / CPF: 123");
}

}  // namespace
}  // namespace danfe
