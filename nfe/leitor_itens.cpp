#include "nfe/leitor_itens.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "nfe/busca_texto.h"
#include "nfe/conversao.h"
#include "nfe/leitor.h"
#include "nfe/modelo.h"
#include "nfe/tabelas_codigo.h"
#include "nfe/valor_campo.h"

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

// The reading rows of one group, with the model's stored-as conversions. Each reads
// the current group of the tag reader.
class Linhas {
 public:
  explicit Linhas(TLeitor& leitor) : leitor_(leitor) {}

  std::string Texto(const NomeTag& tag, TTipoCampo tipo = TTipoCampo::tcTexto) {
    if (tipo == TTipoCampo::tcTexto) return leitor_.LerTexto(tag);
    if (tipo == TTipoCampo::tcTextoBruto) return leitor_.LerTextoBruto(tag);
    return leitor_.LerCampo(tipo, tag).ComoTexto();
  }
  std::int32_t Inteiro(const NomeTag& tag) { return leitor_.LerInteiro(tag); }
  cur Moeda(TTipoCampo tipo, const NomeTag& tag) { return leitor_.LerMoeda(tipo, tag); }
  double Real(TTipoCampo tipo, const NomeTag& tag) { return leitor_.LerReal(tipo, tag); }
  dt Data(const NomeTag& tag) { return leitor_.LerCampo(TTipoCampo::tcData, tag).ComoDataHora(); }
  // An absent or unknown code gives the table's first entry; the flag is not wanted.
  template <typename E>
  E Codigo(TTipoCampo tipo, const NomeTag& tag) {
    bool ok = false;
    if (tipo == TTipoCampo::tcTexto) {
      return CodigoParaEnumerado<E>(leitor_.LerTextoVista(tag, apoio_), ok);
    }
    return CodigoParaEnumerado<E>(Texto(tag, tipo), ok);
  }

  // The group once: true when found, and then it is the current group.
  bool Achar(int nivel, const NomeTag& grupo) {
    return !leitor_.ExtrairGrupo(nivel, grupo).empty();
  }

  // Every occurrence of a repeated group into a cleared collection, in order.
  template <typename Colecao, typename Ler>
  void Repetir(int nivel, const NomeTag& grupo, Colecao& colecao, Ler ler) {
    colecao.Clear();
    for (int i = 0; !leitor_.ExtrairGrupo(nivel, grupo, {}, i + 1).empty(); ++i) ler(colecao.Add());
  }

  TLeitor& Leitor() { return leitor_; }

 private:
  TLeitor& leitor_;
  std::string apoio_;  // a decoded code, while it is looked up
};

using enum TTipoCampo;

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

void LerProd(Linhas& l, TProd& p, bool v4) {
  p.cProd = l.Texto("cProd");
  p.cEAN = l.Texto("cEAN");
  p.xProd = l.Texto("xProd");
  p.NCM = l.Texto("NCM");
  p.CEST = l.Texto("CEST");
  if (v4) {
    p.indEscala = l.Codigo<TvxIndEscala>(tcTexto, "indEscala");
    p.CNPJFab = l.Texto("CNPJFab");
    p.cBenef = l.Texto("cBenef");
  }
  p.EXTIPI = l.Texto("EXTIPI");
  p.CFOP = l.Texto("CFOP", tcTextoBruto);
  p.uCom = l.Texto("uCom");
  p.qCom = l.Moeda(tcDecimal4, "qCom");
  p.vUnCom = l.Real(tcDecimal10, "vUnCom");
  p.vProd = l.Moeda(tcDecimal2, "vProd");
  p.cEANTrib = l.Texto("cEANTrib");
  p.uTrib = l.Texto("uTrib");
  p.qTrib = l.Moeda(tcDecimal4, "qTrib");
  p.vUnTrib = l.Real(tcDecimal10, "vUnTrib");
  p.vFrete = l.Moeda(tcDecimal2, "vFrete");
  p.vSeg = l.Moeda(tcDecimal2, "vSeg");
  p.vDesc = l.Moeda(tcDecimal2, "vDesc");
  p.vOutro = l.Moeda(tcDecimal2, "vOutro");
  p.IndTot = l.Codigo<TvxIndicadorTotal>(tcDecimal2, "indTot");
  p.xPed = l.Texto("xPed");
  p.nItemPed = l.Texto("nItemPed");
  p.nRECOPI = l.Texto("nRECOPI");
  p.nFCI = l.Texto("nFCI");
}

