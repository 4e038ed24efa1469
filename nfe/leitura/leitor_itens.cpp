#include "nfe/leitura/leitor_itens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "nfe/indice/arvore_item.h"
#include "nfe/leitura/campos_item_reforma_tributaria.h"
#include "nfe/xml/busca_texto.h"
#include "nfe/base/texto_para_numero.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/leitura/leitores_linha_item.h"
#include "nfe/modelo/modelo.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/base/texto.h"
#include "nfe/leitura/valor_campo.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

constexpr std::string_view kInicioItem = "<det nItem=";
constexpr std::string_view kFimItem = "</det>";
constexpr std::size_t kNaoAchou = std::string_view::npos;

// First position of padrao in prefixo + resto, where prefixo holds no complete
// occurrence of it: a match either straddles the two parts or lies in resto.
std::size_t EncontrarEmDuasPartes(std::string_view prefixo, std::string_view resto,
                                  std::string_view padrao) {
  const std::size_t desde =
      prefixo.size() >= padrao.size() ? prefixo.size() - padrao.size() + 1 : 0;
  for (std::size_t s = desde; s < prefixo.size(); ++s) {
    const std::size_t naCauda = prefixo.size() - s;
    if (prefixo.substr(s) == padrao.substr(0, naCauda) &&
        resto.substr(0, padrao.size() - naCauda) == padrao.substr(naCauda)) {
      return s;
    }
  }
  const std::size_t p = BuscarTexto(resto, padrao);
  return p == kNaoAchou ? kNaoAchou : prefixo.size() + p;
}

using enum TTipoCampo;
using itens::Campos;
using itens::Codigo;
using itens::Data;
using itens::Inteiro;
using itens::Linhas;
using itens::LinhasArvore;
using itens::Moeda;
using itens::Real;
using itens::Sobrescrever;
using itens::SoV4;
using itens::Texto;

// The item number as the attribute is cut: from just after nItem= and one quote
// character, as many characters as the position of the first quote in the item,
// up to the first quote among them. A mismatched quote character gives a text that is
// not an integer, and the strict conversion raises.
std::int32_t NumeroItem(std::string_view item, char aspas) {
  const std::size_t inicio = item.find("nItem=") + 7;
  const std::size_t aspa = item.find(aspas);
  const std::size_t tamanho = aspa == kNaoAchou ? 0 : aspa + 1;
  const std::string_view trecho =
      inicio < item.size() ? item.substr(inicio, tamanho) : std::string_view{};
  const std::size_t fim = trecho.find(aspas);
  return TextoParaInteiro(fim == kNaoAchou ? std::string_view{} : trecho.substr(0, fim));
}

// The rows of each group, in reading order.
constexpr auto kItem = Campos({
    Texto<&TDetCollectionItem::infAdProd>("infAdProd"),
    Moeda<&TDetCollectionItem::vItem>(tcDecimal2, "vItem"),
});
constexpr auto kDevolucao = Campos({
    Moeda<&TDetCollectionItem::pDevol>(tcDecimal2, "pDevol"),
});
constexpr auto kIPIDevolvido = Campos({
    Moeda<&TDetCollectionItem::vIPIDevol>(tcDecimal2, "vIPIDevol"),
});

constexpr auto kProd = Campos({
    Texto<&TProd::cProd>("cProd"),
    Texto<&TProd::cEAN>("cEAN"),
    Texto<&TProd::xProd>("xProd"),
    Texto<&TProd::NCM>("NCM"),
    Texto<&TProd::CEST>("CEST"),
    SoV4(Codigo<&TProd::indEscala>(tcTexto, "indEscala")),
    SoV4(Texto<&TProd::CNPJFab>("CNPJFab")),
    SoV4(Texto<&TProd::cBenef>("cBenef")),
    Texto<&TProd::EXTIPI>("EXTIPI"),
    Texto<&TProd::CFOP>("CFOP", tcTextoBruto),
    Texto<&TProd::uCom>("uCom"),
    Moeda<&TProd::qCom>(tcDecimal4, "qCom"),
    Real<&TProd::vUnCom>(tcDecimal10, "vUnCom"),
    Moeda<&TProd::vProd>(tcDecimal2, "vProd"),
    Texto<&TProd::cEANTrib>("cEANTrib"),
    Texto<&TProd::uTrib>("uTrib"),
    Moeda<&TProd::qTrib>(tcDecimal4, "qTrib"),
    Real<&TProd::vUnTrib>(tcDecimal10, "vUnTrib"),
    Moeda<&TProd::vFrete>(tcDecimal2, "vFrete"),
    Moeda<&TProd::vSeg>(tcDecimal2, "vSeg"),
    Moeda<&TProd::vDesc>(tcDecimal2, "vDesc"),
    Moeda<&TProd::vOutro>(tcDecimal2, "vOutro"),
    Codigo<&TProd::IndTot>(tcDecimal2, "indTot"),
    Texto<&TProd::xPed>("xPed"),
    Texto<&TProd::nItemPed>("nItemPed"),
    Texto<&TProd::nRECOPI>("nRECOPI"),
    Texto<&TProd::nFCI>("nFCI"),
});

