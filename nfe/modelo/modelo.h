// The document model of one NF-e: a tree of plain groups named after the XML groups
// and tags. Groups are held by value and collections own their items, so every part
// always exists, nothing is shared, and copying a TNFe copies the whole invoice.
// The model neither parses nor validates; readers fill it and printers read it.
#pragma once

#include <cstdint>
#include <string>

#include "nfe/modelo/colecao.h"
#include "nfe/modelo/enumeracoes.h"
#include "nfe/modelo/modelo_reforma_tributaria.h"
#include "nfe/modelo/persistente.h"
#include "nfe/base/tipos_valor.h"

namespace nfe {

// ---------------------------------------------------------------- infNFe

// The attributes of infNFe. The layout version is kept as given; a version that was
// never set reads as 2.0, the oldest layout still read.
class TInfNFe : public Persistente<TInfNFe> {
 public:
  TInfNFe() = default;
  // A copy holds the version as read through Versao(), so an unset version copies as 2.0.
  TInfNFe(const TInfNFe& outra) : ID(outra.ID), versao_(outra.Versao()) {}
  TInfNFe& operator=(const TInfNFe& outra) {
    ID = outra.ID;
    versao_ = outra.Versao();
    return *this;
  }
  TInfNFe(TInfNFe&&) noexcept = default;
  TInfNFe& operator=(TInfNFe&&) noexcept = default;
  ~TInfNFe() = default;

  std::string ID;  // the Id attribute: "NFe" and the 44-digit access key

  // The stored version when above 0, else 2.0.
  double Versao() const { return versao_ > 0 ? versao_ : 2.0; }
  void DefinirVersao(double versao) { versao_ = versao; }
  // The version attribute as written in XML: versao="4.00"; versao="2.00" when unset.
  std::string VersaoStr() const;