// The product's sub-groups, each searched inside prod (level 2).
void LerDetalhesProd(Linhas& l, TProd& p) {
  l.Repetir(3, "NVE", p.NVE, [&](TNVECollectionItem& nve) { nve.NVE = l.Texto("NVE"); });

  l.Repetir(3, "DI", p.DI, [&](TDICollectionItem& di) {
    di.nDi = l.Texto("nDI");
    di.dDi = l.Data("dDI");
    di.xLocDesemb = l.Texto("xLocDesemb");
    di.UFDesemb = l.Texto("UFDesemb");
    di.dDesemb = l.Data("dDesemb");
    di.tpViaTransp = l.Codigo<TvxTipoViaTransp>(tcInteiro, "tpViaTransp");
    di.vAFRMM = l.Moeda(tcDecimal2, "vAFRMM");
    di.tpIntermedio = l.Codigo<TvxTipoIntermedio>(tcInteiro, "tpIntermedio");
    di.CNPJ = l.Leitor().LerCNPJouCPF();
    di.UFTerceiro = l.Texto("UFTerceiro");
    di.cExportador = l.Texto("cExportador");
    l.Repetir(4, "adi", di.adi, [&](TAdiCollectionItem& adi) {
      adi.nAdicao = l.Inteiro("nAdicao");
      adi.nSeqAdi = l.Inteiro("nSeqAdic");
      adi.cFabricante = l.Texto("cFabricante");
      adi.vDescDI = l.Moeda(tcDecimal2, "vDescDI");
      adi.nDraw = l.Texto("nDraw");
    });
  });

  l.Repetir(3, "detExport", p.detExport, [&](TdetExportCollectionItem& exp) {
    exp.nDraw = l.Texto("nDraw");
    l.Achar(4, "exportInd");  // when absent the rows below read as absent
    exp.nRE = l.Texto("nRE");
    exp.chNFe = l.Texto("chNFe");
    exp.qExport = l.Moeda(tcDecimal4, "qExport");
  });

  l.Repetir(3, "rastro", p.rastro, [&](TrastroCollectionItem& r) {
    r.nLote = l.Texto("nLote");
    r.qLote = l.Moeda(tcDecimal3, "qLote");
    r.dFab = l.Data("dFab");
    r.dVal = l.Data("dVal");
    r.cAgreg = l.Texto("cAgreg");
  });

  if (l.Achar(3, "veicProd")) {
    TveicProd& v = p.veicProd;
    v.tpOP = l.Codigo<TvxTipoOperacao>(tcTexto, "tpOp");
    v.chassi = l.Texto("chassi");
    v.cCor = l.Texto("cCor");
    v.xCor = l.Texto("xCor");
    v.pot = l.Texto("pot");
    v.Cilin = l.Texto("cilin");
    v.pesoL = l.Texto("pesoL");
    v.pesoB = l.Texto("pesoB");
    v.nSerie = l.Texto("nSerie");
    v.tpComb = l.Texto("tpComb");
    v.nMotor = l.Texto("nMotor");
    v.CMT = l.Texto("CMT");
    v.dist = l.Texto("dist");
    v.anoMod = l.Inteiro("anoMod");
    v.anoFab = l.Inteiro("anoFab");
    v.tpPint = l.Texto("tpPint");
    v.tpVeic = l.Inteiro("tpVeic");
    v.espVeic = l.Inteiro("espVeic");
    v.VIN = l.Texto("VIN");
    v.condVeic = l.Codigo<TvxCondicaoVeiculo>(tcTexto, "condVeic");
    v.cMod = l.Texto("cMod");
    v.cCorDENATRAN = l.Texto("cCorDENATRAN");
    v.lota = l.Inteiro("lota");
    v.tpRest = l.Inteiro("tpRest");
  }

  l.Repetir(3, "med", p.med, [&](TmedCollectionItem& m) {
    m.cProdANVISA = l.Texto("cProdANVISA");
    m.nLote = l.Texto("nLote");
    m.qLote = l.Moeda(tcDecimal3, "qLote");
    m.dFab = l.Data("dFab");
    m.dVal = l.Data("dVal");
    m.vPMC = l.Moeda(tcDecimal2, "vPMC");
  });

  l.Repetir(3, "arma", p.arma, [&](TarmaCollectionItem& a) {
    a.tpArma = l.Codigo<TvxTipoArma>(tcTexto, "tpArma");
    a.nSerie = l.Texto("nSerie");
    a.nCano = l.Texto("nCano");
    a.descr = l.Texto("descr");
  });

  if (l.Achar(3, "comb")) {
    TComb& c = p.comb;
    c.cProdANP = l.Inteiro("cProdANP");
    c.pMixGN = l.Moeda(tcDecimal4, "qMixGN");
    c.descANP = l.Texto("descANP");
    c.pGLP = l.Moeda(tcDecimal4, "pGLP");
    c.pGNn = l.Moeda(tcDecimal4, "pGNn");
    c.pGNi = l.Moeda(tcDecimal4, "pGNi");
    c.vPart = l.Moeda(tcDecimal2, "vPart");
    c.CODIF = l.Texto("CODIF", tcTextoBruto);
    c.qTemp = l.Moeda(tcDecimal4, "qTemp");
    // Field names ignore case, so both rows get the first UFCons of comb; an ICMSCons
    // group below overwrites the second.
    c.UFcons = l.Texto("UFCons");
    c.ICMSCons.UFcons = l.Texto("UFcons");
    if (l.Achar(4, "CIDE")) {
      c.CIDE.qBCProd = l.Moeda(tcDecimal4, "qBCProd");
      c.CIDE.vAliqProd = l.Moeda(tcDecimal4, "vAliqProd");
      c.CIDE.vCIDE = l.Moeda(tcDecimal2, "vCIDE");
    }
    if (l.Achar(4, "encerrante")) {
      c.encerrante.nBico = l.Inteiro("nBico");
      c.encerrante.nBomba = l.Inteiro("nBomba");
      c.encerrante.nTanque = l.Inteiro("nTanque");
      c.encerrante.vEncIni = l.Moeda(tcDecimal3, "vEncIni");
      c.encerrante.vEncFin = l.Moeda(tcDecimal3, "vEncFin");
    }
    if (l.Achar(4, "ICMSComb")) {
      c.ICMS.vBCICMS = l.Moeda(tcDecimal2, "vBCICMS");
      c.ICMS.vICMS = l.Moeda(tcDecimal2, "vICMS");
      c.ICMS.vBCICMSST = l.Moeda(tcDecimal2, "vBCICMSST");
      c.ICMS.vICMSST = l.Moeda(tcDecimal2, "vICMSST");
    }
    if (l.Achar(4, "ICMSInter")) {
      c.ICMSInter.vBCICMSSTDest = l.Moeda(tcDecimal2, "vBCICMSSTDest");
      c.ICMSInter.vICMSSTDest = l.Moeda(tcDecimal2, "vICMSSTDest");
    }
    if (l.Achar(4, "ICMSCons")) {
      c.ICMSCons.vBCICMSSTCons = l.Moeda(tcDecimal2, "vBCICMSSTCons");
      c.ICMSCons.vICMSSTCons = l.Moeda(tcDecimal2, "vICMSSTCons");
      c.ICMSCons.UFcons = l.Texto("UFCons");
    }
  }
}