constexpr auto kNVE = Campos({
    Texto<&TNVECollectionItem::NVE>("NVE"),
});

constexpr auto kDI = Campos({
    Texto<&TDICollectionItem::nDi>("nDI"),
    Data<&TDICollectionItem::dDi>("dDI"),
    Texto<&TDICollectionItem::xLocDesemb>("xLocDesemb"),
    Texto<&TDICollectionItem::UFDesemb>("UFDesemb"),
    Data<&TDICollectionItem::dDesemb>("dDesemb"),
    Codigo<&TDICollectionItem::tpViaTransp>(tcInteiro, "tpViaTransp"),
    Moeda<&TDICollectionItem::vAFRMM>(tcDecimal2, "vAFRMM"),
    Codigo<&TDICollectionItem::tpIntermedio>(tcInteiro, "tpIntermedio"),
});

constexpr auto kDIDepoisDoDocumento = Campos({
    Texto<&TDICollectionItem::UFTerceiro>("UFTerceiro"),
    Texto<&TDICollectionItem::cExportador>("cExportador"),
});

constexpr auto kAdi = Campos({
    Inteiro<&TAdiCollectionItem::nAdicao>("nAdicao"),
    Inteiro<&TAdiCollectionItem::nSeqAdi>("nSeqAdic"),
    Texto<&TAdiCollectionItem::cFabricante>("cFabricante"),
    Moeda<&TAdiCollectionItem::vDescDI>(tcDecimal2, "vDescDI"),
    Texto<&TAdiCollectionItem::nDraw>("nDraw"),
});

constexpr auto kDetExport = Campos({
    Texto<&TdetExportCollectionItem::nDraw>("nDraw"),
});

constexpr auto kExportInd = Campos({
    Texto<&TdetExportCollectionItem::nRE>("nRE"),
    Texto<&TdetExportCollectionItem::chNFe>("chNFe"),
    Moeda<&TdetExportCollectionItem::qExport>(tcDecimal4, "qExport"),
});

constexpr auto kRastro = Campos({
    Texto<&TrastroCollectionItem::nLote>("nLote"),
    Moeda<&TrastroCollectionItem::qLote>(tcDecimal3, "qLote"),
    Data<&TrastroCollectionItem::dFab>("dFab"),
    Data<&TrastroCollectionItem::dVal>("dVal"),
    Texto<&TrastroCollectionItem::cAgreg>("cAgreg"),
});

constexpr auto kVeicProd = Campos({
    Codigo<&TveicProd::tpOP>(tcTexto, "tpOp"),
    Texto<&TveicProd::chassi>("chassi"),
    Texto<&TveicProd::cCor>("cCor"),
    Texto<&TveicProd::xCor>("xCor"),
    Texto<&TveicProd::pot>("pot"),
    Texto<&TveicProd::Cilin>("cilin"),
    Texto<&TveicProd::pesoL>("pesoL"),
    Texto<&TveicProd::pesoB>("pesoB"),
    Texto<&TveicProd::nSerie>("nSerie"),
    Texto<&TveicProd::tpComb>("tpComb"),
    Texto<&TveicProd::nMotor>("nMotor"),
    Texto<&TveicProd::CMT>("CMT"),
    Texto<&TveicProd::dist>("dist"),
    Inteiro<&TveicProd::anoMod>("anoMod"),
    Inteiro<&TveicProd::anoFab>("anoFab"),
    Texto<&TveicProd::tpPint>("tpPint"),
    Inteiro<&TveicProd::tpVeic>("tpVeic"),
    Inteiro<&TveicProd::espVeic>("espVeic"),
    Texto<&TveicProd::VIN>("VIN"),
    Codigo<&TveicProd::condVeic>(tcTexto, "condVeic"),
    Texto<&TveicProd::cMod>("cMod"),
    Texto<&TveicProd::cCorDENATRAN>("cCorDENATRAN"),
    Inteiro<&TveicProd::lota>("lota"),
    Inteiro<&TveicProd::tpRest>("tpRest"),
});

