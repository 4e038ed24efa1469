#include "nfe/leitor_itens.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "nfe/arvore_item.h"
#include "nfe/busca_texto.h"
#include "nfe/conversao.h"
#include "nfe/leitor.h"
#include "nfe/modelo.h"
#include "nfe/tabelas_codigo.h"
#include "nfe/texto.h"
#include "nfe/valor_campo.h"
#include "nfe/xml_texto.h"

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

  void Texto(std::string& destino, const NomeTag& tag, TTipoCampo tipo = TTipoCampo::tcTexto) {
    destino = Texto(tag, tipo);
  }
  // A field another row may have filled already: written whatever it reads.
  void SobrescreverTexto(std::string& destino, const NomeTag& tag) { Texto(destino, tag); }
  void Inteiro(std::int32_t& destino, const NomeTag& tag) { destino = leitor_.LerInteiro(tag); }
  void Moeda(cur& destino, TTipoCampo tipo, const NomeTag& tag) {
    destino = leitor_.LerMoeda(tipo, tag);
  }
  void Real(double& destino, TTipoCampo tipo, const NomeTag& tag) {
    destino = leitor_.LerReal(tipo, tag);
  }
  void Data(dt& destino, const NomeTag& tag) {
    destino = leitor_.LerCampo(TTipoCampo::tcData, tag).ComoDataHora();
  }
  // An absent or unknown code gives the table's first entry; the flag is not wanted.
  template <typename E>
  void Codigo(E& destino, TTipoCampo tipo, const NomeTag& tag) {
    bool ok = false;
    destino = tipo == TTipoCampo::tcTexto
                  ? CodigoParaEnumerado<E>(leitor_.LerTextoVista(tag, apoio_), ok)
                  : CodigoParaEnumerado<E>(Texto(tag, tipo), ok);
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

  void CNPJouCPF(std::string& destino) { destino = leitor_.LerCNPJouCPF(); }

 private:
  std::string Texto(const NomeTag& tag, TTipoCampo tipo) {
    if (tipo == TTipoCampo::tcTexto) return leitor_.LerTexto(tag);
    if (tipo == TTipoCampo::tcTextoBruto) return leitor_.LerTextoBruto(tag);
    return leitor_.LerCampo(tipo, tag).ComoTexto();
  }

  TLeitor& leitor_;
  std::string apoio_;  // a decoded code, while it is looked up
};

// The same rows read from an item's tree (ArvoreItem), with the same conversions the
// tag reader applies to the same texts. Levels and the current group behave as the
// tag reader's: a group not found leaves its level as it was and no current group.
class LinhasArvore {
 public:
  explicit LinhasArvore(ArvoreItem& arvore) : arvore_(arvore) {}

  // Level 1 is the item, as the tag reader's cut of the det group gives it.
  void ComecarItem(std::string_view item) {
    niveis_.fill(ArvoreItem::Raiz());
    atual_ = ArvoreItem::Raiz();
    item_ = item;
    textos_[1] = item;
    grupo_ = item;
  }

  // Leaves the tag reader's levels as reading the items so far by its searches would.
  void DeixarNoLeitor(TLeitor& leitor) const {
    if (!item_.empty()) leitor.DeixarNiveis(item_, textos_, grupo_);
  }

