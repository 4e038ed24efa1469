/*
 * Checks the tables that translate invoice codes to enumeration values and back, and the functions
 * that give a document's prefix and version number. The enumerations are distinct types, so the
 * templates Ler and Escrever reduce each one to a function pointer of a common signature, and a
 * single array can then hold cases for many of them, with values identified by name. Reading
 * matches the whole code, ignores letter case and reports success through a flag; an unmatched
 * code yields the table's first entry. Writing yields an empty code when the table does not hold
 * the value. When several entries match, the last one decides in both directions.
 */
#include "nfe/modelo/tabelas_codigo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "nfe/modelo/enumeracoes.h"
#include "nfe/modelo/modelo_versao_df.h"

namespace nfe {
namespace {

// Checked while compiling: giving either enumeration a table stops this file from building, so the
// change cannot go unnoticed.
static_assert(!ComTabelaCodigo<TvxindISSRet>, "nothing reads or prints indISSRet");
static_assert(!ComTabelaCodigo<TvxVersaoDF>, "the version is a number, not a code");

// The value is held by its name, which gives the results of different enumerations one common type
// that can be compared and printed.
struct Leitura {
  std::string_view valor;
  bool ok;
};

// Reads the code twice, with the flag preset each way, so a lookup that leaves the flag
// untouched shows up as a disagreement.
template <typename E>
Leitura Ler(std::string_view codigo) {
  bool okA = false;
  bool okB = true;
  const E a = CodigoParaEnumerado<E>(codigo, okA);
  const E b = CodigoParaEnumerado<E>(codigo, okB);
  EXPECT_EQ(a, b) << codigo;
  // A lookup that never wrote the flag would leave okA false and okB true and fail here. Once both
  // agree, returning okA is enough.
  EXPECT_EQ(okA, okB) << "flag not set for '" << codigo << "'";
  return {NomeEnumerado(a), okA};
}

struct CasoLeitura {
  // Points to an instance of Ler. The enumeration appears only as the template argument, so all
  // instances have the same pointer type and fit in one array.
  Leitura (*ler)(std::string_view);
  std::string_view codigo;
  std::string_view valor;
};

// An empty code is a real entry in some tables: for TvxCRT it reads as crtRegimeNormal with ok
// true, the same value as "3". Letters match in either case, so "sn" and "Sn" both give cstICMSSN.
// Where two values share a code, the plain one is read: "41" gives cst41 and not cstRep41.
TEST(CodigoParaEnumerado, KnownCodesReadAsTheirValueWithOk) {
  const CasoLeitura casos[] = {
      {&Ler<TvxTipoNFe>, "1", "tnSaida"},
      {&Ler<TvxIndicadorPagamento>, "", "ipNenhum"},
      {&Ler<TvxIndicadorPagamento>, "2", "ipOutras"},
      {&Ler<TvxCRT>, "", "crtRegimeNormal"},
      {&Ler<TvxCRT>, "3", "crtRegimeNormal"},
      {&Ler<TvxCRT>, "1", "crtSimplesNacional"},
      {&Ler<TvxCRT>, "4", "crtSimplesNacionalMEI"},
      {&Ler<TvxIndicadorTotal>, "1", "itSomaTotalNFe"},
      {&Ler<TvxIndicadorTotal>, "0", "itNaoSomaTotalNFe"},
      {&Ler<TvxIndEscala>, "", "ieNenhum"},
      {&Ler<TvxIndEscala>, "N", "ieNaoRelevante"},
      {&Ler<TvxIndEscala>, "s", "ieRelevante"},
      {&Ler<TvxRegTribISSQN>, "0", "RTISSNenhum"},
      {&Ler<TvxRegTribISSQN>, "6", "RTISSMEEPP"},
      {&Ler<TvxCSTIcms>, "91", "cstICMSOutraUF"},
      {&Ler<TvxCSTIcms>, "90", "cst90"},
      {&Ler<TvxCSTIcms>, "sn", "cstICMSSN"},
      {&Ler<TvxCSTIcms>, "Sn", "cstICMSSN"},
      {&Ler<TvxCSTIcms>, "41", "cst41"},
      {&Ler<TvxCSTIcms>, "60", "cst60"},
      {&Ler<TvxCSOSNIcms>, "", "csosnVazio"},
      {&Ler<TvxCSOSNIcms>, "900", "csosn900"},
      {&Ler<TvxECFModRef>, "", "ECFModRefVazio"},
      {&Ler<TvxECFModRef>, "2b", "ECFModRef2B"},
      {&Ler<TvxECFModRef>, "2D", "ECFModRef2D"},
      {&Ler<TvxISSQNcSitTrib>, "", "ISSQNcSitTribVazio"},
      {&Ler<TvxISSQNcSitTrib>, "i", "ISSQNcSitTribISENTA"},
      {&Ler<TtpIntegra>, "", "tiNaoInformado"},
      {&Ler<TtpIntegra>, "2", "tiPagNaoIntegrado"},
      {&Ler<TvxTipoViaTransp>, "10", "tvEntradaSaidaFicta"},
      {&Ler<TvxTipoViaTransp>, "1", "tvMaritima"},
      {&Ler<TvxMotivoDesoneracaoICMS>, "12", "mdiOrgaoFomento"},
      {&Ler<TvxMotivoDesoneracaoICMS>, "16", "mdiOlimpiadaRio2016"},
      {&Ler<TvxMotivoDesoneracaoICMS>, "90", "mdiSolicitadoFisco"},
      {&Ler<TvxCstIpi>, "01", "ipi01"},
      {&Ler<TvxCstIpi>, "99", "ipi99"},
      {&Ler<TvxCstPis>, "49", "pis49"},
      {&Ler<TvxCstCofins>, "75", "cof75"},
      {&Ler<TvxFormaPagamento>, "15", "fpBoletoBancario"},
      {&Ler<TvxFormaPagamento>, "90", "fpSemPagamento"},
      {&Ler<TvxBandeiraCartao>, "09", "bcCabal"},
      {&Ler<TvxBandeiraCartao>, "99", "bcOutros"},
      {&Ler<TvxTipoOperacao>, "0", "toOutros"},
      {&Ler<TvxOrigemMercadoria>, "8", "oeNacionalConteudoImportacaoSuperior70"},
      {&Ler<TvxDeterminacaoBaseIcmsST>, "4", "dbisMargemValorAgregado"},
      {&Ler<TvxPresencaComprador>, "9", "pcOutros"},
      {&Ler<TvxindIEDest>, "9", "inNaoContribuinte"},
      {&Ler<TvxIndicadorProcesso>, "9", "ipOutros"},
      {&Ler<TvxModalidadeFrete>, "9", "mfSemFrete"},
      {&Ler<TvxTipoEmissao>, "9", "teOffLine"},
      {&Ler<TvxFinalidadeNFe>, "4", "fnDevolucao"},
      {&Ler<TvxFinalidadeNFe>, "5", "fnNotaCredito"},
      {&Ler<TvxFinalidadeNFe>, "6", "fnNotaDebito"},
      {&Ler<TvxTipoImpressao>, "5", "tiMsgEletronica"},
      {&Ler<TvxTipoImpressao>, "6", "tiSimplificadoTipo2"},
      {&Ler<TvxModeloDF>, "65", "moNFCe"},
  };
  for (const CasoLeitura& c : casos) {
    const Leitura lida = c.ler(c.codigo);
    EXPECT_EQ(lida.valor, c.valor) << "code '" << c.codigo << "'";
    EXPECT_TRUE(lida.ok) << "code '" << c.codigo << "'";
  }
}

// The result of a failed lookup is an ordinary value, so only the flag tells it from a match. It
// is also not always the neutral one: for TvxIndicadorPagamento "3" gives ipVista, the first
// entry, while the empty code gives ipNenhum with ok true.
TEST(CodigoParaEnumerado, UnknownCodesGiveTheFirstEntryWithoutOk) {
  // The embedded zero needs an explicit length of 2, because a plain literal would end at it and
  // read as a valid "1". Byte 0x11 differs from the digit 1 (0x31) only in bit 0x20, the bit that
  // separates upper from lower case, so folding every byte would make them equal. "\x12" and "b"
  // are separate literals because b is a hexadecimal digit and would otherwise join the escape.
  const CasoLeitura casos[] = {
      {&Ler<TvxCRT>, "7", "crtRegimeNormal"},
      {&Ler<TvxIndicadorTotal>, "2", "itNaoSomaTotalNFe"},
      {&Ler<TvxIndEscala>, "X", "ieRelevante"},
      {&Ler<TvxRegTribISSQN>, "7", "RTISSNenhum"},
      {&Ler<TvxIndicadorPagamento>, "3", "ipVista"},
      // The partition and repasse values and cst45 are never read from a code.
      {&Ler<TvxCSTIcms>, "45", "cst00"},
      {&Ler<TvxCSTIcms>, "", "cst00"},
      {&Ler<TvxCSOSNIcms>, "0", "csosnVazio"},
      {&Ler<TvxTipoNFe>, "", "tnEntrada"},
      {&Ler<TvxTipoEmissao>, "", "teNormal"},
      {&Ler<TvxFinalidadeNFe>, "7", "fnNormal"},
      {&Ler<TvxTipoImpressao>, "7", "tiSemGeracao"},
      {&Ler<TvxTipoOperacao>, "", "toVendaConcessionaria"},
      {&Ler<TvxModeloDF>, "57", "moNFe"},
      {&Ler<TvxECFModRef>, "2E", "ECFModRefVazio"},
      // Whole codes, not numbers and not prefixes.
      {&Ler<TvxTipoNFe>, "01", "tnEntrada"},
      {&Ler<TvxFormaPagamento>, "1", "fpDinheiro"},
      {&Ler<TvxFormaPagamento>, "011", "fpDinheiro"},
      {&Ler<TvxTipoViaTransp>, "1O", "tvMaritima"},
      {&Ler<TvxISSQNcSitTrib>, "NN", "ISSQNcSitTribVazio"},
      // Nothing is trimmed.
      {&Ler<TvxTipoNFe>, " 1", "tnEntrada"},
      {&Ler<TvxTipoNFe>, "1 ", "tnEntrada"},
      {&Ler<TvxCSTIcms>, "10\n", "cst00"},
      {&Ler<TvxIndEscala>, " ", "ieRelevante"},
      {&Ler<TvxTipoNFe>, std::string_view("1\0", 2), "tnEntrada"},
      {&Ler<TvxCSOSNIcms>, "00000900", "csosnVazio"},
      {&Ler<TvxCSOSNIcms>, "0000000900", "csosnVazio"},
      // Only letters fold: a control byte one bit away from a digit is not that digit.
      {&Ler<TvxTipoNFe>, "\x11", "tnEntrada"},
      {&Ler<TvxECFModRef>,
       "\x12"
       "b",
       "ECFModRefVazio"},
  };
  for (const CasoLeitura& c : casos) {
    const Leitura lida = c.ler(c.codigo);
    EXPECT_EQ(lida.valor, c.valor) << "code '" << c.codigo << "'";
    EXPECT_FALSE(lida.ok) << "code '" << c.codigo << "'";
  }
}

struct Escrita {
  // Used only in the failure message, to name the value whose code was wrong.
  std::string_view valor;
  std::string_view codigo;
};

// V carries both the value and its enumeration type, so each instance is a function without
// parameters and all of them share one pointer type.
template <auto V>
Escrita Escrever() {
  return {NomeEnumerado(V), EnumeradoParaCodigo(V)};
}

// Writing is not the plain inverse of reading. cstICMSOutraUF is read from "91" but written as
// "90", and cstPart10 is written as "10" though no code reads as it. crtRegimeNormal, which is
// read from both the empty code and "3", is written as "3".
TEST(EnumeradoParaCodigo, WritesTheCodeOfTheLastEntryHoldingTheValue) {
  const struct {
    Escrita (*escrever)();
    std::string_view codigo;
  } casos[] = {
      {&Escrever<TvxCRT::crtRegimeNormal>, "3"},
      {&Escrever<TvxCRT::crtSimplesNacional>, "1"},
      {&Escrever<TvxCRT::crtSimplesNacionalMEI>, "4"},
      {&Escrever<TvxIndicadorPagamento::ipNenhum>, ""},
      {&Escrever<TvxIndEscala::ieNenhum>, ""},
      {&Escrever<TvxCSTIcms::cstICMSOutraUF>, "90"},
      {&Escrever<TvxCSTIcms::cstICMSSN>, "SN"},
      {&Escrever<TvxCSTIcms::cst45>, ""},
      {&Escrever<TvxCSTIcms::cstVazio>, ""},
      {&Escrever<TvxCSTIcms::cstPart10>, "10"},
      {&Escrever<TvxCSTIcms::cstPart90>, "90"},
      {&Escrever<TvxCSTIcms::cstRep41>, "41"},
      {&Escrever<TvxCSTIcms::cstRep60>, "60"},
      {&Escrever<TvxCSTIcms::cst00>, "00"},
      {&Escrever<TvxCSOSNIcms::csosnVazio>, "0"},
      {&Escrever<TvxCSOSNIcms::csosn101>, "101"},
      {&Escrever<TvxECFModRef::ECFModRef2B>, "2B"},
      {&Escrever<TvxECFModRef::ECFModRefVazio>, ""},
      {&Escrever<TvxTipoNFe::tnSaida>, "1"},
      {&Escrever<TvxOrigemMercadoria::oeNacional>, "0"},
      {&Escrever<TvxRegTribISSQN::RTISSNenhum>, "0"},
      {&Escrever<TvxRegTribISSQN::RTISSMicroempresaMunicipal>, "1"},
      {&Escrever<TvxIndicadorTotal::itSomaTotalNFe>, "1"},
      {&Escrever<TvxCstIpi::ipi49>, "49"},
      {&Escrever<TvxTipoViaTransp::tvHandcarry>, "12"},
      {&Escrever<TvxModeloDF::moNFe>, "55"},
      {&Escrever<TvxModeloDF::moNFCe>, "65"},
  };
  for (const auto& c : casos) {
    const Escrita escrita = c.escrever();
    EXPECT_EQ(escrita.codigo, c.codigo) << escrita.valor;
  }
}

// A cast can produce a number that no enumerator has, below the range as with -1 or above it as
// with 7. The result must be an empty code, not that of some other value.
TEST(EnumeradoParaCodigo, AValueOutsideTheEnumerationHasNoCode) {
  EXPECT_EQ(EnumeradoParaCodigo(static_cast<TvxTipoNFe>(2)), "");
  EXPECT_EQ(EnumeradoParaCodigo(static_cast<TvxCSTIcms>(-1)), "");
  EXPECT_EQ(EnumeradoParaCodigo(static_cast<TvxModeloDF>(7)), "");
}

// Every value's written code reads back as the same value, except the listed values
// whose reading differs on purpose; a mistyped or duplicated code breaks this.
template <typename E>
void ConferirIdaEVolta(std::initializer_list<std::string_view> excecoes = {}) {
  // Casting the counter covers the whole enumeration provided its values run from 0 without gaps.
  for (std::size_t i = 0; i < QuantidadeEnumerado<E>(); ++i) {
    const auto valor = static_cast<E>(i);
    const std::string_view nome = NomeEnumerado(valor);
    bool excecao = false;
    for (std::string_view e : excecoes) excecao = excecao || e == nome;
    // A listed value is skipped, not checked to differ, so a name should stay in the list only
    // while its reading really does differ.
    if (excecao) continue;
    const std::string_view codigo = EnumeradoParaCodigo(valor);
    const Leitura lida = Ler<E>(codigo);
    EXPECT_EQ(lida.valor, nome) << "written as '" << codigo << "'";
    EXPECT_TRUE(lida.ok) << nome << " written as '" << codigo << "'";
  }
}

TEST(CodigosDasTabelas, EveryWrittenCodeReadsBackAsItsValue) {
  ConferirIdaEVolta<TvxIndicadorPagamento>();
  ConferirIdaEVolta<TvxTipoNFe>();
  ConferirIdaEVolta<TvxDestinoOperacao>();
  ConferirIdaEVolta<TvxTipoImpressao>();
  ConferirIdaEVolta<TvxTipoEmissao>();
  ConferirIdaEVolta<TvxTipoAmbiente>();
  ConferirIdaEVolta<TvxFinalidadeNFe>();
  ConferirIdaEVolta<TvxConsumidorFinal>();
  ConferirIdaEVolta<TvxPresencaComprador>();
  ConferirIdaEVolta<TvxProcessoEmissao>();
  ConferirIdaEVolta<TvxECFModRef>();
  ConferirIdaEVolta<TvxCRT>();
  ConferirIdaEVolta<TvxindIEDest>();
  ConferirIdaEVolta<TvxIndicadorTotal>();
  ConferirIdaEVolta<TvxIndEscala>();
  ConferirIdaEVolta<TvxTipoOperacao>();
  ConferirIdaEVolta<TvxCondicaoVeiculo>();
  ConferirIdaEVolta<TvxTipoArma>();
  ConferirIdaEVolta<TvxTipoViaTransp>();
  ConferirIdaEVolta<TvxTipoIntermedio>();
  ConferirIdaEVolta<TvxOrigemMercadoria>();
  // These values share a written code with another one or have none. cstRep60 is written "60",
  // which reads as cst60; cstICMSOutraUF is written "90", which reads as cst90; cst45 and cstVazio
  // are written as an empty code, which gives cst00 without ok.
  ConferirIdaEVolta<TvxCSTIcms>(
      {"cst45", "cstPart10", "cstPart90", "cstRep41", "cstVazio", "cstICMSOutraUF", "cstRep60"});
  // csosnVazio is written "0". Reading "0" does return csosnVazio, but only as the fallback, so ok
  // is false and the round trip would fail on the flag.
  ConferirIdaEVolta<TvxCSOSNIcms>({"csosnVazio"});
  ConferirIdaEVolta<TvxDeterminacaoBaseIcms>();
  ConferirIdaEVolta<TvxDeterminacaoBaseIcmsST>();
  ConferirIdaEVolta<TvxMotivoDesoneracaoICMS>();
  ConferirIdaEVolta<TvxCstIpi>();
  ConferirIdaEVolta<TvxCstPis>();
  ConferirIdaEVolta<TvxCstCofins>();
  ConferirIdaEVolta<TvxISSQNcSitTrib>();
  ConferirIdaEVolta<TvxindISS>();
  ConferirIdaEVolta<TvxindIncentivo>();
  ConferirIdaEVolta<TvxRegTribISSQN>();
  ConferirIdaEVolta<TvxModalidadeFrete>();
  ConferirIdaEVolta<TvxFormaPagamento>();
  ConferirIdaEVolta<TvxBandeiraCartao>();
  ConferirIdaEVolta<TtpIntegra>();
  ConferirIdaEVolta<TvxIndicadorProcesso>();
  ConferirIdaEVolta<TvxModeloDF>();
}

}  // namespace

// A table with a repeated code and a repeated value, which the model's reading tables
// happen not to have, to pin that both lookups scan to the end.
enum class TabelaDeTeste { primeiro, segundo, terceiro };

// An explicit specialisation cannot be declared inside the unnamed namespace, which does not
// enclose the template. That is why the namespace is closed before this point and opened again
// after it.
template <>
struct TabelaCodigo<TabelaDeTeste> {
  using enum TabelaDeTeste;
  // The order matters. "B" stands for primeiro and then terceiro, segundo has "A" and later "C",
  // and the first entry is segundo although primeiro is declared first, so stopping at the first
  // match or falling back to the first declared value gives a different answer.
  static constexpr EntradaCodigo<TabelaDeTeste> kEntradas[] = {
      {segundo, "A"}, {primeiro, "B"}, {terceiro, "B"}, {segundo, "C"}};
};

namespace {

// Traced through the table: "b" matches the second and third entries and gives terceiro, while
// segundo matches the first and fourth and is written "C". primeiro is written "B", which does not
// read back as primeiro.
TEST(CodigosDasTabelas, TheLastMatchingEntryDecidesBothWays) {
  bool ok = false;
  EXPECT_EQ(CodigoParaEnumerado<TabelaDeTeste>("b", ok), TabelaDeTeste::terceiro);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaEnumerado<TabelaDeTeste>("A", ok), TabelaDeTeste::segundo);
  EXPECT_TRUE(ok);
  // The fall-back is the first entry, not the first declared value.
  EXPECT_EQ(CodigoParaEnumerado<TabelaDeTeste>("D", ok), TabelaDeTeste::segundo);
  // ok was left true by the lookup of "A", so this also shows that a failed lookup clears the
  // flag.
  EXPECT_FALSE(ok);
  EXPECT_EQ(EnumeradoParaCodigo(TabelaDeTeste::segundo), "C");
  EXPECT_EQ(EnumeradoParaCodigo(TabelaDeTeste::primeiro), "B");
}

// Values outside the enumerations get fixed answers: an unknown model has the prefix NFe, and an
// unknown version the number 0.0.
TEST(ModeloVersaoDF, PrefixAndVersionNumber) {
  EXPECT_EQ(PrefixoDocumento(TvxModeloDF::moNFe), "NFe");
  EXPECT_EQ(PrefixoDocumento(TvxModeloDF::moNFCe), "NFCe");
  EXPECT_EQ(PrefixoDocumento(static_cast<TvxModeloDF>(5)), "NFe");

  const struct {
    TvxVersaoDF versao;
    double numero;
  } casos[] = {{TvxVersaoDF::ve200, 2.0},
               {TvxVersaoDF::ve300, 3.0},
               {TvxVersaoDF::ve310, 3.1},
               {TvxVersaoDF::ve400, 4.0},
               {static_cast<TvxVersaoDF>(9), 0.0}};
  for (const auto& c : casos) {
    // The doubles are compared exactly. 3.1 has no exact binary form, so this holds when
    // NumeroVersao yields the same double as the literal; a value worked out by arithmetic might
    // differ in its last bit.
    EXPECT_EQ(NumeroVersao(c.versao), c.numero) << static_cast<int>(c.versao);
  }
}

}  // namespace
}  // namespace nfe