constexpr auto kMed = Campos({
    Texto<&TmedCollectionItem::cProdANVISA>("cProdANVISA"),
    Texto<&TmedCollectionItem::nLote>("nLote"),
    Moeda<&TmedCollectionItem::qLote>(tcDecimal3, "qLote"),
    Data<&TmedCollectionItem::dFab>("dFab"),
    Data<&TmedCollectionItem::dVal>("dVal"),
    Moeda<&TmedCollectionItem::vPMC>(tcDecimal2, "vPMC"),
});

constexpr auto kArma = Campos({
    Codigo<&TarmaCollectionItem::tpArma>(tcTexto, "tpArma"),
    Texto<&TarmaCollectionItem::nSerie>("nSerie"),
    Texto<&TarmaCollectionItem::nCano>("nCano"),
    Texto<&TarmaCollectionItem::descr>("descr"),
});

// Field names ignore case, so both UFCons rows get the first UFCons of comb; an
// ICMSCons group overwrites the second.
constexpr auto kComb = Campos({
    Inteiro<&TComb::cProdANP>("cProdANP"),
    Moeda<&TComb::pMixGN>(tcDecimal4, "qMixGN"),
    Texto<&TComb::descANP>("descANP"),
    Moeda<&TComb::pGLP>(tcDecimal4, "pGLP"),
    Moeda<&TComb::pGNn>(tcDecimal4, "pGNn"),
    Moeda<&TComb::pGNi>(tcDecimal4, "pGNi"),
    Moeda<&TComb::vPart>(tcDecimal2, "vPart"),
    Texto<&TComb::CODIF>("CODIF", tcTextoBruto),
    Moeda<&TComb::qTemp>(tcDecimal4, "qTemp"),
    Texto<&TComb::UFcons>("UFCons"),
    Texto<&TComb::ICMSCons, &TICMSCons::UFcons>("UFcons"),
});

constexpr auto kCIDE = Campos({
    Moeda<&TCIDE::qBCProd>(tcDecimal4, "qBCProd"),
    Moeda<&TCIDE::vAliqProd>(tcDecimal4, "vAliqProd"),
    Moeda<&TCIDE::vCIDE>(tcDecimal2, "vCIDE"),
});

constexpr auto kEncerrante = Campos({
    Inteiro<&Tencerrante::nBico>("nBico"),
    Inteiro<&Tencerrante::nBomba>("nBomba"),
    Inteiro<&Tencerrante::nTanque>("nTanque"),
    Moeda<&Tencerrante::vEncIni>(tcDecimal3, "vEncIni"),
    Moeda<&Tencerrante::vEncFin>(tcDecimal3, "vEncFin"),
});

constexpr auto kICMSComb = Campos({
    Moeda<&TICMSComb::vBCICMS>(tcDecimal2, "vBCICMS"),
    Moeda<&TICMSComb::vICMS>(tcDecimal2, "vICMS"),
    Moeda<&TICMSComb::vBCICMSST>(tcDecimal2, "vBCICMSST"),
    Moeda<&TICMSComb::vICMSST>(tcDecimal2, "vICMSST"),
});

constexpr auto kICMSInter = Campos({
    Moeda<&TICMSInter::vBCICMSSTDest>(tcDecimal2, "vBCICMSSTDest"),
    Moeda<&TICMSInter::vICMSSTDest>(tcDecimal2, "vICMSSTDest"),
});

constexpr auto kICMSCons = Campos({
    Moeda<&TICMSCons::vBCICMSSTCons>(tcDecimal2, "vBCICMSSTCons"),
    Moeda<&TICMSCons::vICMSSTCons>(tcDecimal2, "vICMSSTCons"),
    Sobrescrever<&TICMSCons::UFcons>("UFCons"),
});