  // The rows fill groups of a new item, whose fields already hold what an absent or
  // empty field reads as; those are not written again.
  void Texto(std::string& destino, const NomeTag& tag, TTipoCampo tipo = TTipoCampo::tcTexto) {
    if (const std::string_view c = Conteudo(tag); !c.empty()) destino = Texto(c, tag, tipo);
  }
  // A field another row may have filled already: written whatever it reads.
  void SobrescreverTexto(std::string& destino, const NomeTag& tag) {
    destino = Texto(Conteudo(tag), tag, TTipoCampo::tcTexto);
  }
  void Inteiro(std::int32_t& destino, const NomeTag& tag) {
    if (const std::string_view c = Conteudo(tag); !c.empty()) destino = InteiroDosDigitos(c);
  }
  void Moeda(cur& destino, TTipoCampo tipo, const NomeTag& tag) {
    const std::string_view c = Conteudo(tag);
    if (c.empty()) return;
    destino = Decimal(tipo) ? TextoParaMoeda(c) : ConverterCampo(tipo, tag.Nome(), c).ComoCur();
  }
  void Real(double& destino, TTipoCampo tipo, const NomeTag& tag) {
    const std::string_view c = Conteudo(tag);
    if (c.empty()) return;
    destino = Decimal(tipo) ? TextoParaDecimalPadrao(c, 0)
                            : ConverterCampo(tipo, tag.Nome(), c).ComoDouble();
  }
  void Data(dt& destino, const NomeTag& tag) {
    const std::string_view c = Conteudo(tag);
    if (!c.empty()) destino = ConverterCampo(TTipoCampo::tcData, tag.Nome(), c).ComoDataHora();
  }
  // A code is always written: an absent one reads as its table's first entry.
  template <typename E>
  void Codigo(E& destino, TTipoCampo tipo, const NomeTag& tag) {
    bool ok = false;
    const std::string_view c = Conteudo(tag);
    if (tipo != TTipoCampo::tcTexto) {
      destino = CodigoParaEnumerado<E>(Texto(c, tag, tipo), ok);
    } else if (c.find('&') == std::string_view::npos) {
      destino = CodigoParaEnumerado<E>(c, ok);
    } else {
      destino = CodigoParaEnumerado<E>(DecodificarTextoCampo(c), ok);
    }
  }
  void CNPJouCPF(std::string& destino) {
    std::string documento = Texto(Conteudo("CNPJ"), "CNPJ", TTipoCampo::tcTexto);
    if (Aparar(documento).empty()) documento = Texto(Conteudo("CPF"), "CPF", TTipoCampo::tcTexto);
    if (!documento.empty()) destino = std::move(documento);
  }

  bool Achar(int nivel, const NomeTag& grupo) { return Extrair(nivel, grupo, 1); }
  template <typename Colecao, typename Ler>
  void Repetir(int nivel, const NomeTag& grupo, Colecao& colecao, Ler ler) {
    colecao.Clear();
    for (int i = 0; Extrair(nivel, grupo, i + 1); ++i) ler(colecao.Add());
  }

 private:
  std::string_view Conteudo(const NomeTag& tag) { return arvore_.Conteudo(atual_, tag); }
  static std::string Texto(std::string_view c, const NomeTag& tag, TTipoCampo tipo) {
    if (tipo == TTipoCampo::tcTexto) return DecodificarTextoCampo(c);
    if (tipo == TTipoCampo::tcTextoBruto) return std::string(c);
    return ConverterCampo(tipo, tag.Nome(), c).ComoTexto();
  }
  bool Extrair(int nivel, const NomeTag& grupo, int ocorrencia) {
    const auto n = static_cast<std::size_t>(nivel);
    atual_ = arvore_.Grupo(niveis_[n - 1], grupo, ocorrencia);
    if (atual_ == ArvoreItem::kNenhum) {
      grupo_ = {};
      return false;
    }
    niveis_[n] = atual_;
    textos_[n] = grupo_ = arvore_.Texto(atual_);
    return true;
  }