void LerICMS(Linhas& l, TICMS& icms) {
  icms.orig = l.Codigo<TvxOrigemMercadoria>(tcTexto, "orig");
  icms.CST = l.Codigo<TvxCSTIcms>(tcTexto, "CST");
  icms.CSOSN = l.Codigo<TvxCSOSNIcms>(tcInteiro, "CSOSN");
  icms.modBC = l.Codigo<TvxDeterminacaoBaseIcms>(tcTexto, "modBC");
  icms.pRedBC = l.Moeda(tcDecimal2, "pRedBC");
  icms.vBC = l.Moeda(tcDecimal2, "vBC");
  icms.pICMS = l.Moeda(tcDecimal2, "pICMS");
  icms.vICMSOp = l.Moeda(tcDecimal2, "vICMSOp");
  icms.pDif = l.Moeda(tcDecimal4, "pDif");
  icms.vICMSDif = l.Moeda(tcDecimal2, "vICMSDif");
  icms.vICMS = l.Moeda(tcDecimal2, "vICMS");
  icms.vBCFCP = l.Moeda(tcDecimal2, "vBCFCP");
  icms.pFCP = l.Moeda(tcDecimal4, "pFCP");
  icms.vFCP = l.Moeda(tcDecimal2, "vFCP");
  icms.modBCST = l.Codigo<TvxDeterminacaoBaseIcmsST>(tcTexto, "modBCST");
  icms.pMVAST = l.Moeda(tcDecimal2, "pMVAST");
  icms.pRedBCST = l.Moeda(tcDecimal2, "pRedBCST");
  icms.vBCST = l.Moeda(tcDecimal2, "vBCST");
  icms.pICMSST = l.Moeda(tcDecimal2, "pICMSST");
  icms.vICMSST = l.Moeda(tcDecimal2, "vICMSST");
  icms.vBCFCPST = l.Moeda(tcDecimal2, "vBCFCPST");
  icms.pFCPST = l.Moeda(tcDecimal4, "pFCPST");
  icms.vFCPST = l.Moeda(tcDecimal2, "vFCPST");
  icms.UFST = l.Texto("UFST");
  icms.pBCOp = l.Moeda(tcDecimal2, "pBCOp");
  icms.vBCSTRet = l.Moeda(tcDecimal2, "vBCSTRet");
  icms.vICMSSTRet = l.Moeda(tcDecimal2, "vICMSSTRet");
  icms.vICMSDeson = l.Moeda(tcDecimal2, "vICMSDeson");
  icms.vBCFCPSTRet = l.Moeda(tcDecimal2, "vBCFCPSTRet");
  icms.pFCPSTRet = l.Moeda(tcDecimal4, "pFCPSTRet");
  icms.vFCPSTRet = l.Moeda(tcDecimal2, "vFCPSTRet");
  icms.pST = l.Moeda(tcDecimal4, "pST");
  icms.motDesICMS = l.Codigo<TvxMotivoDesoneracaoICMS>(tcTexto, "motDesICMS");
  icms.pCredSN = l.Moeda(tcDecimal2, "pCredSN");
  icms.vCredICMSSN = l.Moeda(tcDecimal2, "vCredICMSSN");
  icms.vBCSTDest = l.Moeda(tcDecimal2, "vBCSTDest");
  icms.vICMSSTDest = l.Moeda(tcDecimal2, "vICMSSTDest");
}