constexpr auto kICMS = Campos({
    Codigo<&TICMS::orig>(tcTexto, "orig"),
    Codigo<&TICMS::CST>(tcTexto, "CST"),
    Codigo<&TICMS::CSOSN>(tcInteiro, "CSOSN"),
    Codigo<&TICMS::modBC>(tcTexto, "modBC"),
    Moeda<&TICMS::pRedBC>(tcDecimal2, "pRedBC"),
    Moeda<&TICMS::vBC>(tcDecimal2, "vBC"),
    Moeda<&TICMS::pICMS>(tcDecimal2, "pICMS"),
    Moeda<&TICMS::vICMSOp>(tcDecimal2, "vICMSOp"),
    Moeda<&TICMS::pDif>(tcDecimal4, "pDif"),
    Moeda<&TICMS::vICMSDif>(tcDecimal2, "vICMSDif"),
    Moeda<&TICMS::vICMS>(tcDecimal2, "vICMS"),
    Moeda<&TICMS::vBCFCP>(tcDecimal2, "vBCFCP"),
    Moeda<&TICMS::pFCP>(tcDecimal4, "pFCP"),
    Moeda<&TICMS::vFCP>(tcDecimal2, "vFCP"),
    Codigo<&TICMS::modBCST>(tcTexto, "modBCST"),
    Moeda<&TICMS::pMVAST>(tcDecimal2, "pMVAST"),
    Moeda<&TICMS::pRedBCST>(tcDecimal2, "pRedBCST"),
    Moeda<&TICMS::vBCST>(tcDecimal2, "vBCST"),
    Moeda<&TICMS::pICMSST>(tcDecimal2, "pICMSST"),
    Moeda<&TICMS::vICMSST>(tcDecimal2, "vICMSST"),
    Moeda<&TICMS::vBCFCPST>(tcDecimal2, "vBCFCPST"),
    Moeda<&TICMS::pFCPST>(tcDecimal4, "pFCPST"),
    Moeda<&TICMS::vFCPST>(tcDecimal2, "vFCPST"),
    Texto<&TICMS::UFST>("UFST"),
    Moeda<&TICMS::pBCOp>(tcDecimal2, "pBCOp"),
    Moeda<&TICMS::vBCSTRet>(tcDecimal2, "vBCSTRet"),
    Moeda<&TICMS::vICMSSTRet>(tcDecimal2, "vICMSSTRet"),
    Moeda<&TICMS::vICMSDeson>(tcDecimal2, "vICMSDeson"),
    Moeda<&TICMS::vBCFCPSTRet>(tcDecimal2, "vBCFCPSTRet"),
    Moeda<&TICMS::pFCPSTRet>(tcDecimal4, "pFCPSTRet"),
    Moeda<&TICMS::vFCPSTRet>(tcDecimal2, "vFCPSTRet"),
    Moeda<&TICMS::pST>(tcDecimal4, "pST"),
    Codigo<&TICMS::motDesICMS>(tcTexto, "motDesICMS"),
    Moeda<&TICMS::pCredSN>(tcDecimal2, "pCredSN"),
    Moeda<&TICMS::vCredICMSSN>(tcDecimal2, "vCredICMSSN"),
    Moeda<&TICMS::vBCSTDest>(tcDecimal2, "vBCSTDest"),
    Moeda<&TICMS::vICMSSTDest>(tcDecimal2, "vICMSSTDest"),
});

constexpr auto kImposto = Campos({
    Moeda<&TImposto::vTotTrib>(tcDecimal2, "vTotTrib"),
});

constexpr auto kICMSUFDest = Campos({
    Moeda<&TICMSUFDest::vBCUFDest>(tcDecimal2, "vBCUFDest"),
    Moeda<&TICMSUFDest::vBCFCPUFDest>(tcDecimal2, "vBCFCPUFDest"),
    Moeda<&TICMSUFDest::pFCPUFDest>(tcDecimal2, "pFCPUFDest"),
    Moeda<&TICMSUFDest::pICMSUFDest>(tcDecimal2, "pICMSUFDest"),
    Moeda<&TICMSUFDest::pICMSInter>(tcDecimal2, "pICMSInter"),
    Moeda<&TICMSUFDest::pICMSInterPart>(tcDecimal2, "pICMSInterPart"),
    Moeda<&TICMSUFDest::vFCPUFDest>(tcDecimal2, "vFCPUFDest"),
    Moeda<&TICMSUFDest::vICMSUFDest>(tcDecimal2, "vICMSUFDest"),
    Moeda<&TICMSUFDest::vICMSUFRemet>(tcDecimal2, "vICMSUFRemet"),
});

constexpr auto kIPI = Campos({
    Texto<&TIPI::clEnq>("clEnq"),
    Texto<&TIPI::CNPJProd>("CNPJProd"),
    Texto<&TIPI::cSelo>("cSelo"),
    Inteiro<&TIPI::qSelo>("qSelo"),
    Texto<&TIPI::cEnq>("cEnq"),
});

constexpr auto kIPITrib = Campos({
    Codigo<&TIPI::CST>(tcTexto, "CST"),
    Moeda<&TIPI::vBC>(tcDecimal2, "vBC"),
    Moeda<&TIPI::qUnid>(tcDecimal4, "qUnid"),
    Moeda<&TIPI::vUnid>(tcDecimal4, "vUnid"),
    Moeda<&TIPI::pIPI>(tcDecimal2, "pIPI"),
    Moeda<&TIPI::vIPI>(tcDecimal2, "vIPI"),
});

