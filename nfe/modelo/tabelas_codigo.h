// The XML code of every value of the model's enumerations, and the two lookups over
// those tables. In both a later entry overrides an earlier one; codes compare whole,
// ASCII letters without case, nothing trimmed.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "nfe/modelo/enumeracoes.h"
#include "nfe/modelo/modelo_versao_df.h"

namespace nfe {

template <typename E>
struct EntradaCodigo {
  E valor;
  std::string_view codigo;
};

// One specialisation per enumeration that has XML codes. It holds kEntradas, used in
// both directions, or, where reading and writing differ, kLeitura (code to value) and
// kEscrita (value to code). The first entry of the reading table is what an unknown
// code becomes. Enumerations without a specialisation have no codes, and the lookups
// do not compile for them.
template <typename E>
struct TabelaCodigo;

template <typename E>
concept ComTabelaCodigo = requires {
  sizeof(TabelaCodigo<E>);
};

template <typename E>
constexpr std::span<const EntradaCodigo<E>> EntradasLeitura() {
  if constexpr (requires { TabelaCodigo<E>::kLeitura; }) {
    return TabelaCodigo<E>::kLeitura;
  } else {
    return TabelaCodigo<E>::kEntradas;
  }
}

template <typename E>
constexpr std::span<const EntradaCodigo<E>> EntradasEscrita() {
  if constexpr (requires { TabelaCodigo<E>::kEscrita; }) {
    return TabelaCodigo<E>::kEscrita;
  } else {
    return TabelaCodigo<E>::kEntradas;
  }
}

namespace detalhe {

// A code of up to seven bytes as one word: its bytes from the lowest, ASCII letters
// folded, and its length in the top byte. Two such codes have equal words exactly
// when they are equal with letters compared without case; other bytes, UTF-8 ones
// included, compare as they are.
inline constexpr std::size_t kCodigoCompactoMaximo = 7;
constexpr std::uint64_t CodigoCompacto(std::string_view codigo) {
  std::uint64_t palavra = std::uint64_t{codigo.size()} << 56;
  for (std::size_t i = 0; i < codigo.size(); ++i) {
    auto c = static_cast<unsigned char>(codigo[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    palavra |= std::uint64_t{c} << (8 * i);
  }
  return palavra;
}

template <typename E>
constexpr bool CodigosCurtos() {
  for (const EntradaCodigo<E>& entrada : EntradasLeitura<E>()) {
    if (entrada.codigo.size() > kCodigoCompactoMaximo) return false;
  }
  return true;
}

// The reading table's codes as words, in table order.
template <typename E>
inline constexpr auto kCodigosCompactos = [] {
  std::array<std::uint64_t, EntradasLeitura<E>().size()> palavras{};
  for (std::size_t i = 0; i < palavras.size(); ++i) {
    palavras[i] = CodigoCompacto(EntradasLeitura<E>()[i].codigo);
  }
  return palavras;
}();

// The reading table's codes hashed into twice as many slots, a power of two, each slot
// holding a code and the index of the last entry with it (-1 when free): a code read
// costs a probe or two instead of a pass over the table, nearly every field of an item
// being read through one of these lookups.
template <typename E>
struct CodigosDispersos {
  static constexpr std::size_t kCasas = std::bit_ceil(2 * EntradasLeitura<E>().size() + 1);
  std::array<std::uint64_t, kCasas> palavras{};
  std::array<std::int16_t, kCasas> indices{};
};

constexpr std::size_t CasaDoCodigo(std::uint64_t palavra, std::size_t casas) {
  return static_cast<std::size_t>((palavra * 0x9E3779B97F4A7C15ULL) >> 40) & (casas - 1);
}

template <typename E>
inline constexpr auto kCodigosDispersos = [] {
  using Tabela = CodigosDispersos<E>;
  static_assert(EntradasLeitura<E>().size() < 0x7FFF);
  Tabela t;
  t.indices.fill(-1);
  const auto& palavras = kCodigosCompactos<E>;
  for (std::size_t i = 0; i < palavras.size(); ++i) {
    std::size_t c = CasaDoCodigo(palavras[i], Tabela::kCasas);
    while (t.indices[c] >= 0 && t.palavras[c] != palavras[i]) c = (c + 1) & (Tabela::kCasas - 1);
    t.palavras[c] = palavras[i];
    t.indices[c] = static_cast<std::int16_t>(i);  // a later entry takes the slot over
  }
  return t;
}();

}  // namespace detalhe

// The value of the last entry whose code matches, with ok true; when none matches, the
// value of the table's first entry with ok false. The empty code matches only an entry
// whose code is empty. Never throws and never allocates.
template <ComTabelaCodigo E>
constexpr E CodigoParaEnumerado(std::string_view codigo, bool& ok) {
  static_assert(detalhe::CodigosCurtos<E>(), "a code longer than a compact word");
  const std::span<const EntradaCodigo<E>> entradas = EntradasLeitura<E>();
  if (codigo.size() <= detalhe::kCodigoCompactoMaximo) {
    const std::uint64_t procurado = detalhe::CodigoCompacto(codigo);
    using Tabela = detalhe::CodigosDispersos<E>;
    const Tabela& t = detalhe::kCodigosDispersos<E>;
    for (std::size_t c = detalhe::CasaDoCodigo(procurado, Tabela::kCasas);;
         c = (c + 1) & (Tabela::kCasas - 1)) {
      const int i = t.indices[c];
      if (i < 0) break;
      if (t.palavras[c] == procurado) {
        ok = true;
        return entradas[static_cast<std::size_t>(i)].valor;
      }
    }
  }
  ok = false;
  return entradas.front().valor;
}

// The code of the last entry holding the value; the empty text when no entry holds it
// (also for a value outside the enumeration). The view refers to static storage.
template <ComTabelaCodigo E>
constexpr std::string_view EnumeradoParaCodigo(E valor) {
  std::string_view codigo;
  for (const EntradaCodigo<E>& entrada : EntradasEscrita<E>()) {
    if (entrada.valor == valor) codigo = entrada.codigo;
  }
  return codigo;
}

// ---------------------------------------------------------------------------------
// The tables, in table order. Order matters: the first entry is the fall-back of an
// unknown code, and where a value or a code appears twice the later entry decides.

template <>
struct TabelaCodigo<TvxIndicadorPagamento> {
  using enum TvxIndicadorPagamento;
  static constexpr EntradaCodigo<TvxIndicadorPagamento> kEntradas[] = {
      {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""}};
};

template <>
struct TabelaCodigo<TvxTipoNFe> {
  using enum TvxTipoNFe;
  static constexpr EntradaCodigo<TvxTipoNFe> kEntradas[] = {{tnEntrada, "0"}, {tnSaida, "1"}};
};

template <>
struct TabelaCodigo<TvxDestinoOperacao> {
  using enum TvxDestinoOperacao;
  static constexpr EntradaCodigo<TvxDestinoOperacao> kEntradas[] = {
      {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}};
};

template <>
struct TabelaCodigo<TvxTipoImpressao> {
  using enum TvxTipoImpressao;
  static constexpr EntradaCodigo<TvxTipoImpressao> kEntradas[] = {
      {tiSemGeracao, "0"},   {tiRetrato, "1"}, {tiPaisagem, "2"},
      {tiSimplificado, "3"}, {tiNFCe, "4"},    {tiMsgEletronica, "5"},
      {tiSimplificadoTipo2, "6"}};
};

template <>
struct TabelaCodigo<TvxTipoEmissao> {
  using enum TvxTipoEmissao;
  static constexpr EntradaCodigo<TvxTipoEmissao> kEntradas[] = {
      {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"},  {teDPEC, "4"},   {teFSDA, "5"},
      {teSVCAN, "6"},  {teSVCRS, "7"},        {teSVCSP, "8"}, {teOffLine, "9"}};
};

template <>
struct TabelaCodigo<TvxTipoAmbiente> {
  using enum TvxTipoAmbiente;
  static constexpr EntradaCodigo<TvxTipoAmbiente> kEntradas[] = {{taProducao, "1"},
                                                                 {taHomologacao, "2"}};
};

template <>
struct TabelaCodigo<TvxFinalidadeNFe> {
  using enum TvxFinalidadeNFe;
  static constexpr EntradaCodigo<TvxFinalidadeNFe> kEntradas[] = {
      {fnNormal, "1"},      {fnComplementar, "2"}, {fnAjuste, "3"},
      {fnDevolucao, "4"},   {fnNotaCredito, "5"},  {fnNotaDebito, "6"}};
};

template <>
struct TabelaCodigo<TvxConsumidorFinal> {
  using enum TvxConsumidorFinal;
  static constexpr EntradaCodigo<TvxConsumidorFinal> kEntradas[] = {{cfNao, "0"},
                                                                    {cfConsumidorFinal, "1"}};
};

template <>
struct TabelaCodigo<TvxPresencaComprador> {
  using enum TvxPresencaComprador;
  static constexpr EntradaCodigo<TvxPresencaComprador> kEntradas[] = {
      {pcNao, "0"},
      {pcPresencial, "1"},
      {pcInternet, "2"},
      {pcTeleatendimento, "3"},
      {pcEntregaDomicilio, "4"},
      {pcPresencialForaEstabelecimento, "5"},
      {pcOutros, "9"}};
};

template <>
struct TabelaCodigo<TvxProcessoEmissao> {
  using enum TvxProcessoEmissao;
  static constexpr EntradaCodigo<TvxProcessoEmissao> kEntradas[] = {
      {peAplicativoContribuinte, "0"},
      {peAvulsaFisco, "1"},
      {peAvulsaContribuinte, "2"},
      {peContribuinteAplicativoFisco, "3"}};
};

template <>
struct TabelaCodigo<TvxECFModRef> {
  using enum TvxECFModRef;
  static constexpr EntradaCodigo<TvxECFModRef> kEntradas[] = {
      {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}};
};

// crtRegimeNormal appears twice: first with the empty code, so that an absent CRT and an
// unknown one read as the normal regime; then with "3", which decides how it is written.
template <>
struct TabelaCodigo<TvxCRT> {
  using enum TvxCRT;
  static constexpr EntradaCodigo<TvxCRT> kEntradas[] = {{crtRegimeNormal, ""},
                                                        {crtSimplesNacional, "1"},
                                                        {crtSimplesExcessoReceita, "2"},
                                                        {crtRegimeNormal, "3"},
                                                        {crtSimplesNacionalMEI, "4"}};
};

template <>
struct TabelaCodigo<TvxindIEDest> {
  using enum TvxindIEDest;
  static constexpr EntradaCodigo<TvxindIEDest> kEntradas[] = {
      {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}};
};

// Table order differs from declaration order: an unknown code gives itNaoSomaTotalNFe.
template <>
struct TabelaCodigo<TvxIndicadorTotal> {
  using enum TvxIndicadorTotal;
  static constexpr EntradaCodigo<TvxIndicadorTotal> kEntradas[] = {{itNaoSomaTotalNFe, "0"},
                                                                   {itSomaTotalNFe, "1"}};
};

template <>
struct TabelaCodigo<TvxIndEscala> {
  using enum TvxIndEscala;
  static constexpr EntradaCodigo<TvxIndEscala> kEntradas[] = {
      {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};
};

template <>
struct TabelaCodigo<TvxTipoViaTransp> {
  using enum TvxTipoViaTransp;
  static constexpr EntradaCodigo<TvxTipoViaTransp> kEntradas[] = {
      {tvMaritima, "1"},      {tvFluvial, "2"},
      {tvLacustre, "3"},      {tvAerea, "4"},
      {tvPostal, "5"},        {tvFerroviaria, "6"},
      {tvRodoviaria, "7"},    {tvConduto, "8"},
      {tvMeiosProprios, "9"}, {tvEntradaSaidaFicta, "10"},
      {tvCourier, "11"},      {tvHandcarry, "12"}};
};

template <>
struct TabelaCodigo<TvxTipoIntermedio> {
  using enum TvxTipoIntermedio;
  static constexpr EntradaCodigo<TvxTipoIntermedio> kEntradas[] = {
      {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}};
};

template <>
struct TabelaCodigo<TvxTipoOperacao> {
  using enum TvxTipoOperacao;
  static constexpr EntradaCodigo<TvxTipoOperacao> kEntradas[] = {{toVendaConcessionaria, "1"},
                                                                 {toFaturamentoDireto, "2"},
                                                                 {toVendaDireta, "3"},
                                                                 {toOutros, "0"}};
};

template <>
struct TabelaCodigo<TvxCondicaoVeiculo> {
  using enum TvxCondicaoVeiculo;
  static constexpr EntradaCodigo<TvxCondicaoVeiculo> kEntradas[] = {
      {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};
};

template <>
struct TabelaCodigo<TvxTipoArma> {
  using enum TvxTipoArma;
  static constexpr EntradaCodigo<TvxTipoArma> kEntradas[] = {{taUsoPermitido, "0"},
                                                             {taUsoRestrito, "1"}};
};

template <>
struct TabelaCodigo<TvxOrigemMercadoria> {
  using enum TvxOrigemMercadoria;
  static constexpr EntradaCodigo<TvxOrigemMercadoria> kEntradas[] = {
      {oeNacional, "0"},
      {oeEstrangeiraImportacaoDireta, "1"},
      {oeEstrangeiraAdquiridaBrasil, "2"},
      {oeNacionalConteudoImportacaoSuperior40, "3"},
      {oeNacionalProcessosBasicos, "4"},
      {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
      {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
      {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
      {oeNacionalConteudoImportacaoSuperior70, "8"}};
};

// Reading knows only the XML's own groups: the partition and repasse values are derived
// later by the item reader, and "91" is how the other-state group arrives. Writing gives
// those derived values the code of the group they came from, and cst45 and cstVazio none.
template <>
struct TabelaCodigo<TvxCSTIcms> {
  using enum TvxCSTIcms;
  static constexpr EntradaCodigo<TvxCSTIcms> kLeitura[] = {
      {cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"},          {cst40, "40"},
      {cst41, "41"}, {cst50, "50"}, {cst51, "51"}, {cst60, "60"},          {cst70, "70"},
      {cst80, "80"}, {cst81, "81"}, {cst90, "90"}, {cstICMSOutraUF, "91"}, {cstICMSSN, "SN"}};
  static constexpr EntradaCodigo<TvxCSTIcms> kEscrita[] = {
      {cst00, "00"},          {cst10, "10"},     {cst20, "20"},     {cst30, "30"},
      {cst40, "40"},          {cst41, "41"},     {cst50, "50"},     {cst51, "51"},
      {cst60, "60"},          {cst70, "70"},     {cst80, "80"},     {cst81, "81"},
      {cst90, "90"},          {cstPart10, "10"}, {cstPart90, "90"}, {cstRep41, "41"},
      {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}, {cstRep60, "60"}};
};

// An absent CSOSN reads as csosnVazio, which the DANFE prints as "0".
template <>
struct TabelaCodigo<TvxCSOSNIcms> {
  using enum TvxCSOSNIcms;
  static constexpr EntradaCodigo<TvxCSOSNIcms> kLeitura[] = {
      {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
      {csosn201, "201"}, {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
      {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};
  static constexpr EntradaCodigo<TvxCSOSNIcms> kEscrita[] = {
      {csosnVazio, "0"}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
      {csosn201, "201"}, {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
      {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};
};

template <>
struct TabelaCodigo<TvxDeterminacaoBaseIcms> {
  using enum TvxDeterminacaoBaseIcms;
  static constexpr EntradaCodigo<TvxDeterminacaoBaseIcms> kEntradas[] = {
      {dbiMargemValorAgregado, "0"},
      {dbiPauta, "1"},
      {dbiPrecoTabelado, "2"},
      {dbiValorOperacao, "3"}};
};

template <>
struct TabelaCodigo<TvxDeterminacaoBaseIcmsST> {
  using enum TvxDeterminacaoBaseIcmsST;
  static constexpr EntradaCodigo<TvxDeterminacaoBaseIcmsST> kEntradas[] = {
      {dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"},       {dbisListaPositiva, "2"},
      {dbisListaNeutra, "3"},   {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"}};
};

template <>
struct TabelaCodigo<TvxMotivoDesoneracaoICMS> {
  using enum TvxMotivoDesoneracaoICMS;
  static constexpr EntradaCodigo<TvxMotivoDesoneracaoICMS> kEntradas[] = {
      {mdiTaxi, "1"},
      {mdiDeficienteFisico, "2"},
      {mdiProdutorAgropecuario, "3"},
      {mdiFrotistaLocadora, "4"},
      {mdiDiplomaticoConsular, "5"},
      {mdiAmazoniaLivreComercio, "6"},
      {mdiSuframa, "7"},
      {mdiVendaOrgaosPublicos, "8"},
      {mdiOutros, "9"},
      {mdiDeficienteCondutor, "10"},
      {mdiDeficienteNaoCondutor, "11"},
      {mdiOrgaoFomento, "12"},
      {mdiOlimpiadaRio2016, "16"},
      {mdiSolicitadoFisco, "90"}};
};

template <>
struct TabelaCodigo<TvxCstIpi> {
  using enum TvxCstIpi;
  static constexpr EntradaCodigo<TvxCstIpi> kEntradas[] = {
      {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"},
      {ipi02, "02"}, {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"},
      {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}};
};

template <>
struct TabelaCodigo<TvxCstPis> {
  using enum TvxCstPis;
  static constexpr EntradaCodigo<TvxCstPis> kEntradas[] = {
      {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"},
      {pis07, "07"}, {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"},
      {pis52, "52"}, {pis53, "53"}, {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"},
      {pis61, "61"}, {pis62, "62"}, {pis63, "63"}, {pis64, "64"}, {pis65, "65"}, {pis66, "66"},
      {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"}, {pis73, "73"}, {pis74, "74"},
      {pis75, "75"}, {pis98, "98"}, {pis99, "99"}};
};

template <>
struct TabelaCodigo<TvxCstCofins> {
  using enum TvxCstCofins;
  static constexpr EntradaCodigo<TvxCstCofins> kEntradas[] = {
      {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"},
      {cof07, "07"}, {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"},
      {cof52, "52"}, {cof53, "53"}, {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"},
      {cof61, "61"}, {cof62, "62"}, {cof63, "63"}, {cof64, "64"}, {cof65, "65"}, {cof66, "66"},
      {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"}, {cof73, "73"}, {cof74, "74"},
      {cof75, "75"}, {cof98, "98"}, {cof99, "99"}};
};

template <>
struct TabelaCodigo<TvxISSQNcSitTrib> {
  using enum TvxISSQNcSitTrib;
  static constexpr EntradaCodigo<TvxISSQNcSitTrib> kEntradas[] = {{ISSQNcSitTribVazio, ""},
                                                                  {ISSQNcSitTribNORMAL, "N"},
                                                                  {ISSQNcSitTribRETIDA, "R"},
                                                                  {ISSQNcSitTribSUBSTITUTA, "S"},
                                                                  {ISSQNcSitTribISENTA, "I"}};
};

template <>
struct TabelaCodigo<TvxindISS> {
  using enum TvxindISS;
  static constexpr EntradaCodigo<TvxindISS> kEntradas[] = {
      {iiExigivel, "1"},           {iiNaoIncidencia, "2"}, {iiIsencao, "3"},
      {iiExportacao, "4"},         {iiImunidade, "5"},     {iiExigSuspDecisaoJudicial, "6"},
      {iiExigSuspProcessoAdm, "7"}};
};

template <>
struct TabelaCodigo<TvxindIncentivo> {
  using enum TvxindIncentivo;
  static constexpr EntradaCodigo<TvxindIncentivo> kEntradas[] = {{iiSim, "1"}, {iiNao, "2"}};
};

// RTISSNenhum is declared last but listed first: it is what an unknown code gives.
template <>
struct TabelaCodigo<TvxRegTribISSQN> {
  using enum TvxRegTribISSQN;
  static constexpr EntradaCodigo<TvxRegTribISSQN> kEntradas[] = {
      {RTISSNenhum, "0"},      {RTISSMicroempresaMunicipal, "1"},
      {RTISSEstimativa, "2"},  {RTISSSociedadeProfissionais, "3"},
      {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
      {RTISSMEEPP, "6"}};
};

template <>
struct TabelaCodigo<TvxModalidadeFrete> {
  using enum TvxModalidadeFrete;
  static constexpr EntradaCodigo<TvxModalidadeFrete> kEntradas[] = {
      {mfContaEmitente, "0"},    {mfContaDestinatario, "1"},   {mfContaTerceiros, "2"},
      {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}};
};

template <>
struct TabelaCodigo<TvxFormaPagamento> {
  using enum TvxFormaPagamento;
  static constexpr EntradaCodigo<TvxFormaPagamento> kEntradas[] = {{fpDinheiro, "01"},
                                                                   {fpCheque, "02"},
                                                                   {fpCartaoCredito, "03"},
                                                                   {fpCartaoDebito, "04"},
                                                                   {fpCreditoLoja, "05"},
                                                                   {fpValeAlimentacao, "10"},
                                                                   {fpValeRefeicao, "11"},
                                                                   {fpValePresente, "12"},
                                                                   {fpValeCombustivel, "13"},
                                                                   {fpDuplicataMercantil, "14"},
                                                                   {fpBoletoBancario, "15"},
                                                                   {fpSemPagamento, "90"},
                                                                   {fpOutro, "99"}};
};

template <>
struct TabelaCodigo<TvxBandeiraCartao> {
  using enum TvxBandeiraCartao;
  static constexpr EntradaCodigo<TvxBandeiraCartao> kEntradas[] = {
      {bcVisa, "01"},       {bcMasterCard, "02"}, {bcAmericanExpress, "03"}, {bcSorocred, "04"},
      {bcDinersClub, "05"}, {bcElo, "06"},        {bcHipercard, "07"},       {bcAura, "08"},
      {bcCabal, "09"},      {bcOutros, "99"}};
};

template <>
struct TabelaCodigo<TtpIntegra> {
  using enum TtpIntegra;
  static constexpr EntradaCodigo<TtpIntegra> kEntradas[] = {
      {tiNaoInformado, ""}, {tiPagIntegrado, "1"}, {tiPagNaoIntegrado, "2"}};
};

template <>
struct TabelaCodigo<TvxIndicadorProcesso> {
  using enum TvxIndicadorProcesso;
  static constexpr EntradaCodigo<TvxIndicadorProcesso> kEntradas[] = {{ipSEFAZ, "0"},
                                                                      {ipJusticaFederal, "1"},
                                                                      {ipJusticaEstadual, "2"},
                                                                      {ipSecexRFB, "3"},
                                                                      {ipOutros, "9"}};
};

template <>
struct TabelaCodigo<TvxModeloDF> {
  using enum TvxModeloDF;
  static constexpr EntradaCodigo<TvxModeloDF> kEntradas[] = {{moNFe, "55"}, {moNFCe, "65"}};
};

}  // namespace nfe
