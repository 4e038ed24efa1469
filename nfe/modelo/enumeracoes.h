// Enumerations of the invoice model, values in their declaration order. The first
// value is the default of every property of that type; the XML codes and printed
// texts of each value are in the code tables, never here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace nfe {

enum class TvxIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TvxTipoNFe { tnEntrada, tnSaida };
enum class TvxDestinoOperacao { doInterna, doInterestadual, doExterior };
enum class TvxTipoImpressao {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica,
  tiSimplificadoTipo2
};
enum class TvxTipoEmissao {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
enum class TvxTipoAmbiente { taProducao, taHomologacao };
enum class TvxFinalidadeNFe {
  fnNormal,
  fnComplementar,
  fnAjuste,
  fnDevolucao,
  fnNotaCredito,
  fnNotaDebito
};
enum class TvxConsumidorFinal { cfNao, cfConsumidorFinal };
enum class TvxPresencaComprador {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
enum class TvxProcessoEmissao {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
enum class TvxECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
// crtSimplesNacionalMEI (code 4) came to the layout in 2023, after the other three.
enum class TvxCRT {
  crtSimplesNacional,
  crtSimplesExcessoReceita,
  crtRegimeNormal,
  crtSimplesNacionalMEI
};
// An untouched TDest reads as inContribuinte, because ordinal 0 is what its indIEDest starts with.
enum class TvxindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum class TvxIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
// TProd starts indEscala at ieNenhum, the last value, so an item that says nothing about scale
// stays distinct from one marked ieRelevante. Value-initialising this type gives ieRelevante
// instead.
enum class TvxIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TvxTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum class TvxCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
// Shares the prefix ta with TvxTipoAmbiente. Scoped enumerations keep the two sets apart, and
// neither converts to the other without a cast.
enum class TvxTipoArma { taUsoPermitido, taUsoRestrito };
enum class TvxTipoViaTransp {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvHandcarry
};
enum class TvxTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum class TvxOrigemMercadoria {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70
};
// The order is not purely numeric: cst00 to cst90 take ordinals 0 to 13, then come the special
// cases, with cstVazio at 17 and cstRep60 last at 20. An untouched TICMS therefore holds cst00,
// not cstVazio, so code that needs an empty CST has to set it explicitly.
enum class TvxCSTIcms {
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstPart10,
  cstPart90,
  cstRep41,
  cstVazio,
  cstICMSOutraUF,
  cstICMSSN,
  cstRep60
};
// Here the empty value is first, unlike in TvxCSTIcms. An untouched TICMS has CSOSN at csosnVazio,
// so any other value means a CSOSN was assigned.
enum class TvxCSOSNIcms {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
// Kept apart from TvxDeterminacaoBaseIcmsST because like-named values have different ordinals:
// dbiMargemValorAgregado is 0 and dbiPauta 1, while dbisMargemValorAgregado is 4 and dbisPauta 5.
// A cast between the two types would change the meaning.
enum class TvxDeterminacaoBaseIcms {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao
};
enum class TvxDeterminacaoBaseIcmsST {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta
};
// No value stands for an absent reason, so TICMS::motDesICMS starts as mdiTaxi. Finding mdiTaxi
// there does not by itself show that the invoice gave a reason. Since mdiOutros sits in the middle
// at ordinal 8, it cannot serve as an end marker.
enum class TvxMotivoDesoneracaoICMS {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco
};
// The order is by group, not by number: 00, 49, 50 and 99, the codes of IPITrib, come first,
// followed by the codes of IPINT. So ipi99 is ordinal 3 and ipi01 is ordinal 4, and comparing
// values with less-than does not compare the codes.
enum class TvxCstIpi {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
// The codes have gaps, so the ordinal drifts away from the number in the name: pis01 is 0, pis09
// is 8, pis49 is 9, pis50 is 10 and pis99 is 32.
enum class TvxCstPis {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
// Runs through the same code numbers in the same order as TvxCstPis, so equal codes have equal
// ordinals in both. They remain separate types, so a PIS situation cannot be assigned to a COFINS
// field by mistake. A code added to one breaks the parallel unless it is added at the same place
// in the other.
enum class TvxCstCofins {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
// With the empty value first, a TISSQN that was never filled reads as ISSQNcSitTribVazio.
enum class TvxISSQNcSitTrib {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
// The affirmative value is ordinal 0, the reverse of the usual boolean, so converting from bool by
// cast would swap the answers. An untouched TISSQN also reads as iirSim, which by itself is no
// sign that tax was withheld.
enum class TvxindISSRet { iirSim, iirNao };
enum class TvxindISS {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
// As in TvxindISSRet, yes is ordinal 0 and is what an untouched TISSQN holds. The prefix ii is
// shared with TvxindISS, and only the scoping separates the two types.
enum class TvxindIncentivo { iiSim, iiNao };
// The value for no regime is last, at ordinal 6, so TISSQNtot::cRegTrib starts as
// RTISSMicroempresaMunicipal and becomes RTISSNenhum only when set.
enum class TvxRegTribISSQN {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
// TTransp starts modFrete at mfContaEmitente; mfSemFrete, at ordinal 5, has to be assigned.
enum class TvxModalidadeFrete {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
// A new payment item starts as fpDinheiro. Having no payment is a value of its own,
// fpSemPagamento, carried by an item in the list, which is different from an empty list.
enum class TvxFormaPagamento {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpSemPagamento,
  fpOutro
};
// TpagCollectionItem starts tBand at bcVisa whatever the form of payment, so the brand has meaning
// only for card payments.
enum class TvxBandeiraCartao {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcOutros
};
// Unlike the card brand, this type has a first value for not informed, so an untouched payment can
// be recognised.
enum class TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum class TvxIndicadorProcesso {
  ipSEFAZ,
  ipJusticaFederal,
  ipJusticaEstadual,
  ipSecexRFB,
  ipOutros
};

// The value names of each enumeration, indexed by value ("tnSaida"); what the JSON
// writer prints and what tests name.
template <typename E>
struct NomesEnumerado;

template <>
struct NomesEnumerado<TvxIndicadorPagamento> {
  // The length is written by hand. Too many names fail to compile, but too few do compile and
  // leave empty views at the end, so raise the count and add the name in the same change.
  static constexpr std::array<std::string_view, 4> kNomes{"ipVista", "ipPrazo", "ipOutras",
                                                          "ipNenhum"};
};
template <>
struct NomesEnumerado<TvxTipoNFe> {
  static constexpr std::array<std::string_view, 2> kNomes{"tnEntrada", "tnSaida"};
};
template <>
struct NomesEnumerado<TvxDestinoOperacao> {
  static constexpr std::array<std::string_view, 3> kNomes{"doInterna", "doInterestadual",
                                                          "doExterior"};
};
template <>
struct NomesEnumerado<TvxTipoImpressao> {
  static constexpr std::array<std::string_view, 7> kNomes{
      "tiSemGeracao", "tiRetrato",       "tiPaisagem",         "tiSimplificado",
      "tiNFCe",       "tiMsgEletronica", "tiSimplificadoTipo2"};
};
template <>
struct NomesEnumerado<TvxTipoEmissao> {
  static constexpr std::array<std::string_view, 9> kNomes{
      "teNormal", "teContingencia", "teSCAN",  "teDPEC",   "teFSDA",
      "teSVCAN",  "teSVCRS",        "teSVCSP", "teOffLine"};
};
template <>
struct NomesEnumerado<TvxTipoAmbiente> {
  static constexpr std::array<std::string_view, 2> kNomes{"taProducao", "taHomologacao"};
};
template <>
struct NomesEnumerado<TvxFinalidadeNFe> {
  static constexpr std::array<std::string_view, 6> kNomes{
      "fnNormal", "fnComplementar", "fnAjuste", "fnDevolucao", "fnNotaCredito", "fnNotaDebito"};
};
template <>
struct NomesEnumerado<TvxConsumidorFinal> {
  static constexpr std::array<std::string_view, 2> kNomes{"cfNao", "cfConsumidorFinal"};
};
template <>
struct NomesEnumerado<TvxPresencaComprador> {
  static constexpr std::array<std::string_view, 7> kNomes{"pcNao",
                                                          "pcPresencial",
                                                          "pcInternet",
                                                          "pcTeleatendimento",
                                                          "pcEntregaDomicilio",
                                                          "pcPresencialForaEstabelecimento",
                                                          "pcOutros"};
};
template <>
struct NomesEnumerado<TvxProcessoEmissao> {
  static constexpr std::array<std::string_view, 4> kNomes{"peAplicativoContribuinte",
                                                          "peAvulsaFisco", "peAvulsaContribuinte",
                                                          "peContribuinteAplicativoFisco"};
};
template <>
struct NomesEnumerado<TvxECFModRef> {
  static constexpr std::array<std::string_view, 4> kNomes{"ECFModRefVazio", "ECFModRef2B",
                                                          "ECFModRef2C", "ECFModRef2D"};
};
template <>
struct NomesEnumerado<TvxCRT> {
  static constexpr std::array<std::string_view, 4> kNomes{
      "crtSimplesNacional", "crtSimplesExcessoReceita", "crtRegimeNormal", "crtSimplesNacionalMEI"};
};
template <>
struct NomesEnumerado<TvxindIEDest> {
  static constexpr std::array<std::string_view, 3> kNomes{"inContribuinte", "inIsento",
                                                          "inNaoContribuinte"};
};
template <>
struct NomesEnumerado<TvxIndicadorTotal> {
  static constexpr std::array<std::string_view, 2> kNomes{"itSomaTotalNFe", "itNaoSomaTotalNFe"};
};
template <>
struct NomesEnumerado<TvxIndEscala> {
  static constexpr std::array<std::string_view, 3> kNomes{"ieRelevante", "ieNaoRelevante",
                                                          "ieNenhum"};
};
template <>
struct NomesEnumerado<TvxTipoOperacao> {
  static constexpr std::array<std::string_view, 4> kNomes{
      "toVendaConcessionaria", "toFaturamentoDireto", "toVendaDireta", "toOutros"};
};
template <>
struct NomesEnumerado<TvxCondicaoVeiculo> {
  static constexpr std::array<std::string_view, 3> kNomes{"cvAcabado", "cvInacabado",
                                                          "cvSemiAcabado"};
};
template <>
struct NomesEnumerado<TvxTipoArma> {
  static constexpr std::array<std::string_view, 2> kNomes{"taUsoPermitido", "taUsoRestrito"};
};
template <>
struct NomesEnumerado<TvxTipoViaTransp> {
  static constexpr std::array<std::string_view, 12> kNomes{
      "tvMaritima",      "tvFluvial",           "tvLacustre",   "tvAerea",
      "tvPostal",        "tvFerroviaria",       "tvRodoviaria", "tvConduto",
      "tvMeiosProprios", "tvEntradaSaidaFicta", "tvCourier",    "tvHandcarry"};
};
template <>
struct NomesEnumerado<TvxTipoIntermedio> {
  static constexpr std::array<std::string_view, 3> kNomes{"tiContaPropria", "tiContaOrdem",
                                                          "tiEncomenda"};
};
template <>
struct NomesEnumerado<TvxOrigemMercadoria> {
  static constexpr std::array<std::string_view, 9> kNomes{
      "oeNacional",
      "oeEstrangeiraImportacaoDireta",
      "oeEstrangeiraAdquiridaBrasil",
      "oeNacionalConteudoImportacaoSuperior40",
      "oeNacionalProcessosBasicos",
      "oeNacionalConteudoImportacaoInferiorIgual40",
      "oeEstrangeiraImportacaoDiretaSemSimilar",
      "oeEstrangeiraAdquiridaBrasilSemSimilar",
      "oeNacionalConteudoImportacaoSuperior70"};
};
// Names follow the declaration order of TvxCSTIcms, not the numeric order of the codes: index 14
// is cstPart10 and index 20 is cstRep60.
template <>
struct NomesEnumerado<TvxCSTIcms> {
  static constexpr std::array<std::string_view, 21> kNomes{
      "cst00",     "cst10",     "cst20",    "cst30",    "cst40",          "cst41",     "cst45",
      "cst50",     "cst51",     "cst60",    "cst70",    "cst80",          "cst81",     "cst90",
      "cstPart10", "cstPart90", "cstRep41", "cstVazio", "cstICMSOutraUF", "cstICMSSN", "cstRep60"};
};
template <>
struct NomesEnumerado<TvxCSOSNIcms> {
  static constexpr std::array<std::string_view, 11> kNomes{
      "csosnVazio", "csosn101", "csosn102", "csosn103", "csosn201", "csosn202",
      "csosn203",   "csosn300", "csosn400", "csosn500", "csosn900"};
};
template <>
struct NomesEnumerado<TvxDeterminacaoBaseIcms> {
  static constexpr std::array<std::string_view, 4> kNomes{"dbiMargemValorAgregado", "dbiPauta",
                                                          "dbiPrecoTabelado", "dbiValorOperacao"};
};
template <>
struct NomesEnumerado<TvxDeterminacaoBaseIcmsST> {
  static constexpr std::array<std::string_view, 6> kNomes{
      "dbisPrecoTabelado", "dbisListaNegativa",       "dbisListaPositiva",
      "dbisListaNeutra",   "dbisMargemValorAgregado", "dbisPauta"};
};
template <>
struct NomesEnumerado<TvxMotivoDesoneracaoICMS> {
  static constexpr std::array<std::string_view, 14> kNomes{"mdiTaxi",
                                                           "mdiDeficienteFisico",
                                                           "mdiProdutorAgropecuario",
                                                           "mdiFrotistaLocadora",
                                                           "mdiDiplomaticoConsular",
                                                           "mdiAmazoniaLivreComercio",
                                                           "mdiSuframa",
                                                           "mdiVendaOrgaosPublicos",
                                                           "mdiOutros",
                                                           "mdiDeficienteCondutor",
                                                           "mdiDeficienteNaoCondutor",
                                                           "mdiOrgaoFomento",
                                                           "mdiOlimpiadaRio2016",
                                                           "mdiSolicitadoFisco"};
};
// The array repeats the grouped order of TvxCstIpi; sorting these strings would give ipi49,
// ordinal 1, the name of ipi01.
template <>
struct NomesEnumerado<TvxCstIpi> {
  static constexpr std::array<std::string_view, 14> kNomes{
      "ipi00", "ipi49", "ipi50", "ipi99", "ipi01", "ipi02", "ipi03",
      "ipi04", "ipi05", "ipi51", "ipi52", "ipi53", "ipi54", "ipi55"};
};
template <>
struct NomesEnumerado<TvxCstPis> {
  static constexpr std::array<std::string_view, 33> kNomes{
      "pis01", "pis02", "pis03", "pis04", "pis05", "pis06", "pis07", "pis08", "pis09",
      "pis49", "pis50", "pis51", "pis52", "pis53", "pis54", "pis55", "pis56", "pis60",
      "pis61", "pis62", "pis63", "pis64", "pis65", "pis66", "pis67", "pis70", "pis71",
      "pis72", "pis73", "pis74", "pis75", "pis98", "pis99"};
};
template <>
struct NomesEnumerado<TvxCstCofins> {
  static constexpr std::array<std::string_view, 33> kNomes{
      "cof01", "cof02", "cof03", "cof04", "cof05", "cof06", "cof07", "cof08", "cof09",
      "cof49", "cof50", "cof51", "cof52", "cof53", "cof54", "cof55", "cof56", "cof60",
      "cof61", "cof62", "cof63", "cof64", "cof65", "cof66", "cof67", "cof70", "cof71",
      "cof72", "cof73", "cof74", "cof75", "cof98", "cof99"};
};
template <>
struct NomesEnumerado<TvxISSQNcSitTrib> {
  static constexpr std::array<std::string_view, 5> kNomes{
      "ISSQNcSitTribVazio", "ISSQNcSitTribNORMAL", "ISSQNcSitTribRETIDA", "ISSQNcSitTribSUBSTITUTA",
      "ISSQNcSitTribISENTA"};
};
template <>
struct NomesEnumerado<TvxindISSRet> {
  static constexpr std::array<std::string_view, 2> kNomes{"iirSim", "iirNao"};
};
template <>
struct NomesEnumerado<TvxindISS> {
  static constexpr std::array<std::string_view, 7> kNomes{
      "iiExigivel",           "iiNaoIncidencia", "iiIsencao",
      "iiExportacao",         "iiImunidade",     "iiExigSuspDecisaoJudicial",
      "iiExigSuspProcessoAdm"};
};
template <>
struct NomesEnumerado<TvxindIncentivo> {
  static constexpr std::array<std::string_view, 2> kNomes{"iiSim", "iiNao"};
};
template <>
struct NomesEnumerado<TvxRegTribISSQN> {
  static constexpr std::array<std::string_view, 7> kNomes{"RTISSMicroempresaMunicipal",
                                                          "RTISSEstimativa",
                                                          "RTISSSociedadeProfissionais",
                                                          "RTISSCooperativa",
                                                          "RTISSMEI",
                                                          "RTISSMEEPP",
                                                          "RTISSNenhum"};
};
template <>
struct NomesEnumerado<TvxModalidadeFrete> {
  static constexpr std::array<std::string_view, 6> kNomes{
      "mfContaEmitente",    "mfContaDestinatario",   "mfContaTerceiros",
      "mfProprioRemetente", "mfProprioDestinatario", "mfSemFrete"};
};
template <>
struct NomesEnumerado<TvxFormaPagamento> {
  static constexpr std::array<std::string_view, 13> kNomes{"fpDinheiro",
                                                           "fpCheque",
                                                           "fpCartaoCredito",
                                                           "fpCartaoDebito",
                                                           "fpCreditoLoja",
                                                           "fpValeAlimentacao",
                                                           "fpValeRefeicao",
                                                           "fpValePresente",
                                                           "fpValeCombustivel",
                                                           "fpDuplicataMercantil",
                                                           "fpBoletoBancario",
                                                           "fpSemPagamento",
                                                           "fpOutro"};
};
template <>
struct NomesEnumerado<TvxBandeiraCartao> {
  static constexpr std::array<std::string_view, 10> kNomes{
      "bcVisa",      "bcMasterCard", "bcAmericanExpress", "bcSorocred", "bcDinersClub", "bcElo",
      "bcHipercard", "bcAura",       "bcCabal",           "bcOutros"};
};
template <>
struct NomesEnumerado<TtpIntegra> {
  static constexpr std::array<std::string_view, 3> kNomes{"tiNaoInformado", "tiPagIntegrado",
                                                          "tiPagNaoIntegrado"};
};
template <>
struct NomesEnumerado<TvxIndicadorProcesso> {
  static constexpr std::array<std::string_view, 5> kNomes{
      "ipSEFAZ", "ipJusticaFederal", "ipJusticaEstadual", "ipSecexRFB", "ipOutros"};
};

// Turns a value into its identifier by using its ordinal as the index: TvxTipoNFe::tnSaida becomes
// 1, which selects "tnSaida". The view points to a string literal, so it stays valid for the whole
// run and needs no copy.
template <typename E>
constexpr std::string_view NomeEnumerado(E valor) {
  // Indexing a std::array this way has no guaranteed range check at run time, so valor must be a
  // declared enumerator. A number cast to E has to be compared with QuantidadeEnumerado first.
  return NomesEnumerado<E>::kNomes[static_cast<std::size_t>(valor)];
}

// Number of values of an enumeration.
template <typename E>
constexpr std::size_t QuantidadeEnumerado() {
  // Counts the entries of the name table, not the enumerators themselves, so it is right only
  // while the two match. For TvxTipoEmissao it gives 9, and the valid ordinals are 0 to 8.
  return NomesEnumerado<E>::kNomes.size();
}

}  // namespace nfe