constexpr auto kIPINT = Campos({
    Codigo<&TIPI::CST>(tcTexto, "CST"),
});

constexpr auto kII = Campos({
    Moeda<&TII::vBc>(tcDecimal2, "vBC"),
    Moeda<&TII::vDespAdu>(tcDecimal2, "vDespAdu"),
    Moeda<&TII::vII>(tcDecimal2, "vII"),
    Moeda<&TII::vIOF>(tcDecimal2, "vIOF"),
});

constexpr auto kPIS = Campos({
    Codigo<&TPIS::CST>(tcTexto, "CST"),
    Moeda<&TPIS::vBC>(tcDecimal2, "vBC"),
    Moeda<&TPIS::pPIS>(tcDecimal2, "pPIS"),
    Moeda<&TPIS::vPIS>(tcDecimal2, "vPIS"),
    Moeda<&TPIS::qBCProd>(tcDecimal4, "qBCProd"),
    Moeda<&TPIS::vAliqProd>(tcDecimal4, "vAliqProd"),
});

constexpr auto kPISST = Campos({
    Moeda<&TPISST::vBc>(tcDecimal2, "vBC"),
    Moeda<&TPISST::pPis>(tcDecimal2, "pPIS"),
    Moeda<&TPISST::qBCProd>(tcDecimal4, "qBCProd"),
    Moeda<&TPISST::vAliqProd>(tcDecimal4, "vAliqProd"),
    Moeda<&TPISST::vPIS>(tcDecimal2, "vPIS"),
});

constexpr auto kCOFINS = Campos({
    Codigo<&TCOFINS::CST>(tcTexto, "CST"),
    Moeda<&TCOFINS::vBC>(tcDecimal2, "vBC"),
    Moeda<&TCOFINS::pCOFINS>(tcDecimal2, "pCOFINS"),
    Moeda<&TCOFINS::qBCProd>(tcDecimal4, "qBCProd"),
    Moeda<&TCOFINS::vAliqProd>(tcDecimal4, "vAliqProd"),
    Moeda<&TCOFINS::vCOFINS>(tcDecimal2, "vCOFINS"),
});

constexpr auto kCOFINSST = Campos({
    Moeda<&TCOFINSST::vBC>(tcDecimal2, "vBC"),
    Moeda<&TCOFINSST::pCOFINS>(tcDecimal2, "pCOFINS"),
    Moeda<&TCOFINSST::qBCProd>(tcDecimal4, "qBCProd"),
    Moeda<&TCOFINSST::vAliqProd>(tcDecimal4, "vAliqProd"),
    Moeda<&TCOFINSST::vCOFINS>(tcDecimal2, "vCOFINS"),
});

constexpr auto kISSQN = Campos({
    Moeda<&TISSQN::vBC>(tcDecimal2, "vBC"),
    Moeda<&TISSQN::vAliq>(tcDecimal2, "vAliq"),
    Moeda<&TISSQN::vISSQN>(tcDecimal2, "vISSQN"),
    Inteiro<&TISSQN::cMunFG>("cMunFG"),
    Texto<&TISSQN::cListServ>("cListServ"),
    Codigo<&TISSQN::cSitTrib>(tcTexto, "cSitTrib"),
    Moeda<&TISSQN::vDeducao>(tcDecimal2, "vDeducao"),
    Moeda<&TISSQN::vOutro>(tcDecimal2, "vOutro"),
    Moeda<&TISSQN::vDescIncond>(tcDecimal2, "vDescIncond"),
    Moeda<&TISSQN::vDescCond>(tcDecimal2, "vDescCond"),
    Moeda<&TISSQN::vISSRet>(tcDecimal2, "vISSRet"),
    Codigo<&TISSQN::indISS>(tcTexto, "indISS"),
    Texto<&TISSQN::cServico>("cServico"),
    Inteiro<&TISSQN::cMun>("cMun"),
    Inteiro<&TISSQN::cPais>("cPais"),
    Texto<&TISSQN::nProcesso>("nProcesso"),
    Codigo<&TISSQN::indIncentivo>(tcTexto, "indIncentivo"),
});

