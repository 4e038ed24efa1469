/*
 * Checks the captions printed for coded fields, each test taking one way of choosing them: by
 * enumerator, by integer, by the number a text holds, or by exact text. A test builds an array of
 * Caso, so the calls have already run when Conferir compares obtained with expected text. The
 * groups differ mainly in what an unknown value prints: nothing, the value followed by a warning,
 * or the warning alone.
 */
#include "nfe/formatacao/textos_impressos.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "nfe/modelo/enumeracoes.h"

namespace nfe {
namespace {

// The obtained text is owned, while the expected one only views a string literal, which outlives
// the test.
struct Caso {
  std::string obtido;
  std::string_view esperado;
};

// Taking the array by reference lets N be deduced, so a new row needs no count. A failure names
// the row by its index from 0, as the rows carry no label.
template <std::size_t N>
void Conferir(const Caso (&casos)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    EXPECT_EQ(casos[i].obtido, casos[i].esperado) << "case " << i;
  }
}

// The printed digit is not the enumerator's own value: cvSemiAcabado prints 3, yet the value 3
// lies outside that enumeration and prints nothing.
TEST(TextosImpressos, EnumeratedFieldsPrintTheirCaption) {
  const Caso casos[] = {
      {TextoModalidadeFrete(TvxModalidadeFrete::mfContaEmitente), "0 - EMITENTE"},
      {TextoModalidadeFrete(TvxModalidadeFrete::mfProprioDestinatario), "4 - PROP/DEST"},
      {TextoModalidadeFrete(TvxModalidadeFrete::mfSemFrete), "9 - SEM FRETE"},
      {TextoIndicadorProcesso(TvxIndicadorProcesso::ipSEFAZ), "SEFAZ"},
      {TextoIndicadorProcesso(TvxIndicadorProcesso::ipJusticaEstadual), "JUSTIÇA ESTADUAL"},
      {TextoIndicadorProcesso(TvxIndicadorProcesso::ipOutros), "OUTROS"},
      {TextoTipoOperacaoVeiculo(TvxTipoOperacao::toVendaConcessionaria), "1-VENDA CONCESSIONÁRIA"},
      {TextoTipoOperacaoVeiculo(TvxTipoOperacao::toOutros), "0-OUTROS"},
      {TextoCondicaoVeiculo(TvxCondicaoVeiculo::cvSemiAcabado), "3-SEMI-ACABADO"},
      {TextoTipoArma(TvxTipoArma::taUsoRestrito), "1-USO RESTRITO"},
      // A value outside the enumeration prints nothing.
      {TextoModalidadeFrete(static_cast<TvxModalidadeFrete>(6)), ""},
      {TextoIndicadorProcesso(static_cast<TvxIndicadorProcesso>(-1)), ""},
      {TextoTipoOperacaoVeiculo(static_cast<TvxTipoOperacao>(4)), ""},
      {TextoCondicaoVeiculo(static_cast<TvxCondicaoVeiculo>(3)), ""},
      {TextoTipoArma(static_cast<TvxTipoArma>(2)), ""},
  };
  Conferir(casos);
}

// A known code is padded to two digits for species and type but not for restriction. An unknown
// one is printed unpadded and with no hyphen before the warning, so 8 gives "8NÃO DEFINIDA".
TEST(TextosImpressos, IntegerFieldsFallBackToTheNumberAndAWarning) {
  const Caso casos[] = {
      {TextoRestricaoVeiculo(0), "0-NÃO HÁ"},      {TextoRestricaoVeiculo(9), "9-OUTRAS"},
      {TextoRestricaoVeiculo(7), "7NÃO DEFINIDO"}, {TextoRestricaoVeiculo(-1), "-1NÃO DEFINIDO"},
      {TextoEspecieVeiculo(7), "07-COLEÇÃO"},      {TextoEspecieVeiculo(0), "0NÃO DEFINIDA"},
      {TextoEspecieVeiculo(8), "8NÃO DEFINIDA"},   {TextoTipoVeiculo(1), "01-BICICLETA"},
      {TextoTipoVeiculo(14), "14-CAMINHÃO"},       {TextoTipoVeiculo(26), "26-MOTOR-CASA"},
      {TextoTipoVeiculo(27), "27NÃO DEFINIDO"},    {TextoTipoVeiculo(0), "0NÃO DEFINIDO"},
  };
  Conferir(casos);
}

TEST(TextosImpressos, NumericTextFieldsSelectByValueButFallBackToTheirOwnText) {
  const Caso casos[] = {
      {TextoCorDenatran("05"), "05-CINZA"},
      {TextoCorDenatran("5"), "05-CINZA"},
      {TextoCorDenatran("0016"), "16-FANTASIA"},
      {TextoCorDenatran("99"), "99NÃO DEFINIDA"},
      {TextoCorDenatran(""), "NÃO DEFINIDA"},
      {TextoCorDenatran("00"), "00NÃO DEFINIDA"},
      {TextoCorDenatran("AZUL"), "AZULNÃO DEFINIDA"},
      {TextoCorDenatran("5a"), "5aNÃO DEFINIDA"},
      // 2^32 + 5 must not wrap round onto colour 5.
      {TextoCorDenatran("4294967301"), "4294967301NÃO DEFINIDA"},
      {TextoCombustivelVeiculo("02"), "02-GASOLINA"},
      {TextoCombustivelVeiculo("11"), "11-VIDE CAMPO OBSERVAÇÃO"},
      {TextoCombustivelVeiculo("18"), "18-GASOLINA/ELÉTRICO"},
      {TextoCombustivelVeiculo("19"), "19NÃO DEFINIDO"},
      {TextoCombustivelVeiculo(""), "NÃO DEFINIDO"},
      {TextoCombustivelVeiculo("-2"), "-2NÃO DEFINIDO"},
  };
  Conferir(casos);
}

// An unknown condition is not echoed before the warning, unlike the fields above, and neither case
// nor a trailing space is forgiven.
TEST(TextosImpressos, VinConditionComparesExactly) {
  const Caso casos[] = {
      {TextoCondicaoVIN("R"), "R-REMARCADO"},   {TextoCondicaoVIN("N"), "N-NORMAL"},
      {TextoCondicaoVIN("r"), "NÃO DEFINIDA"},  {TextoCondicaoVIN("n"), "NÃO DEFINIDA"},
      {TextoCondicaoVIN(""), "NÃO DEFINIDA"},   {TextoCondicaoVIN("R "), "NÃO DEFINIDA"},
      {TextoCondicaoVIN("RN"), "NÃO DEFINIDA"},
  };
  Conferir(casos);
}

}  // namespace
}  // namespace nfe