  ArvoreItem& arvore_;
  std::array<int, TLeitor::kNiveis + 1> niveis_{};
  int atual_ = ArvoreItem::Raiz();
  // What the tag reader would hold: the last item, each level's last group (kept from
  // item to item) and the current group.
  std::string_view item_;
  std::array<std::string_view, TLeitor::kNiveis + 1> textos_{};
  std::string_view grupo_;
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

template <typename L>
void LerProd(L& l, TProd& p, bool v4) {
  l.Texto(p.cProd, "cProd");
  l.Texto(p.cEAN, "cEAN");
  l.Texto(p.xProd, "xProd");
  l.Texto(p.NCM, "NCM");
  l.Texto(p.CEST, "CEST");
  if (v4) {
    l.Codigo(p.indEscala, tcTexto, "indEscala");
    l.Texto(p.CNPJFab, "CNPJFab");
    l.Texto(p.cBenef, "cBenef");
  }
  l.Texto(p.EXTIPI, "EXTIPI");
  l.Texto(p.CFOP, "CFOP", tcTextoBruto);
  l.Texto(p.uCom, "uCom");
  l.Moeda(p.qCom, tcDecimal4, "qCom");
  l.Real(p.vUnCom, tcDecimal10, "vUnCom");
  l.Moeda(p.vProd, tcDecimal2, "vProd");
  l.Texto(p.cEANTrib, "cEANTrib");
  l.Texto(p.uTrib, "uTrib");
  l.Moeda(p.qTrib, tcDecimal4, "qTrib");
  l.Real(p.vUnTrib, tcDecimal10, "vUnTrib");
  l.Moeda(p.vFrete, tcDecimal2, "vFrete");
  l.Moeda(p.vSeg, tcDecimal2, "vSeg");
  l.Moeda(p.vDesc, tcDecimal2, "vDesc");
  l.Moeda(p.vOutro, tcDecimal2, "vOutro");
  l.Codigo(p.IndTot, tcDecimal2, "indTot");
  l.Texto(p.xPed, "xPed");
  l.Texto(p.nItemPed, "nItemPed");
  l.Texto(p.nRECOPI, "nRECOPI");
  l.Texto(p.nFCI, "nFCI");
}

// The product's sub-groups, each searched inside prod (level 2).
template <typename L>
void LerDetalhesProd(L& l, TProd& p) {
  l.Repetir(3, "NVE", p.NVE, [&](TNVECollectionItem& nve) { l.Texto(nve.NVE, "NVE"); });

  l.Repetir(3, "DI", p.DI, [&](TDICollectionItem& di) {
    l.Texto(di.nDi, "nDI");
    l.Data(di.dDi, "dDI");
    l.Texto(di.xLocDesemb, "xLocDesemb");
    l.Texto(di.UFDesemb, "UFDesemb");
    l.Data(di.dDesemb, "dDesemb");
    l.Codigo(di.tpViaTransp, tcInteiro, "tpViaTransp");
    l.Moeda(di.vAFRMM, tcDecimal2, "vAFRMM");
    l.Codigo(di.tpIntermedio, tcInteiro, "tpIntermedio");
    l.CNPJouCPF(di.CNPJ);
    l.Texto(di.UFTerceiro, "UFTerceiro");
    l.Texto(di.cExportador, "cExportador");
    l.Repetir(4, "adi", di.adi, [&](TAdiCollectionItem& adi) {
      l.Inteiro(adi.nAdicao, "nAdicao");
      l.Inteiro(adi.nSeqAdi, "nSeqAdic");
      l.Texto(adi.cFabricante, "cFabricante");
      l.Moeda(adi.vDescDI, tcDecimal2, "vDescDI");
      l.Texto(adi.nDraw, "nDraw");
    });
  });

  l.Repetir(3, "detExport", p.detExport, [&](TdetExportCollectionItem& exp) {
    l.Texto(exp.nDraw, "nDraw");
    l.Achar(4, "exportInd");  // when absent the rows below read as absent
    l.Texto(exp.nRE, "nRE");
    l.Texto(exp.chNFe, "chNFe");
    l.Moeda(exp.qExport, tcDecimal4, "qExport");
  });

  l.Repetir(3, "rastro", p.rastro, [&](TrastroCollectionItem& r) {
    l.Texto(r.nLote, "nLote");
    l.Moeda(r.qLote, tcDecimal3, "qLote");
    l.Data(r.dFab, "dFab");
    l.Data(r.dVal, "dVal");
    l.Texto(r.cAgreg, "cAgreg");
  });

  if (l.Achar(3, "veicProd")) {
    TveicProd& v = p.veicProd;
    l.Codigo(v.tpOP, tcTexto, "tpOp");
    l.Texto(v.chassi, "chassi");
    l.Texto(v.cCor, "cCor");
    l.Texto(v.xCor, "xCor");
    l.Texto(v.pot, "pot");
    l.Texto(v.Cilin, "cilin");
    l.Texto(v.pesoL, "pesoL");
    l.Texto(v.pesoB, "pesoB");
    l.Texto(v.nSerie, "nSerie");
    l.Texto(v.tpComb, "tpComb");
    l.Texto(v.nMotor, "nMotor");
    l.Texto(v.CMT, "CMT");
    l.Texto(v.dist, "dist");
    l.Inteiro(v.anoMod, "anoMod");
    l.Inteiro(v.anoFab, "anoFab");
    l.Texto(v.tpPint, "tpPint");
    l.Inteiro(v.tpVeic, "tpVeic");
    l.Inteiro(v.espVeic, "espVeic");
    l.Texto(v.VIN, "VIN");
    l.Codigo(v.condVeic, tcTexto, "condVeic");
    l.Texto(v.cMod, "cMod");
    l.Texto(v.cCorDENATRAN, "cCorDENATRAN");
    l.Inteiro(v.lota, "lota");
    l.Inteiro(v.tpRest, "tpRest");
  }

  l.Repetir(3, "med", p.med, [&](TmedCollectionItem& m) {
    l.Texto(m.cProdANVISA, "cProdANVISA");
    l.Texto(m.nLote, "nLote");
    l.Moeda(m.qLote, tcDecimal3, "qLote");
    l.Data(m.dFab, "dFab");
    l.Data(m.dVal, "dVal");
    l.Moeda(m.vPMC, tcDecimal2, "vPMC");
  });

  l.Repetir(3, "arma", p.arma, [&](TarmaCollectionItem& a) {
    l.Codigo(a.tpArma, tcTexto, "tpArma");
    l.Texto(a.nSerie, "nSerie");
    l.Texto(a.nCano, "nCano");
    l.Texto(a.descr, "descr");
  });

  if (l.Achar(3, "comb")) {
    TComb& c = p.comb;
    l.Inteiro(c.cProdANP, "cProdANP");
    l.Moeda(c.pMixGN, tcDecimal4, "qMixGN");
    l.Texto(c.descANP, "descANP");
    l.Moeda(c.pGLP, tcDecimal4, "pGLP");
    l.Moeda(c.pGNn, tcDecimal4, "pGNn");
    l.Moeda(c.pGNi, tcDecimal4, "pGNi");
    l.Moeda(c.vPart, tcDecimal2, "vPart");
    l.Texto(c.CODIF, "CODIF", tcTextoBruto);
    l.Moeda(c.qTemp, tcDecimal4, "qTemp");
    // Field names ignore case, so both rows get the first UFCons of comb; an ICMSCons
    // group below overwrites the second.
    l.Texto(c.UFcons, "UFCons");
    l.Texto(c.ICMSCons.UFcons, "UFcons");
    if (l.Achar(4, "CIDE")) {
      l.Moeda(c.CIDE.qBCProd, tcDecimal4, "qBCProd");
      l.Moeda(c.CIDE.vAliqProd, tcDecimal4, "vAliqProd");
      l.Moeda(c.CIDE.vCIDE, tcDecimal2, "vCIDE");
    }
    if (l.Achar(4, "encerrante")) {
      l.Inteiro(c.encerrante.nBico, "nBico");
      l.Inteiro(c.encerrante.nBomba, "nBomba");
      l.Inteiro(c.encerrante.nTanque, "nTanque");
      l.Moeda(c.encerrante.vEncIni, tcDecimal3, "vEncIni");
      l.Moeda(c.encerrante.vEncFin, tcDecimal3, "vEncFin");
    }
    if (l.Achar(4, "ICMSComb")) {
      l.Moeda(c.ICMS.vBCICMS, tcDecimal2, "vBCICMS");
      l.Moeda(c.ICMS.vICMS, tcDecimal2, "vICMS");
      l.Moeda(c.ICMS.vBCICMSST, tcDecimal2, "vBCICMSST");
      l.Moeda(c.ICMS.vICMSST, tcDecimal2, "vICMSST");
    }
    if (l.Achar(4, "ICMSInter")) {
      l.Moeda(c.ICMSInter.vBCICMSSTDest, tcDecimal2, "vBCICMSSTDest");
      l.Moeda(c.ICMSInter.vICMSSTDest, tcDecimal2, "vICMSSTDest");
    }
    if (l.Achar(4, "ICMSCons")) {
      l.Moeda(c.ICMSCons.vBCICMSSTCons, tcDecimal2, "vBCICMSSTCons");
      l.Moeda(c.ICMSCons.vICMSSTCons, tcDecimal2, "vICMSSTCons");
      l.SobrescreverTexto(c.ICMSCons.UFcons, "UFCons");
    }
  }
}

template <typename L>
void LerICMS(L& l, TICMS& icms) {
  l.Codigo(icms.orig, tcTexto, "orig");
  l.Codigo(icms.CST, tcTexto, "CST");
  l.Codigo(icms.CSOSN, tcInteiro, "CSOSN");
  l.Codigo(icms.modBC, tcTexto, "modBC");
  l.Moeda(icms.pRedBC, tcDecimal2, "pRedBC");
  l.Moeda(icms.vBC, tcDecimal2, "vBC");
  l.Moeda(icms.pICMS, tcDecimal2, "pICMS");
  l.Moeda(icms.vICMSOp, tcDecimal2, "vICMSOp");
  l.Moeda(icms.pDif, tcDecimal4, "pDif");
  l.Moeda(icms.vICMSDif, tcDecimal2, "vICMSDif");
  l.Moeda(icms.vICMS, tcDecimal2, "vICMS");
  l.Moeda(icms.vBCFCP, tcDecimal2, "vBCFCP");
  l.Moeda(icms.pFCP, tcDecimal4, "pFCP");
  l.Moeda(icms.vFCP, tcDecimal2, "vFCP");
  l.Codigo(icms.modBCST, tcTexto, "modBCST");
  l.Moeda(icms.pMVAST, tcDecimal2, "pMVAST");
  l.Moeda(icms.pRedBCST, tcDecimal2, "pRedBCST");
  l.Moeda(icms.vBCST, tcDecimal2, "vBCST");
  l.Moeda(icms.pICMSST, tcDecimal2, "pICMSST");
  l.Moeda(icms.vICMSST, tcDecimal2, "vICMSST");
  l.Moeda(icms.vBCFCPST, tcDecimal2, "vBCFCPST");
  l.Moeda(icms.pFCPST, tcDecimal4, "pFCPST");
  l.Moeda(icms.vFCPST, tcDecimal2, "vFCPST");
  l.Texto(icms.UFST, "UFST");
  l.Moeda(icms.pBCOp, tcDecimal2, "pBCOp");
  l.Moeda(icms.vBCSTRet, tcDecimal2, "vBCSTRet");
  l.Moeda(icms.vICMSSTRet, tcDecimal2, "vICMSSTRet");
  l.Moeda(icms.vICMSDeson, tcDecimal2, "vICMSDeson");
  l.Moeda(icms.vBCFCPSTRet, tcDecimal2, "vBCFCPSTRet");
  l.Moeda(icms.pFCPSTRet, tcDecimal4, "pFCPSTRet");
  l.Moeda(icms.vFCPSTRet, tcDecimal2, "vFCPSTRet");
  l.Moeda(icms.pST, tcDecimal4, "pST");
  l.Codigo(icms.motDesICMS, tcTexto, "motDesICMS");
  l.Moeda(icms.pCredSN, tcDecimal2, "pCredSN");
  l.Moeda(icms.vCredICMSSN, tcDecimal2, "vCredICMSSN");
  l.Moeda(icms.vBCSTDest, tcDecimal2, "vBCSTDest");
  l.Moeda(icms.vICMSSTDest, tcDecimal2, "vICMSSTDest");
}

// The taxes, each group searched inside imposto (level 2).
template <typename L>
void LerImpostos(L& l, TImposto& imp, const TNFe& nfe) {
  l.Moeda(imp.vTotTrib, tcDecimal2, "vTotTrib");

  if (l.Achar(3, "ICMS")) {
    LerICMS(l, imp.ICMS);
    AjustarCSTIcms(imp.ICMS, nfe.infNFe.Versao());
  }

  if (l.Achar(3, "ICMSUFDest")) {
    TICMSUFDest& u = imp.ICMSUFDest;
    l.Moeda(u.vBCUFDest, tcDecimal2, "vBCUFDest");
    l.Moeda(u.vBCFCPUFDest, tcDecimal2, "vBCFCPUFDest");
    l.Moeda(u.pFCPUFDest, tcDecimal2, "pFCPUFDest");
    l.Moeda(u.pICMSUFDest, tcDecimal2, "pICMSUFDest");
    l.Moeda(u.pICMSInter, tcDecimal2, "pICMSInter");
    l.Moeda(u.pICMSInterPart, tcDecimal2, "pICMSInterPart");
    l.Moeda(u.vFCPUFDest, tcDecimal2, "vFCPUFDest");
    l.Moeda(u.vICMSUFDest, tcDecimal2, "vICMSUFDest");
    l.Moeda(u.vICMSUFRemet, tcDecimal2, "vICMSUFRemet");
  }

  if (l.Achar(3, "IPI")) {
    TIPI& ipi = imp.IPI;
    l.Texto(ipi.clEnq, "clEnq");
    l.Texto(ipi.CNPJProd, "CNPJProd");
    l.Texto(ipi.cSelo, "cSelo");
    l.Inteiro(ipi.qSelo, "qSelo");
    l.Texto(ipi.cEnq, "cEnq");
    // Without IPITrib or IPINT the CST is the opposite direction's "outras" code: 53
    // (exit) on an entry invoice, 03 (entry) on an exit invoice.
    if (nfe.Ide.tpNF == TvxTipoNFe::tnEntrada) {
      ipi.CST = TvxCstIpi::ipi53;
    } else if (nfe.Ide.tpNF == TvxTipoNFe::tnSaida) {
      ipi.CST = TvxCstIpi::ipi03;
    }
    if (l.Achar(3, "IPITrib")) {
      l.Codigo(ipi.CST, tcTexto, "CST");
      l.Moeda(ipi.vBC, tcDecimal2, "vBC");
      l.Moeda(ipi.qUnid, tcDecimal4, "qUnid");
      l.Moeda(ipi.vUnid, tcDecimal4, "vUnid");
      l.Moeda(ipi.pIPI, tcDecimal2, "pIPI");
      l.Moeda(ipi.vIPI, tcDecimal2, "vIPI");
    }
    if (l.Achar(3, "IPINT")) l.Codigo(ipi.CST, tcTexto, "CST");
  }

  if (l.Achar(3, "II")) {
    l.Moeda(imp.II.vBc, tcDecimal2, "vBC");
    l.Moeda(imp.II.vDespAdu, tcDecimal2, "vDespAdu");
    l.Moeda(imp.II.vII, tcDecimal2, "vII");
    l.Moeda(imp.II.vIOF, tcDecimal2, "vIOF");
  }

  if (l.Achar(3, "PIS")) {
    l.Codigo(imp.PIS.CST, tcTexto, "CST");
    l.Moeda(imp.PIS.vBC, tcDecimal2, "vBC");
    l.Moeda(imp.PIS.pPIS, tcDecimal2, "pPIS");
    l.Moeda(imp.PIS.vPIS, tcDecimal2, "vPIS");
    l.Moeda(imp.PIS.qBCProd, tcDecimal4, "qBCProd");
    l.Moeda(imp.PIS.vAliqProd, tcDecimal4, "vAliqProd");
  }

  if (l.Achar(3, "PISST")) {
    l.Moeda(imp.PISST.vBc, tcDecimal2, "vBC");
    l.Moeda(imp.PISST.pPis, tcDecimal2, "pPIS");
    l.Moeda(imp.PISST.qBCProd, tcDecimal4, "qBCProd");
    l.Moeda(imp.PISST.vAliqProd, tcDecimal4, "vAliqProd");
    l.Moeda(imp.PISST.vPIS, tcDecimal2, "vPIS");
  }

  if (l.Achar(3, "COFINS")) {
    l.Codigo(imp.COFINS.CST, tcTexto, "CST");
    l.Moeda(imp.COFINS.vBC, tcDecimal2, "vBC");
    l.Moeda(imp.COFINS.pCOFINS, tcDecimal2, "pCOFINS");
    l.Moeda(imp.COFINS.qBCProd, tcDecimal4, "qBCProd");
    l.Moeda(imp.COFINS.vAliqProd, tcDecimal4, "vAliqProd");
    l.Moeda(imp.COFINS.vCOFINS, tcDecimal2, "vCOFINS");
  }

  if (l.Achar(3, "COFINSST")) {
    l.Moeda(imp.COFINSST.vBC, tcDecimal2, "vBC");
    l.Moeda(imp.COFINSST.pCOFINS, tcDecimal2, "pCOFINS");
    l.Moeda(imp.COFINSST.qBCProd, tcDecimal4, "qBCProd");
    l.Moeda(imp.COFINSST.vAliqProd, tcDecimal4, "vAliqProd");
    l.Moeda(imp.COFINSST.vCOFINS, tcDecimal2, "vCOFINS");
  }

  if (l.Achar(3, "ISSQN")) {
    TISSQN& iss = imp.ISSQN;
    l.Moeda(iss.vBC, tcDecimal2, "vBC");
    l.Moeda(iss.vAliq, tcDecimal2, "vAliq");
    l.Moeda(iss.vISSQN, tcDecimal2, "vISSQN");
    l.Inteiro(iss.cMunFG, "cMunFG");
    l.Texto(iss.cListServ, "cListServ");
    l.Codigo(iss.cSitTrib, tcTexto, "cSitTrib");
    l.Moeda(iss.vDeducao, tcDecimal2, "vDeducao");
    l.Moeda(iss.vOutro, tcDecimal2, "vOutro");
    l.Moeda(iss.vDescIncond, tcDecimal2, "vDescIncond");
    l.Moeda(iss.vDescCond, tcDecimal2, "vDescCond");
    l.Moeda(iss.vISSRet, tcDecimal2, "vISSRet");
    l.Codigo(iss.indISS, tcTexto, "indISS");
    l.Texto(iss.cServico, "cServico");
    l.Inteiro(iss.cMun, "cMun");
    l.Inteiro(iss.cPais, "cPais");
    l.Texto(iss.nProcesso, "nProcesso");
    l.Codigo(iss.indIncentivo, tcTexto, "indIncentivo");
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

// The item's own rows, from its infAdProd on; level 1 holds the item.
template <typename L>
void LerCorpoItem(L& l, TNFe& nfe, bool v4) {
  TDetCollectionItem& d = nfe.Det.Add();
  d.Prod.nItem = nfe.Det.Count();
  l.Texto(d.infAdProd, "infAdProd");

  l.Achar(2, "prod");
  LerProd(l, d.Prod, v4);
  LerDetalhesProd(l, d.Prod);

  l.Achar(2, "imposto");
  LerImpostos(l, d.Imposto, nfe);

  if (l.Achar(2, "impostoDevol")) {
    l.Moeda(d.pDevol, tcDecimal2, "pDevol");
    if (l.Achar(3, "IPI")) l.Moeda(d.vIPIDevol, tcDecimal2, "vIPIDevol");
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
  LerCorpoItem(l, nfe, v4);
}

// Reads the items of completo[inicio, total) from their trees when every one can be;
// returns false when one cannot, leaving the tag reader untouched. An exception
// leaves the failing item's text as the document, as the searches would.
bool LerItensPelasArvores(TLeitor& leitor, const IndiceTagsDocumento& indice, TNFe& nfe,
                          std::string_view completo, std::size_t inicio, std::size_t total,
                          char aspas, bool v4) {
  ArvoreItem arvore;
  // An item, where it ends and where the next tag starts.
  struct Proximo {
    std::size_t ate, proxima;
  };
  const auto montar = [&](std::size_t de, Proximo& p) {
    return arvore.Montar(indice, completo, de, total, p.ate, p.proxima) &&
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