// The product's sub-groups, each searched inside prod (level 2).
template <typename L>
void LerDetalhesProd(L& l, TProd& p) {
  l.Repetir(3, "NVE", p.NVE, [&](TNVECollectionItem& nve) { l.Ler(kNVE, nve); });

  l.Repetir(3, "DI", p.DI, [&](TDICollectionItem& di) {
    l.Ler(kDI, di);
    l.CNPJouCPF(di.CNPJ);
    l.Ler(kDIDepoisDoDocumento, di);
    l.Repetir(4, "adi", di.adi, [&](TAdiCollectionItem& adi) { l.Ler(kAdi, adi); });
  });

  l.Repetir(3, "detExport", p.detExport, [&](TdetExportCollectionItem& exp) {
    l.Ler(kDetExport, exp);
    l.Achar(4, "exportInd");  // when absent the rows below read as absent
    l.Ler(kExportInd, exp);
  });

  l.Repetir(3, "rastro", p.rastro, [&](TrastroCollectionItem& r) { l.Ler(kRastro, r); });
  if (l.Achar(3, "veicProd")) l.Ler(kVeicProd, p.veicProd);
  l.Repetir(3, "med", p.med, [&](TmedCollectionItem& m) { l.Ler(kMed, m); });
  l.Repetir(3, "arma", p.arma, [&](TarmaCollectionItem& a) { l.Ler(kArma, a); });

  if (l.Achar(3, "comb")) {
    TComb& c = p.comb;
    l.Ler(kComb, c);
    if (l.Achar(4, "CIDE")) l.Ler(kCIDE, c.CIDE);
    if (l.Achar(4, "encerrante")) l.Ler(kEncerrante, c.encerrante);
    if (l.Achar(4, "ICMSComb")) l.Ler(kICMSComb, c.ICMS);
    if (l.Achar(4, "ICMSInter")) l.Ler(kICMSInter, c.ICMSInter);
    if (l.Achar(4, "ICMSCons")) l.Ler(kICMSCons, c.ICMSCons);
  }
}

// The taxes, each group searched inside imposto (level 2).
template <typename L>
void LerImpostos(L& l, TImposto& imp, const TNFe& nfe) {
  l.Ler(kImposto, imp);

  if (l.Achar(3, "ICMS")) {
    imp.ICMS.presente = true;
    l.Ler(kICMS, imp.ICMS);
    AjustarCSTIcms(imp.ICMS, nfe.infNFe.Versao());
  }

  if (l.Achar(3, "ICMSUFDest")) l.Ler(kICMSUFDest, imp.ICMSUFDest);

  if (l.Achar(3, "IPI")) {
    TIPI& ipi = imp.IPI;
    l.Ler(kIPI, ipi);
    // Without IPITrib or IPINT the CST is the opposite direction's "outras" code: 53
    // (exit) on an entry invoice, 03 (entry) on an exit invoice.
    if (nfe.Ide.tpNF == TvxTipoNFe::tnEntrada) {
      ipi.CST = TvxCstIpi::ipi53;
    } else if (nfe.Ide.tpNF == TvxTipoNFe::tnSaida) {
      ipi.CST = TvxCstIpi::ipi03;
    }
    if (l.Achar(3, "IPITrib")) l.Ler(kIPITrib, ipi);
    if (l.Achar(3, "IPINT")) l.Ler(kIPINT, ipi);
  }

  if (l.Achar(3, "II")) l.Ler(kII, imp.II);
  if (l.Achar(3, "PIS")) l.Ler(kPIS, imp.PIS);
  if (l.Achar(3, "PISST")) l.Ler(kPISST, imp.PISST);
  if (l.Achar(3, "COFINS")) l.Ler(kCOFINS, imp.COFINS);
  if (l.Achar(3, "COFINSST")) l.Ler(kCOFINSST, imp.COFINSST);
  if (l.Achar(3, "ISSQN")) l.Ler(kISSQN, imp.ISSQN);
  itens::reforma::LerImpostos(l, imp);
}

}  // namespace

CortadorItens::CortadorItens(std::string_view itens) : resto_(itens) {}

std::string_view CortadorItens::Proximo() {
  if (fim_) return {};
  const std::size_t p = EncontrarEmDuasPartes(prefixo_, resto_, kInicioItem);
  const std::size_t q = EncontrarEmDuasPartes(prefixo_, resto_, kFimItem);
  if (p == kNaoAchou || q == kNaoAchou || q < p) {
    fim_ = true;
    return {};
  }
  // The item ends inside resto_: an end tag cannot overlap the start tag, and the
  // prefix holds no complete end tag (else the cut would have stopped already).
  const std::size_t tamPrefixo = prefixo_.size();
  const std::size_t fimNoResto = q + kFimItem.size() - tamPrefixo;
  std::string_view item;
  if (p >= tamPrefixo) {
    item = resto_.substr(p - tamPrefixo, q + kFimItem.size() - p);
    // What lay before the item stays in front of the rest, as removing the item from
    // the text would leave it.
    const std::size_t velho = tamPrefixo;
    prefixo_.append(resto_.substr(0, p - tamPrefixo));
    const std::size_t desde = velho >= kFimItem.size() ? velho - kFimItem.size() + 1 : 0;
    if (BuscarTexto(prefixo_, kFimItem, desde) != kNaoAchou) fim_ = true;
  } else {
    itemMontado_.assign(prefixo_, p);
    itemMontado_.append(resto_.substr(0, fimNoResto));
    item = itemMontado_;
    prefixo_.resize(p);
  }
  resto_.remove_prefix(fimNoResto);
  return item;
}

