// The rows of an item's tax-reform groups (IS and IBSCBS inside imposto, the item's
// own vItem and DFeReferenciado) and the order they are read in. Each group is found
// once and its rows read from it, on either road (leitores_linha_item.h); an item
// without these groups pays one look per group, answered by the document's index.
#pragma once

#include "nfe/leitura/leitores_linha_item.h"
#include "nfe/leitura/tabelas_campos_item.h"
#include "nfe/modelo/modelo.h"

namespace nfe::itens::reforma {

using enum TTipoCampo;

// Values have two decimals and rates up to four (the layout's 13v2 and 3v2-4); both
// are read alike and kept with four.
constexpr auto kIS = Campos({
    Texto<&TIS::CSTIS>("CSTIS"),
    Texto<&TIS::cClassTribIS>("cClassTribIS"),
    Moeda<&TIS::vBCIS>(tcDecimal2, "vBCIS"),
    Moeda<&TIS::pIS>(tcDecimal4, "pIS"),
    Moeda<&TIS::pISEspec>(tcDecimal4, "pISEspec"),
    Moeda<&TIS::adRemIS>(tcDecimal4, "adRemIS"),
    Texto<&TIS::uTrib>("uTrib"),
    Moeda<&TIS::qTrib>(tcDecimal4, "qTrib"),
    Moeda<&TIS::vIS>(tcDecimal2, "vIS"),
});

constexpr auto kIBSCBS = Campos({
    Texto<&TIBSCBS::CST>("CST"),
    Texto<&TIBSCBS::cClassTrib>("cClassTrib"),
    Texto<&TIBSCBS::indDoacao>("indDoacao"),
});

constexpr auto kGIBSCBS = Campos({
    Moeda<&TgIBSCBS::vBC>(tcDecimal2, "vBC"),
    Moeda<&TgIBSCBS::vIBS>(tcDecimal2, "vIBS"),
});

constexpr auto kGIBSUF = Campos({
    Moeda<&TgIBSUF::pIBSUF>(tcDecimal4, "pIBSUF"),
    Moeda<&TgIBSUF::vIBSUF>(tcDecimal2, "vIBSUF"),
});

constexpr auto kGIBSMun = Campos({
    Moeda<&TgIBSMun::pIBSMun>(tcDecimal4, "pIBSMun"),
    Moeda<&TgIBSMun::vIBSMun>(tcDecimal2, "vIBSMun"),
});

constexpr auto kGCBS = Campos({
    Moeda<&TgCBS::pCBS>(tcDecimal4, "pCBS"),
    Moeda<&TgCBS::vCBS>(tcDecimal2, "vCBS"),
});

constexpr auto kGDif = Campos({
    Moeda<&TgDif::pDif>(tcDecimal4, "pDif"),
    Moeda<&TgDif::vDif>(tcDecimal2, "vDif"),
});

constexpr auto kGDevTrib = Campos({
    Moeda<&TgDevTrib::vDevTrib>(tcDecimal2, "vDevTrib"),
});

constexpr auto kGRed = Campos({
    Moeda<&TgRed::pRedAliq>(tcDecimal4, "pRedAliq"),
    Moeda<&TgRed::pAliqEfet>(tcDecimal4, "pAliqEfet"),
});

// Two of its names are longer than a listed name may be: this group is read row by row.
constexpr auto kGTribRegular = Campos({
    Texto<&TgTribRegular::CSTReg>("CSTReg"),
    Texto<&TgTribRegular::cClassTribReg>("cClassTribReg"),
    Moeda<&TgTribRegular::pAliqEfetRegIBSUF>(tcDecimal4, "pAliqEfetRegIBSUF"),
    Moeda<&TgTribRegular::vTribRegIBSUF>(tcDecimal2, "vTribRegIBSUF"),
    Moeda<&TgTribRegular::pAliqEfetRegIBSMun>(tcDecimal4, "pAliqEfetRegIBSMun"),
    Moeda<&TgTribRegular::vTribRegIBSMun>(tcDecimal2, "vTribRegIBSMun"),
    Moeda<&TgTribRegular::pAliqEfetRegCBS>(tcDecimal4, "pAliqEfetRegCBS"),
    Moeda<&TgTribRegular::vTribRegCBS>(tcDecimal2, "vTribRegCBS"),
});

constexpr auto kGTribCompraGov = Campos({
    Moeda<&TgTribCompraGov::pAliqIBSUF>(tcDecimal4, "pAliqIBSUF"),
    Moeda<&TgTribCompraGov::vTribIBSUF>(tcDecimal2, "vTribIBSUF"),
    Moeda<&TgTribCompraGov::pAliqIBSMun>(tcDecimal4, "pAliqIBSMun"),
    Moeda<&TgTribCompraGov::vTribIBSMun>(tcDecimal2, "vTribIBSMun"),
    Moeda<&TgTribCompraGov::pAliqCBS>(tcDecimal4, "pAliqCBS"),
    Moeda<&TgTribCompraGov::vTribCBS>(tcDecimal2, "vTribCBS"),
});

constexpr auto kGIBSCBSMono = Campos({
    Moeda<&TgIBSCBSMono::vTotIBSMonoItem>(tcDecimal2, "vTotIBSMonoItem"),
    Moeda<&TgIBSCBSMono::vTotCBSMonoItem>(tcDecimal2, "vTotCBSMonoItem"),
});

// Quantities have up to four decimals (11v0-4), the amounts per unit too.
constexpr auto kGMonoPadrao = Campos({
    Moeda<&TgMonoPadrao::qBCMono>(tcDecimal4, "qBCMono"),
    Moeda<&TgMonoPadrao::adRemIBS>(tcDecimal4, "adRemIBS"),
    Moeda<&TgMonoPadrao::adRemCBS>(tcDecimal4, "adRemCBS"),
    Moeda<&TgMonoPadrao::vIBSMono>(tcDecimal2, "vIBSMono"),
    Moeda<&TgMonoPadrao::vCBSMono>(tcDecimal2, "vCBSMono"),
});

constexpr auto kGMonoReten = Campos({
    Moeda<&TgMonoReten::qBCMonoReten>(tcDecimal4, "qBCMonoReten"),
    Moeda<&TgMonoReten::adRemIBSReten>(tcDecimal4, "adRemIBSReten"),
    Moeda<&TgMonoReten::vIBSMonoReten>(tcDecimal2, "vIBSMonoReten"),
    Moeda<&TgMonoReten::adRemCBSReten>(tcDecimal4, "adRemCBSReten"),
    Moeda<&TgMonoReten::vCBSMonoReten>(tcDecimal2, "vCBSMonoReten"),
});

constexpr auto kGMonoRet = Campos({
    Moeda<&TgMonoRet::qBCMonoRet>(tcDecimal4, "qBCMonoRet"),
    Moeda<&TgMonoRet::adRemIBSRet>(tcDecimal4, "adRemIBSRet"),
    Moeda<&TgMonoRet::vIBSMonoRet>(tcDecimal2, "vIBSMonoRet"),
    Moeda<&TgMonoRet::adRemCBSRet>(tcDecimal4, "adRemCBSRet"),
    Moeda<&TgMonoRet::vCBSMonoRet>(tcDecimal2, "vCBSMonoRet"),
});

constexpr auto kGMonoDif = Campos({
    Moeda<&TgMonoDif::pDifIBS>(tcDecimal4, "pDifIBS"),
    Moeda<&TgMonoDif::vIBSMonoDif>(tcDecimal2, "vIBSMonoDif"),
    Moeda<&TgMonoDif::pDifCBS>(tcDecimal4, "pDifCBS"),
    Moeda<&TgMonoDif::vCBSMonoDif>(tcDecimal2, "vCBSMonoDif"),
});

constexpr auto kGTransfCred = Campos({
    Moeda<&TgTransfCred::vIBS>(tcDecimal2, "vIBS"),
    Moeda<&TgTransfCred::vCBS>(tcDecimal2, "vCBS"),
});

constexpr auto kGAjusteCompet = Campos({
    Texto<&TgAjusteCompet::competApur>("competApur"),
    Moeda<&TgAjusteCompet::vIBS>(tcDecimal2, "vIBS"),
    Moeda<&TgAjusteCompet::vCBS>(tcDecimal2, "vCBS"),
});

constexpr auto kGEstornoCred = Campos({
    Moeda<&TgEstornoCred::vIBSEstCred>(tcDecimal2, "vIBSEstCred"),
    Moeda<&TgEstornoCred::vCBSEstCred>(tcDecimal2, "vCBSEstCred"),
});

constexpr auto kGCredPresOper = Campos({
    Moeda<&TgCredPresOper::vBCCredPres>(tcDecimal2, "vBCCredPres"),
    Texto<&TgCredPresOper::cCredPres>("cCredPres"),
});

constexpr auto kCredPres = Campos({
    Moeda<&TCredPres::pCredPres>(tcDecimal4, "pCredPres"),
    Moeda<&TCredPres::vCredPres>(tcDecimal2, "vCredPres"),
    Moeda<&TCredPres::vCredPresCondSus>(tcDecimal2, "vCredPresCondSus"),
});

constexpr auto kGCredPresIBSZFM = Campos({
    Texto<&TgCredPresIBSZFM::competApur>("competApur"),
    Texto<&TgCredPresIBSZFM::tpCredPresIBSZFM>("tpCredPresIBSZFM"),
    Moeda<&TgCredPresIBSZFM::vCredPresIBSZFM>(tcDecimal2, "vCredPresIBSZFM"),
});

constexpr auto kDFeReferenciado = Campos({
    Texto<&TDFeReferenciado::chaveAcesso>("chaveAcesso"),
    Inteiro<&TDFeReferenciado::nItem>("nItem"),
});

// gIBSUF, gIBSMun and gCBS: a rate and a value, with the same three optional groups
// between them.
template <typename L, typename G, std::size_t N>
void LerAliquota(L& l, int nivel, const NomeTag& grupo, const TabelaCampos<G, N>& tabela, G& g) {
  if (!l.Achar(nivel, grupo)) return;
  l.Ler(tabela, g);
  if (l.Achar(nivel + 1, "gDif")) l.Ler(kGDif, g.gDif);
  if (l.Achar(nivel + 1, "gDevTrib")) l.Ler(kGDevTrib, g.gDevTrib);
  if (l.Achar(nivel + 1, "gRed")) l.Ler(kGRed, g.gRed);
}

// The IBSCBS group of an item, which is the current group at level 3.
template <typename L>
void LerIBSCBS(L& l, TIBSCBS& t) {
  l.Ler(kIBSCBS, t);

  if (l.Achar(4, "gIBSCBS")) {
    TgIBSCBS& g = t.gIBSCBS;
    l.Ler(kGIBSCBS, g);
    LerAliquota(l, 5, "gIBSUF", kGIBSUF, g.gIBSUF);
    LerAliquota(l, 5, "gIBSMun", kGIBSMun, g.gIBSMun);
    LerAliquota(l, 5, "gCBS", kGCBS, g.gCBS);
    if (l.Achar(5, "gTribRegular")) l.Ler(kGTribRegular, g.gTribRegular);
    if (l.Achar(5, "gTribCompraGov")) l.Ler(kGTribCompraGov, g.gTribCompraGov);
  }

  if (l.Achar(4, "gIBSCBSMono")) {
    TgIBSCBSMono& m = t.gIBSCBSMono;
    l.Ler(kGIBSCBSMono, m);
    if (l.Achar(5, "gMonoPadrao")) l.Ler(kGMonoPadrao, m.gMonoPadrao);
    if (l.Achar(5, "gMonoReten")) l.Ler(kGMonoReten, m.gMonoReten);
    if (l.Achar(5, "gMonoRet")) l.Ler(kGMonoRet, m.gMonoRet);
    if (l.Achar(5, "gMonoDif")) l.Ler(kGMonoDif, m.gMonoDif);
  }

  if (l.Achar(4, "gTransfCred")) l.Ler(kGTransfCred, t.gTransfCred);
  if (l.Achar(4, "gAjusteCompet")) l.Ler(kGAjusteCompet, t.gAjusteCompet);
  if (l.Achar(4, "gEstornoCred")) l.Ler(kGEstornoCred, t.gEstornoCred);

  if (l.Achar(4, "gCredPresOper")) {
    TgCredPresOper& c = t.gCredPresOper;
    l.Ler(kGCredPresOper, c);
    if (l.Achar(5, "gIBSCredPres")) l.Ler(kCredPres, c.gIBSCredPres);
    if (l.Achar(5, "gCBSCredPres")) l.Ler(kCredPres, c.gCBSCredPres);
  }
  if (l.Achar(4, "gCredPresIBSZFM")) l.Ler(kGCredPresIBSZFM, t.gCredPresIBSZFM);
}

// The item's taxes of the reform; imposto is the group at level 2.
template <typename L>
void LerImpostos(L& l, TImposto& imp) {
  if (l.Achar(3, "IS")) l.Ler(kIS, imp.IS);
  if (l.Achar(3, "IBSCBS")) LerIBSCBS(l, imp.IBSCBS);
}

}  // namespace nfe::itens::reforma