 private:
  double versao_ = 0;
};

// ---------------------------------------------------------------- ide

struct TRefNF : Persistente<TRefNF> {
  std::int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  std::int32_t modelo = 0;
  std::int32_t serie = 0;
  std::int32_t nNF = 0;
};

struct TRefNFP : Persistente<TRefNFP> {
  std::int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string modelo;  // text here, unlike TRefNF::modelo
  std::int32_t serie = 0;
  std::int32_t nNF = 0;
};

struct TRefECF : Persistente<TRefECF> {
  TvxECFModRef modelo{};
  std::string nECF;
  std::string nCOO;
};

struct TNFrefCollectionItem : Persistente<TNFrefCollectionItem> {
  std::string refNFe;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};
using TNFrefCollection = Colecao<TNFrefCollectionItem>;

struct TIde : Persistente<TIde> {
  std::int32_t cUF = 0;
  std::int32_t cNF = 0;
  std::string natOp;
  TvxIndicadorPagamento indPag{};
  std::int32_t modelo = 0;  // tag mod
  std::int32_t serie = 0;
  std::int32_t nNF = 0;
  dt dEmi = 0;     // dhEmi from layout 3.10 on, dEmi (date only) before
  dt dSaiEnt = 0;  // dhSaiEnt or dSaiEnt likewise
  dt hSaiEnt = 0;  // time of hSaiEnt, layout 2.00 only
  TvxTipoNFe tpNF{};
  TvxDestinoOperacao idDest{};
  std::int32_t cMunFG = 0;
  TNFrefCollection NFref;
  TvxTipoImpressao tpImp{};
  TvxTipoEmissao tpEmis{};
  std::int32_t cDV = 0;
  TvxTipoAmbiente tpAmb{};
  TvxFinalidadeNFe finNFe{};
  TvxConsumidorFinal indFinal{};
  TvxPresencaComprador indPres{};
  TvxProcessoEmissao procEmi{};
  std::string verProc;
  dt dhCont = 0;
  std::string xJust;
  std::int32_t cMunFGIBS = 0;  // where the IBS and CBS fall due, when not where cMunFG says
  dt dPrevEntrega = 0;
  std::string tpNFDebito;   // the kind of debit note (finNFe 6), as written: "01"
  std::string tpNFCredito;  // the kind of credit note (finNFe 5), as written
  TgCompraGov gCompraGov;
  TgPagAntecipadoCollection gPagAntecipado;
};

// ---------------------------------------------------------------- emit, avulsa, dest

struct TenderEmit : Persistente<TenderEmit> {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  std::int32_t CEP = 0;  // the eight digits as a number: leading zeros are not kept
  std::int32_t cPais = 0;
  std::string xPais;
  std::string fone;
};

struct TEmit : Persistente<TEmit> {
  std::string CNPJCPF;  // the CNPJ or the CPF, whichever was given
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TvxCRT CRT = TvxCRT::crtRegimeNormal;
};

struct TAvulsa : Persistente<TAvulsa> {
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  dt dEmi = 0;
  cur vDAR;
  std::string repEmi;
  dt dPag = 0;
};

struct TenderDest : Persistente<TenderDest> {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  std::int32_t CEP = 0;  // the eight digits as a number: leading zeros are not kept
  std::int32_t cPais = 0;
  std::string xPais;
  std::string fone;
};

struct TDest : Persistente<TDest> {
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  TvxindIEDest indIEDest{};
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;  // tag email
};

struct TRetirada : Persistente<TRetirada> {
  std::string CNPJCPF;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::int32_t cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TEntrega : Persistente<TEntrega> {
  std::string CNPJCPF;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  std::int32_t cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TautXMLCollectionItem : Persistente<TautXMLCollectionItem> {
  std::string CNPJCPF;
};
using TautXMLCollection = Colecao<TautXMLCollectionItem>;

// ---------------------------------------------------------------- det/prod

struct TNVECollectionItem : Persistente<TNVECollectionItem> {
  std::string NVE;
};
using TNVECollection = Colecao<TNVECollectionItem>;

struct TAdiCollectionItem : Persistente<TAdiCollectionItem> {
  std::int32_t nAdicao = 0;
  std::int32_t nSeqAdi = 0;  // tag nSeqAdic
  std::string cFabricante;
  cur vDescDI;
  std::string nDraw;
};
using TAdiCollection = Colecao<TAdiCollectionItem>;

struct TDICollectionItem : Persistente<TDICollectionItem> {
  std::string nDi;  // tag nDI
  dt dDi = 0;       // tag dDI
  std::string xLocDesemb;
  std::string UFDesemb;
  dt dDesemb = 0;
  TvxTipoViaTransp tpViaTransp{};
  cur vAFRMM;
  TvxTipoIntermedio tpIntermedio{};
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
using TDICollection = Colecao<TDICollectionItem>;

struct TdetExportCollectionItem : Persistente<TdetExportCollectionItem> {
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  cur qExport;
};
using TdetExportCollection = Colecao<TdetExportCollectionItem>;

struct TrastroCollectionItem : Persistente<TrastroCollectionItem> {
  std::string nLote;
  cur qLote;
  dt dFab = 0;
  dt dVal = 0;
  std::string cAgreg;
};
using TrastroCollection = Colecao<TrastroCollectionItem>;

class TveicProd : public Persistente<TveicProd> {
 public:
  TvxTipoOperacao tpOP{};  // tag tpOp
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;  // tag cilin
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  // The fuel's name for the numeric code in tpComb ("02 - GASOLINA"); tpComb itself
  // when it is not one of the codes 1 to 18.
  std::string CombDescricao() const;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  std::int32_t anoMod = 0;
  std::int32_t anoFab = 0;
  std::string tpPint;
  std::int32_t tpVeic = 0;
  std::int32_t espVeic = 0;
  std::string VIN;
  TvxCondicaoVeiculo condVeic{};
  std::string cMod;
  std::string cCorDENATRAN;
  std::int32_t lota = 0;
  std::int32_t tpRest = 0;
};

struct TmedCollectionItem : Persistente<TmedCollectionItem> {
  std::string cProdANVISA;
  std::string nLote;
  cur qLote;
  dt dFab = 0;
  dt dVal = 0;
  cur vPMC;
};
using TmedCollection = Colecao<TmedCollectionItem>;

struct TarmaCollectionItem : Persistente<TarmaCollectionItem> {
  TvxTipoArma tpArma{};
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TarmaCollection = Colecao<TarmaCollectionItem>;

struct TCIDE : Persistente<TCIDE> {
  cur qBCProd;
  cur vAliqProd;
  cur vCIDE;
};

struct TICMSComb : Persistente<TICMSComb> {
  cur vBCICMS;
  cur vICMS;
  cur vBCICMSST;
  cur vICMSST;
};

struct TICMSInter : Persistente<TICMSInter> {
  cur vBCICMSSTDest;
  cur vICMSSTDest;
};

struct TICMSCons : Persistente<TICMSCons> {
  cur vBCICMSSTCons;
  cur vICMSSTCons;
  std::string UFcons;
};

struct Tencerrante : Persistente<Tencerrante> {
  std::int32_t nBico = 0;
  std::int32_t nBomba = 0;
  std::int32_t nTanque = 0;
  cur vEncIni;
  cur vEncFin;
};

struct TComb : Persistente<TComb> {
  std::int32_t cProdANP = 0;
  cur pMixGN;  // tag qMixGN
  std::string descANP;
  cur pGLP;
  cur pGNn;
  cur pGNi;
  cur vPart;
  std::string CODIF;
  cur qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
};

struct TProd : Persistente<TProd> {
  std::string cProd;
  std::int32_t nItem = 0;  // position of the item in Det, counted from 1
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  cur qCom;
  double vUnCom = 0;  // unit prices keep all the decimals the layout allows (up to ten)
  cur vProd;
  std::string cEANTrib;
  std::string uTrib;
  cur qTrib;
  double vUnTrib = 0;
  cur vFrete;
  cur vSeg;
  cur vDesc;
  cur vOutro;
  TvxIndicadorTotal IndTot{};  // tag indTot
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TrastroCollection rastro;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  TvxIndEscala indEscala = TvxIndEscala::ieNenhum;
  std::string CNPJFab;
  std::string cBenef;
};

// ---------------------------------------------------------------- det/imposto

// Every ICMS situation (ICMS00 to ICMSSN900) lands in this one group, told apart by
// CST or CSOSN.
struct TICMS : Persistente<TICMS> {
  // Whether the item has an ICMS group: a service item taxed by ISSQN has none, and then
  // its codes below are only the defaults.
  bool presente = false;
  TvxOrigemMercadoria orig{};
  TvxCSTIcms CST{};
  TvxCSOSNIcms CSOSN{};
  TvxDeterminacaoBaseIcms modBC{};
  cur pRedBC;
  cur vBC;
  cur pICMS;
  cur vICMS;
  TvxDeterminacaoBaseIcmsST modBCST{};
  cur pMVAST;
  cur pRedBCST;
  cur vBCST;
  cur pICMSST;
  cur vICMSST;
  std::string UFST;
  cur pBCOp;
  cur vBCSTRet;
  cur vICMSSTRet;
  TvxMotivoDesoneracaoICMS motDesICMS{};
  cur pCredSN;
  cur vCredICMSSN;
  cur vBCSTDest;
  cur vICMSSTDest;
  cur vICMSDeson;
  cur vICMSOp;
  cur pDif;
  cur vICMSDif;
  cur vBCFCP;
  cur pFCP;
  cur vFCP;
  cur vBCFCPST;
  cur pFCPST;
  cur vFCPST;
  cur vBCFCPSTRet;
  cur pFCPSTRet;
  cur vFCPSTRet;
  cur pST;
};

// IPI with either IPITrib or IPINT.
struct TIPI : Persistente<TIPI> {
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  std::int32_t qSelo = 0;
  std::string cEnq;
  TvxCstIpi CST{};
  cur vBC;
  cur qUnid;
  cur vUnid;
  cur pIPI;
  cur vIPI;
};

struct TII : Persistente<TII> {
  cur vBc;  // tag vBC
  cur vDespAdu;
  cur vII;
  cur vIOF;
};

struct TPIS : Persistente<TPIS> {
  TvxCstPis CST{};
  cur vBC;
  cur pPIS;
  cur vPIS;
  cur qBCProd;
  cur vAliqProd;
};

struct TPISST : Persistente<TPISST> {
  cur vBc;   // tag vBC
  cur pPis;  // tag pPIS
  cur qBCProd;
  cur vAliqProd;
  cur vPIS;
};

struct TCOFINS : Persistente<TCOFINS> {
  TvxCstCofins CST{};
  cur vBC;
  cur pCOFINS;
  cur vCOFINS;
  cur vBCProd;
  cur vAliqProd;
  cur qBCProd;
};

struct TCOFINSST : Persistente<TCOFINSST> {
  cur vBC;
  cur pCOFINS;
  cur qBCProd;
  cur vAliqProd;
  cur vCOFINS;
};

struct TISSQN : Persistente<TISSQN> {
  cur vBC;
  cur vAliq;
  cur vISSQN;
  std::int32_t cMunFG = 0;
  std::string cListServ;
  TvxISSQNcSitTrib cSitTrib{};
  cur vDeducao;
  cur vOutro;
  cur vDescIncond;
  cur vDescCond;
  TvxindISSRet indISSRet{};
  cur vISSRet;
  TvxindISS indISS{};
  std::string cServico;
  std::int32_t cMun = 0;
  std::int32_t cPais = 0;
  std::string nProcesso;
  TvxindIncentivo indIncentivo{};
};

struct TICMSUFDest : Persistente<TICMSUFDest> {
  cur vBCUFDest;
  cur vBCFCPUFDest;
  cur pFCPUFDest;
  cur pICMSUFDest;
  cur pICMSInter;
  cur pICMSInterPart;
  cur vFCPUFDest;
  cur vICMSUFDest;
  cur vICMSUFRemet;
};

struct TImposto : Persistente<TImposto> {
  cur vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  TIS IS;
  TIBSCBS IBSCBS;
};

struct TDetCollectionItem : Persistente<TDetCollectionItem> {
  TProd Prod;
  TImposto Imposto;
  cur pDevol;  // impostoDevol, held on the item itself
  cur vIPIDevol;
  std::string infAdProd;
  cur vItem;  // the item's share of the invoice's total, taxes outside the price included
  TDFeReferenciado DFeReferenciado;
};
using TDetCollection = Colecao<TDetCollectionItem>;

// ---------------------------------------------------------------- total

struct TICMSTot : Persistente<TICMSTot> {
  cur vBC;
  cur vICMS;
  cur vICMSDeson;
  cur vFCPUFDest;
  cur vICMSUFDest;
  cur vICMSUFRemet;
  cur vFCP;
  cur vBCST;
  cur vST;
  cur vFCPST;
  cur vFCPSTRet;
  cur vProd;
  cur vFrete;
  cur vSeg;
  cur vDesc;
  cur vII;
  cur vIPI;
  cur vIPIDevol;
  cur vPIS;
  cur vCOFINS;
  cur vOutro;
  cur vNF;
  cur vTotTrib;
};

struct TISSQNtot : Persistente<TISSQNtot> {
  cur vServ;
  cur vBC;
  cur vISS;
  cur vPIS;
  cur vCOFINS;
  dt dCompet = 0;
  cur vDeducao;
  cur vOutro;
  cur vDescIncond;
  cur vDescCond;
  cur vISSRet;
  TvxRegTribISSQN cRegTrib{};
};

struct TretTrib : Persistente<TretTrib> {
  cur vRetPIS;
  cur vRetCOFINS;
  cur vRetCSLL;
  cur vBCIRRF;
  cur vIRRF;
  cur vBCRetPrev;
  cur vRetPrev;
};

struct TTotal : Persistente<TTotal> {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  cur vNFTot;  // vNF with the taxes charged outside the price (IBS, CBS, IS)
};

// ---------------------------------------------------------------- transp

struct TTransporta : Persistente<TTransporta> {
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

struct TretTransp : Persistente<TretTransp> {
  cur vServ;
  cur vBCRet;
  cur pICMSRet;
  cur vICMSRet;
  std::string CFOP;
  std::int32_t cMunFG = 0;
};

struct TveicTransp : Persistente<TveicTransp> {
  std::string placa;
  std::string UF;
  std::string RNTC;
};

struct TLacresCollectionItem : Persistente<TLacresCollectionItem> {
  std::string nLacre;
};
using TLacresCollection = Colecao<TLacresCollectionItem>;

struct TVolCollectionItem : Persistente<TVolCollectionItem> {
  std::int32_t qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  cur pesoL;
  cur pesoB;
  TLacresCollection Lacres;  // tag lacres
};
using TVolCollection = Colecao<TVolCollectionItem>;

struct TreboqueCollectionItem : Persistente<TreboqueCollectionItem> {
  std::string placa;
  std::string UF;
  std::string RNTC;
};
using TreboqueCollection = Colecao<TreboqueCollectionItem>;

struct TTransp : Persistente<TTransp> {
  TvxModalidadeFrete modFrete{};
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;          // tag vol
  TreboqueCollection Reboque;  // tag reboque
  std::string vagao;
  std::string balsa;
};

// ---------------------------------------------------------------- cobr, pag

struct TFat : Persistente<TFat> {
  std::string nFat;
  cur vOrig;
  cur vDesc;
  cur vLiq;
};

struct TDupCollectionItem : Persistente<TDupCollectionItem> {
  std::string nDup;
  dt dVenc = 0;
  cur vDup;
};
using TDupCollection = Colecao<TDupCollectionItem>;

struct TCobr : Persistente<TCobr> {
  TFat Fat;            // tag fat
  TDupCollection Dup;  // tag dup
};

// detPag of layout 4.00, or pag of layout 3.10.
struct TpagCollectionItem : Persistente<TpagCollectionItem> {
  // Not the enumeration's first value: layout 4.00 moved indPag here and leaves it
  // out when the payment does not say.
  TvxIndicadorPagamento indPag = TvxIndicadorPagamento::ipNenhum;
  TvxFormaPagamento tPag{};
  cur vPag;
  TtpIntegra tpIntegra{};     // card
  std::string CNPJ;           // card
  TvxBandeiraCartao tBand{};  // card
  std::string cAut;           // card
};

// The payments, with the change amount (vTroco of layout 4.00) held on the list
// itself. Copying the list copies vTroco with the items.
class TpagCollection : public Colecao<TpagCollectionItem> {
 public:
  void Assign(const TpagCollection& outra) { *this = outra; }

  cur vTroco;
};

// ---------------------------------------------------------------- infAdic

struct TobsContCollectionItem : Persistente<TobsContCollectionItem> {
  std::string xCampo;  // the xCampo attribute
  std::string xTexto;
};
using TobsContCollection = Colecao<TobsContCollectionItem>;

struct TobsFiscoCollectionItem : Persistente<TobsFiscoCollectionItem> {
  std::string xCampo;  // the xCampo attribute
  std::string xTexto;
};
using TobsFiscoCollection = Colecao<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem : Persistente<TprocRefCollectionItem> {
  std::string nProc;
  TvxIndicadorProcesso indProc{};
};
using TprocRefCollection = Colecao<TprocRefCollectionItem>;

struct TInfAdic : Persistente<TInfAdic> {
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

// ---------------------------------------------------------------- exporta, compra, cana

struct TExporta : Persistente<TExporta> {
  std::string UFembarq;  // tag UFEmbarq
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

struct TCompra : Persistente<TCompra> {
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

struct TForDiaCollectionItem : Persistente<TForDiaCollectionItem> {
  std::int32_t dia = 0;  // the dia attribute
  cur qtde;
};
using TForDiaCollection = Colecao<TForDiaCollectionItem>;

struct TDeducCollectionItem : Persistente<TDeducCollectionItem> {
  std::string xDed;
  cur vDed;
};
using TDeducCollection = Colecao<TDeducCollectionItem>;

struct TCana : Persistente<TCana> {
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;  // tag forDia
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  cur vFor;
  cur vTotDed;
  cur vLiqFor;
};

// ---------------------------------------------------------------- supl, signature, protNFe

struct TinfNFeSupl : Persistente<TinfNFeSupl> {
  std::string qrCode;
  std::string urlChave;
};

struct TSignature : Persistente<TSignature> {
  std::string URI;  // of Reference
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

// protNFe of an authorised invoice. The Path* and XML_* fields are never set by reading.
struct TProcNFe : Persistente<TProcNFe> {
  std::string PathNFe;
  std::string PathRetConsReciNFe;
  std::string PathRetConsSitNFe;
  TvxTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chNFe;
  dt dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  std::int32_t cStat = 0;
  std::string xMotivo;
  std::string Versao;
  std::string XML_NFe;
  std::string XML_prot;
};

// The cancellation an nfeProc carries after its protNFe: a retEvento of type 110111
// or 110112 the authority registered (cStat 135, 136 or 155). tpEvento stays 0 when the
// document carries none; nProt is the event's own protocol, not the authorisation's.
struct TCancelamentoNFe : Persistente<TCancelamentoNFe> {
  std::int32_t tpEvento = 0;
  std::int32_t cStat = 0;
  std::string nProt;
  dt dhRegEvento = 0;
};

// ---------------------------------------------------------------- root

// One invoice. A group the XML lacked keeps its defaults, so readers and printers
// never meet a missing part.
class TNFe : public Persistente<TNFe> {
 public:
  // Both addresses start in Brazil; readers overwrite them when the XML says otherwise.
  TNFe();

  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  TSignature signature;
  TProcNFe procNFe;
  TCancelamentoNFe cancelamento;
};

}  // namespace nfe