void AjustarCSTIcms(TICMS& icms, double versao) {
  const auto positivo = [](cur valor) { return valor > cur{}; };
  const bool retido = positivo(icms.vBCSTRet) || positivo(icms.vICMSSTRet) ||
                      positivo(icms.vBCSTDest) || positivo(icms.vICMSSTDest);
  switch (icms.CST) {
    case TvxCSTIcms::cst10:
      if (!icms.UFST.empty()) icms.CST = TvxCSTIcms::cstPart10;
      break;
    case TvxCSTIcms::cst90:
      if (!icms.UFST.empty()) icms.CST = TvxCSTIcms::cstPart90;
      break;
    case TvxCSTIcms::cst41:
      if (retido) icms.CST = TvxCSTIcms::cstRep41;
      break;
    case TvxCSTIcms::cst60:
      if (versao >= 4.0 && retido) icms.CST = TvxCSTIcms::cstRep60;
      break;
    default:
      break;
  }
}

namespace {

// The text without its CR LF pairs, copied a run at a time.
std::string SemParesCrLf(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t de = 0;;) {
    const std::size_t par = texto.find("\r\n", de);
    r.append(texto.substr(de, par == kNaoAchou ? kNaoAchou : par - de));
    if (par == kNaoAchou) return r;
    de = par + 2;
  }
}

// The item's own rows, from its infAdProd on; level 1 holds the item.
template <typename L>
void LerCorpoItem(L& l, TNFe& nfe, bool v4) {
  TDetCollectionItem& d = nfe.Det.Add();
  d.Prod.nItem = nfe.Det.Count();
  l.Ler(kItem, d);

  l.Achar(2, "prod");
  l.Ler(kProd, d.Prod, v4);
  LerDetalhesProd(l, d.Prod);

  l.Achar(2, "imposto");
  LerImpostos(l, d.Imposto, nfe);

  if (l.Achar(2, "impostoDevol")) {
    l.Ler(kDevolucao, d);
    if (l.Achar(3, "IPI")) l.Ler(kIPIDevolvido, d);
  }
  if (l.Achar(2, "DFeReferenciado")) l.Ler(itens::reforma::kDFeReferenciado, d.DFeReferenciado);
}

void LerItem(Linhas& l, TLeitor& leitor, TNFe& nfe, std::string_view item, char aspas, bool v4) {
  const std::int32_t numero = NumeroItem(item, aspas);
  const std::string det = "det nItem=" + std::string(1, aspas) + std::to_string(numero) + aspas;
  if (leitor.ExtrairGrupo(1, det, "det").empty()) {
    // An attribute not written as its plain number ("01") is not found by the
    // number. Left so, the searches below would run over the last det group found,
    // the previous item's, and give this item its product and taxes; the start tag
    // as written finds the item's own group.
    const std::size_t fimTag = item.find('>');
    if (fimTag != kNaoAchou) leitor.ExtrairGrupo(1, item.substr(1, fimTag - 1), "det");
  }
  LerCorpoItem(l, nfe, v4);
}