// The taxes, each group searched inside imposto (level 2).
void LerImpostos(Linhas& l, TImposto& imp, const TNFe& nfe) {
  imp.vTotTrib = l.Moeda(tcDecimal2, "vTotTrib");

  if (l.Achar(3, "ICMS")) {
    LerICMS(l, imp.ICMS);
    AjustarCSTIcms(imp.ICMS, nfe.infNFe.Versao());
  }

  if (l.Achar(3, "ICMSUFDest")) {
    TICMSUFDest& u = imp.ICMSUFDest;
    u.vBCUFDest = l.Moeda(tcDecimal2, "vBCUFDest");
    u.vBCFCPUFDest = l.Moeda(tcDecimal2, "vBCFCPUFDest");
    u.pFCPUFDest = l.Moeda(tcDecimal2, "pFCPUFDest");
    u.pICMSUFDest = l.Moeda(tcDecimal2, "pICMSUFDest");
    u.pICMSInter = l.Moeda(tcDecimal2, "pICMSInter");
    u.pICMSInterPart = l.Moeda(tcDecimal2, "pICMSInterPart");
    u.vFCPUFDest = l.Moeda(tcDecimal2, "vFCPUFDest");
    u.vICMSUFDest = l.Moeda(tcDecimal2, "vICMSUFDest");
    u.vICMSUFRemet = l.Moeda(tcDecimal2, "vICMSUFRemet");
  }

  if (l.Achar(3, "IPI")) {
    TIPI& ipi = imp.IPI;
    ipi.clEnq = l.Texto("clEnq");
    ipi.CNPJProd = l.Texto("CNPJProd");
    ipi.cSelo = l.Texto("cSelo");
    ipi.qSelo = l.Inteiro("qSelo");
    ipi.cEnq = l.Texto("cEnq");
    // Without IPITrib or IPINT the CST is the opposite direction's "outras" code: 53
    // (exit) on an entry invoice, 03 (entry) on an exit invoice.
    if (nfe.Ide.tpNF == TvxTipoNFe::tnEntrada) {
      ipi.CST = TvxCstIpi::ipi53;
    } else if (nfe.Ide.tpNF == TvxTipoNFe::tnSaida) {
      ipi.CST = TvxCstIpi::ipi03;
    }
    if (l.Achar(3, "IPITrib")) {
      ipi.CST = l.Codigo<TvxCstIpi>(tcTexto, "CST");
      ipi.vBC = l.Moeda(tcDecimal2, "vBC");
      ipi.qUnid = l.Moeda(tcDecimal4, "qUnid");
      ipi.vUnid = l.Moeda(tcDecimal4, "vUnid");
      ipi.pIPI = l.Moeda(tcDecimal2, "pIPI");
      ipi.vIPI = l.Moeda(tcDecimal2, "vIPI");
    }
    if (l.Achar(3, "IPINT")) ipi.CST = l.Codigo<TvxCstIpi>(tcTexto, "CST");
  }

  if (l.Achar(3, "II")) {
    imp.II.vBc = l.Moeda(tcDecimal2, "vBC");
    imp.II.vDespAdu = l.Moeda(tcDecimal2, "vDespAdu");
    imp.II.vII = l.Moeda(tcDecimal2, "vII");
    imp.II.vIOF = l.Moeda(tcDecimal2, "vIOF");
  }

  if (l.Achar(3, "PIS")) {
    imp.PIS.CST = l.Codigo<TvxCstPis>(tcTexto, "CST");
    imp.PIS.vBC = l.Moeda(tcDecimal2, "vBC");
    imp.PIS.pPIS = l.Moeda(tcDecimal2, "pPIS");
    imp.PIS.vPIS = l.Moeda(tcDecimal2, "vPIS");
    imp.PIS.qBCProd = l.Moeda(tcDecimal4, "qBCProd");
    imp.PIS.vAliqProd = l.Moeda(tcDecimal4, "vAliqProd");
  }

  if (l.Achar(3, "PISST")) {
    imp.PISST.vBc = l.Moeda(tcDecimal2, "vBC");
    imp.PISST.pPis = l.Moeda(tcDecimal2, "pPIS");
    imp.PISST.qBCProd = l.Moeda(tcDecimal4, "qBCProd");
    imp.PISST.vAliqProd = l.Moeda(tcDecimal4, "vAliqProd");
    imp.PISST.vPIS = l.Moeda(tcDecimal2, "vPIS");
  }

  if (l.Achar(3, "COFINS")) {
    imp.COFINS.CST = l.Codigo<TvxCstCofins>(tcTexto, "CST");
    imp.COFINS.vBC = l.Moeda(tcDecimal2, "vBC");
    imp.COFINS.pCOFINS = l.Moeda(tcDecimal2, "pCOFINS");
    imp.COFINS.qBCProd = l.Moeda(tcDecimal4, "qBCProd");
    imp.COFINS.vAliqProd = l.Moeda(tcDecimal4, "vAliqProd");
    imp.COFINS.vCOFINS = l.Moeda(tcDecimal2, "vCOFINS");
  }

  if (l.Achar(3, "COFINSST")) {
    imp.COFINSST.vBC = l.Moeda(tcDecimal2, "vBC");
    imp.COFINSST.pCOFINS = l.Moeda(tcDecimal2, "pCOFINS");
    imp.COFINSST.qBCProd = l.Moeda(tcDecimal4, "qBCProd");
    imp.COFINSST.vAliqProd = l.Moeda(tcDecimal4, "vAliqProd");
    imp.COFINSST.vCOFINS = l.Moeda(tcDecimal2, "vCOFINS");
  }

  if (l.Achar(3, "ISSQN")) {
    TISSQN& iss = imp.ISSQN;
    iss.vBC = l.Moeda(tcDecimal2, "vBC");
    iss.vAliq = l.Moeda(tcDecimal2, "vAliq");
    iss.vISSQN = l.Moeda(tcDecimal2, "vISSQN");
    iss.cMunFG = l.Inteiro("cMunFG");
    iss.cListServ = l.Texto("cListServ");
    iss.cSitTrib = l.Codigo<TvxISSQNcSitTrib>(tcTexto, "cSitTrib");
    iss.vDeducao = l.Moeda(tcDecimal2, "vDeducao");
    iss.vOutro = l.Moeda(tcDecimal2, "vOutro");
    iss.vDescIncond = l.Moeda(tcDecimal2, "vDescIncond");
    iss.vDescCond = l.Moeda(tcDecimal2, "vDescCond");
    iss.vISSRet = l.Moeda(tcDecimal2, "vISSRet");
    iss.indISS = l.Codigo<TvxindISS>(tcTexto, "indISS");
    iss.cServico = l.Texto("cServico");
    iss.cMun = l.Inteiro("cMun");
    iss.cPais = l.Inteiro("cPais");
    iss.nProcesso = l.Texto("nProcesso");
    iss.indIncentivo = l.Codigo<TvxindIncentivo>(tcTexto, "indIncentivo");
  }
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

  TDetCollectionItem& d = nfe.Det.Add();
  d.Prod.nItem = nfe.Det.Count();
  d.infAdProd = l.Texto("infAdProd");

  l.Achar(2, "prod");
  LerProd(l, d.Prod, v4);
  LerDetalhesProd(l, d.Prod);

  l.Achar(2, "imposto");
  LerImpostos(l, d.Imposto, nfe);

  if (l.Achar(2, "impostoDevol")) {
    d.pDevol = l.Moeda(tcDecimal2, "pDevol");
    if (l.Achar(3, "IPI")) d.vIPIDevol = l.Moeda(tcDecimal2, "vIPIDevol");
  }
}

}  // namespace

void LerItens(TLeitor& leitor, TNFe& nfe, char aspas) {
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

  nfe.Det.Clear();
  const bool v4 = nfe.infNFe.Versao() >= 4.0;
  Linhas l(leitor);
  CortadorItens cortador(itens);
  bool documentoAtual = true;  // whether leitor holds the whole document
  for (std::string_view item = cortador.Proximo(); !item.empty(); item = cortador.Proximo()) {
    // Text left between items can make the cutter join an item of its own.
    const std::less<const char*> antes;
    const bool emLugar = noDocumento && !antes(item.data(), itens.data()) &&
                         !antes(itens.data() + itens.size(), item.data() + item.size());
    if (emLugar) {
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
      if (emLugar) leitor.DefinirArquivo("Item " + std::string(item));
      throw;
    }
  }

  leitor.RestaurarArquivo(guardado);
}

}  // namespace nfe
