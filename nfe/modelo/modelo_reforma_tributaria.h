// The groups of the consumption-tax reform (IBS, CBS and the selective tax IS) that an
// invoice of 2026 on carries: per item inside imposto, and in total. Each group is
// named after its XML tag and held by value, like the rest of the model.
// Codes (CST, cClassTrib, the kinds of credit and of government purchase) are kept as
// the text written: their tables are published apart from the layout and keep growing,
// so an enumeration would turn every new code into a wrong one.
#pragma once

#include <cstdint>
#include <string>

#include "nfe/base/tipos_valor.h"
#include "nfe/modelo/colecao.h"
#include "nfe/modelo/persistente.h"

namespace nfe {

// ---------------------------------------------------------------- det/imposto/IS

struct TIS : Persistente<TIS> {
  std::string CSTIS;
  std::string cClassTribIS;
  cur vBCIS;
  cur pIS;
  cur pISEspec;  // the rate per unit of the first files
  cur adRemIS;   // its name in later files
  std::string uTrib;
  cur qTrib;
  cur vIS;
};

// ---------------------------------------------------------------- det/imposto/IBSCBS

struct TgDif : Persistente<TgDif> {
  cur pDif;
  cur vDif;
};

struct TgDevTrib : Persistente<TgDevTrib> {
  cur vDevTrib;
};

struct TgRed : Persistente<TgRed> {
  cur pRedAliq;
  cur pAliqEfet;
};

struct TgIBSUF : Persistente<TgIBSUF> {
  cur pIBSUF;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  cur vIBSUF;
};

struct TgIBSMun : Persistente<TgIBSMun> {
  cur pIBSMun;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  cur vIBSMun;
};

struct TgCBS : Persistente<TgCBS> {
  cur pCBS;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  cur vCBS;
};

// What the taxes would be were the condition not met.
struct TgTribRegular : Persistente<TgTribRegular> {
  std::string CSTReg;
  std::string cClassTribReg;
  cur pAliqEfetRegIBSUF;
  cur vTribRegIBSUF;
  cur pAliqEfetRegIBSMun;
  cur vTribRegIBSMun;
  cur pAliqEfetRegCBS;
  cur vTribRegCBS;
};

struct TgTribCompraGov : Persistente<TgTribCompraGov> {
  cur pAliqIBSUF;
  cur vTribIBSUF;
  cur pAliqIBSMun;
  cur vTribIBSMun;
  cur pAliqCBS;
  cur vTribCBS;
};

struct TgIBSCBS : Persistente<TgIBSCBS> {
  cur vBC;
  TgIBSUF gIBSUF;
  TgIBSMun gIBSMun;
  cur vIBS;
  TgCBS gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

struct TgMonoPadrao : Persistente<TgMonoPadrao> {
  cur qBCMono;
  cur adRemIBS;
  cur adRemCBS;
  cur vIBSMono;
  cur vCBSMono;
};

struct TgMonoReten : Persistente<TgMonoReten> {
  cur qBCMonoReten;
  cur adRemIBSReten;
  cur vIBSMonoReten;
  cur adRemCBSReten;
  cur vCBSMonoReten;
};

struct TgMonoRet : Persistente<TgMonoRet> {
  cur qBCMonoRet;
  cur adRemIBSRet;
  cur vIBSMonoRet;
  cur adRemCBSRet;
  cur vCBSMonoRet;
};

struct TgMonoDif : Persistente<TgMonoDif> {
  cur pDifIBS;
  cur vIBSMonoDif;
  cur pDifCBS;
  cur vCBSMonoDif;
};

// Single-phase taxation (fuels): amounts per unit instead of rates on a base.
struct TgIBSCBSMono : Persistente<TgIBSCBSMono> {
  TgMonoPadrao gMonoPadrao;
  TgMonoReten gMonoReten;
  TgMonoRet gMonoRet;
  TgMonoDif gMonoDif;
  cur vTotIBSMonoItem;
  cur vTotCBSMonoItem;
};

struct TgTransfCred : Persistente<TgTransfCred> {
  cur vIBS;
  cur vCBS;
};

struct TgAjusteCompet : Persistente<TgAjusteCompet> {
  std::string competApur;  // the month of assessment, "AAAA-MM"
  cur vIBS;
  cur vCBS;
};

// In an item and, with the same tags, in the totals.
struct TgEstornoCred : Persistente<TgEstornoCred> {
  cur vIBSEstCred;
  cur vCBSEstCred;
};

struct TCredPres : Persistente<TCredPres> {
  cur pCredPres;
  cur vCredPres;
  cur vCredPresCondSus;
};

struct TgCredPresOper : Persistente<TgCredPresOper> {
  cur vBCCredPres;
  std::string cCredPres;
  TCredPres gIBSCredPres;
  TCredPres gCBSCredPres;
};

struct TgCredPresIBSZFM : Persistente<TgCredPresIBSZFM> {
  std::string competApur;
  std::string tpCredPresIBSZFM;
  cur vCredPresIBSZFM;
};

// An item carries at most one of gIBSCBS, gIBSCBSMono, gTransfCred and gAjusteCompet;
// the others keep their defaults.
struct TIBSCBS : Persistente<TIBSCBS> {
  std::string CST;
  std::string cClassTrib;
  std::string indDoacao;
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
  TgTransfCred gTransfCred;
  TgAjusteCompet gAjusteCompet;
  TgEstornoCred gEstornoCred;
  TgCredPresOper gCredPresOper;
  TgCredPresIBSZFM gCredPresIBSZFM;
};

// ---------------------------------------------------------------- det

// An item of another electronic document that this item refers to.
struct TDFeReferenciado : Persistente<TDFeReferenciado> {
  std::string chaveAcesso;
  std::int32_t nItem = 0;
};

// ---------------------------------------------------------------- total

struct TISTot : Persistente<TISTot> {
  cur vIS;
};

struct TgIBSUFTot : Persistente<TgIBSUFTot> {
  cur vDif;
  cur vDevTrib;
  cur vIBSUF;
};

struct TgIBSMunTot : Persistente<TgIBSMunTot> {
  cur vDif;
  cur vDevTrib;
  cur vIBSMun;
};

struct TgIBSTot : Persistente<TgIBSTot> {
  TgIBSUFTot gIBSUF;
  TgIBSMunTot gIBSMun;
  cur vIBS;
  cur vCredPres;
  cur vCredPresCondSus;
};

struct TgCBSTot : Persistente<TgCBSTot> {
  cur vDif;
  cur vDevTrib;
  cur vCBS;
  cur vCredPres;
  cur vCredPresCondSus;
};

struct TgMonoTot : Persistente<TgMonoTot> {
  cur vIBSMono;
  cur vCBSMono;
  cur vIBSMonoReten;
  cur vCBSMonoReten;
  cur vIBSMonoRet;
  cur vCBSMonoRet;
};

struct TIBSCBSTot : Persistente<TIBSCBSTot> {
  cur vBCIBSCBS;
  TgIBSTot gIBS;
  TgCBSTot gCBS;
  TgMonoTot gMono;
  TgEstornoCred gEstornoCred;
};

// ---------------------------------------------------------------- ide

struct TgCompraGov : Persistente<TgCompraGov> {
  std::string tpEnteGov;
  cur pRedutor;
  std::string tpOperGov;
};

// One invoice of the advance payment this invoice settles.
struct TgPagAntecipadoCollectionItem : Persistente<TgPagAntecipadoCollectionItem> {
  std::string refNFe;
};
using TgPagAntecipadoCollection = Colecao<TgPagAntecipadoCollectionItem>;

}  // namespace nfe