// Reads the items of completo[inicio, total) from their trees when every one can be;
// returns false when one cannot, leaving the tag reader untouched. An exception
// leaves the failing item's text as the document, as the searches would.
bool LerItensPelasArvores(TLeitor& leitor, const IndiceTagsDocumento& indice, TNFe& nfe,
                          std::string_view completo, std::size_t inicio, std::size_t total,
                          char aspas, bool v4) {
  // Kept from document to document, with the room its tables took.
  static thread_local ArvoreItem arvore;
  // An item, where it ends and where the next tag starts.
  struct Proximo {
    std::size_t ate, proxima;
  };
  // The searches find an item by its start tag trimmed, followed by ">" or " ": one
  // whose attributes end in another blank or a control byte they do not find, and read
  // as empty. Such an item is left to them.
  const auto inicioAchavel = [&](std::size_t de) {
    const std::size_t fecha = completo.find('>', de);
    if (fecha == kNaoAchou) return false;
    std::size_t k = fecha;
    while (k > de && static_cast<unsigned char>(completo[k - 1]) <= 0x20) --k;
    return k == fecha || completo[k] == ' ';
  };
  const auto montar = [&](std::size_t de, Proximo& p) {
    return inicioAchavel(de) && arvore.Montar(indice, completo, de, total, p.ate, p.proxima) &&
           arvore.Grupo(ArvoreItem::Raiz(), "prod", 1) != ArvoreItem::kNenhum &&
           arvore.Grupo(ArvoreItem::Raiz(), "imposto", 1) != ArvoreItem::kNenhum &&
           p.proxima != IndiceTagsDocumento::npos &&
           (p.proxima == total ||
            completo.compare(p.proxima, kInicioItem.size(), kInicioItem) == 0);
  };
  // Each item is checked before it is read. One that cannot be read so ends this: the
  // items read up to it are what the searches give too, and they read them again.
  nfe.Det.Clear();
  LinhasArvore linhas(arvore);
  Proximo p;
  for (std::size_t de = inicio; de != total; de = p.proxima) {
    if (!montar(de, p)) return false;
    const std::string_view item = completo.substr(de, p.ate - de);
    try {
      NumeroItem(item, aspas);  // raises as the searches would for a bad number
      linhas.ComecarItem(item);
      LerCorpoItem(linhas, nfe, v4);
    } catch (...) {
      linhas.DeixarNoLeitor(leitor);
      leitor.DefinirArquivo("Item " + std::string(item));
      throw;
    }
  }
  linhas.DeixarNoLeitor(leitor);
  return true;
}

}  // namespace

bool LerItens(TLeitor& leitor, TNFe& nfe, char aspas, LeituraItens leitura) {
  const TLeitor::ArquivoGuardado guardado = leitor.GuardarArquivo();
  const std::string_view completo = guardado.Texto();

  // The items run from the first det to the totals; CR LF pairs are dropped so that
  // each item's text is the same whatever line ends the file used. Without such
  // pairs the items are read where they lie, through the document's tag index.
  std::string_view itens;
  std::string itensSemCrLf;
  bool noDocumento = false;
  const std::size_t inicio = BuscarTexto(completo, kInicioItem);
  const std::size_t total = BuscarTexto(completo, "<total");
  if (inicio != kNaoAchou && total != kNaoAchou && total > inicio) {
    itens = completo.substr(inicio, total - inicio);
    noDocumento = itens.find("\r\n") == kNaoAchou;
    if (!noDocumento) {
      itensSemCrLf = SemParesCrLf(itens);
      itens = itensSemCrLf;
    }
  }
  const bool v4 = nfe.infNFe.Versao() >= 4.0;
  const std::less<const char*> antes;
  const auto emLugar = [&](std::string_view item) {
    return noDocumento && !antes(item.data(), itens.data()) &&
           !antes(itens.data() + itens.size(), item.data() + item.size());
  };

  // Items that nest plainly, one after the other with no tag between them, are read from their
  // trees; the tag reader is then left as its searches would have left it. Any other item sends
  // every item back to the searches, since an item whose groups are missing is read from the groups
  // the previous item left.
  const IndiceTagsDocumento* indice =
      leitura == LeituraItens::kAutomatica && noDocumento ? leitor.IndiceDoDocumento() : nullptr;
  if (indice != nullptr &&
      LerItensPelasArvores(leitor, *indice, nfe, completo, inicio, total, aspas, v4)) {
    leitor.RestaurarArquivo(guardado);
    return true;
  }

  nfe.Det.Clear();
  Linhas l(leitor);
  CortadorItens cortador(itens);
  bool documentoAtual = true;  // whether leitor holds the whole document
  for (std::string_view item = cortador.Proximo(); !item.empty(); item = cortador.Proximo()) {
    // Text left between items can make the cutter join an item of its own.
    const bool lugar = emLugar(item);
    if (lugar) {
      if (!documentoAtual) leitor.RestaurarArquivo(guardado);
      documentoAtual = true;
      leitor.RestringirArquivo(item);
    } else {
      std::string arquivoItem;
      arquivoItem.reserve(item.size() + 5);
      arquivoItem.append("Item ").append(item);
      leitor.DefinirArquivo(std::move(arquivoItem));
      documentoAtual = false;
    }
    try {
      LerItem(l, leitor, nfe, item, aspas, v4);
    } catch (...) {
      // A failing item leaves its own text as the document, read in place or not.
      if (lugar) leitor.DefinirArquivo("Item " + std::string(item));
      throw;
    }
  }

  leitor.RestaurarArquivo(guardado);
  return false;
}

}  // namespace nfe
