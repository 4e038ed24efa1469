/*
 * Turns a filled invoice model into JSON by overload resolution: the static type of a property
 * picks the function that writes it. The GRUPO macro generates one writer per group, and its CAMPO
 * and DATA lines give the key and then the value, calling back into the same overload set for
 * nested groups and collections. One EscritorJson is passed by reference through the whole walk,
 * so its comma state and its output string are shared at all depths. The public entry points start
 * that walk at the root, TNFe.
 */
#include "nfe/json/json_modelo.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "nfe/modelo/enumeracoes.h"
#include "nfe/json/json_escrita.h"

namespace nfe {
namespace {

// One overload per model type. All are declared before any is defined, so a group can
// write the groups it holds whatever order the definitions take.
void Escrever(EscritorJson& j, const std::string& v) { j.Texto(v); }
// Takes the integer properties and widens them to the 64 bits Inteiro accepts, so no value is
// lost. An enumeration does not end here: the enum template further down is an exact match and
// beats a promotion to int.
void Escrever(EscritorJson& j, std::int32_t v) { j.Inteiro(v); }
// Plain doubles, such as vUnCom, keep the digits needed to read back the same value; NaN and
// infinities become null. A date passed through CAMPO would also land here and come out as a bare
// number, which is why dates use DATA.
void Escrever(EscritorJson& j, double v) { j.Decimal(v); }
// cur has to be a type distinct from double for this overload to exist beside the one above. It
// keeps money away from Decimal and sends it to Moeda, which writes the four-decimal value
// exactly.
void Escrever(EscritorJson& j, cur v) { j.Moeda(v); }
// From here on the overloads take model groups by const reference. CAMPO passes the member itself
// and not a pointer, so there is no null case: a group the invoice lacks is still written as an
// object, holding whatever its fields contain.
void Escrever(EscritorJson& j, const TInfNFe& v);
void Escrever(EscritorJson& j, const TRefNF& v);
void Escrever(EscritorJson& j, const TRefNFP& v);
void Escrever(EscritorJson& j, const TRefECF& v);
// The kinds of reference are not alternatives in the output. refNFe, refCTe, RefNF, RefNFP and
// RefECF are all written whichever one was filled, so a consumer must look at the contents and not
// at which key is present.
void Escrever(EscritorJson& j, const TNFrefCollectionItem& v);
void Escrever(EscritorJson& j, const TgCompraGov& v);
void Escrever(EscritorJson& j, const TgPagAntecipadoCollectionItem& v);
// Five of its properties go through DATA: dEmi, dSaiEnt, hSaiEnt, dhCont and dPrevEntrega. hSaiEnt
// therefore has the full date-time form too, and a value of 0 in one of them gives null.
void Escrever(EscritorJson& j, const TIde& v);
// Shares the ENDERECO list with TenderDest, so a property added to that list appears in both
// objects and must exist in both types.
void Escrever(EscritorJson& j, const TenderEmit& v);
void Escrever(EscritorJson& j, const TEmit& v);
void Escrever(EscritorJson& j, const TAvulsa& v);
void Escrever(EscritorJson& j, const TenderDest& v);
void Escrever(EscritorJson& j, const TDest& v);
// Shares the LOCAL list with TEntrega. Unlike EnderEmit inside TEmit, the address fields here sit
// beside CNPJCPF with no nested object.
void Escrever(EscritorJson& j, const TRetirada& v);
void Escrever(EscritorJson& j, const TEntrega& v);
void Escrever(EscritorJson& j, const TautXMLCollectionItem& v);
// An item with one property is still an object, so a product with two codes gives
// "NVE":[{"NVE":"a"},{"NVE":"b"}] and not an array of strings.
void Escrever(EscritorJson& j, const TNVECollectionItem& v);
// Written inside each TDICollectionItem under "adi", giving an array within an array. Keys follow
// the model and not the XML: the tag nSeqAdic comes out as "nSeqAdi".
void Escrever(EscritorJson& j, const TAdiCollectionItem& v);
void Escrever(EscritorJson& j, const TDICollectionItem& v);
// nRE, chNFe and qExport lie directly beside nDraw, although the item reader takes them from a
// nested exportInd group; the JSON mirrors the model, which has no such level.
void Escrever(EscritorJson& j, const TdetExportCollectionItem& v);
void Escrever(EscritorJson& j, const TrastroCollectionItem& v);
// CombDescricao is a member function, so its key and call are written by hand, right after tpComb.
// Turning that pair into a CAMPO line would name the function without calling it.
void Escrever(EscritorJson& j, const TveicProd& v);
void Escrever(EscritorJson& j, const TmedCollectionItem& v);
void Escrever(EscritorJson& j, const TarmaCollectionItem& v);
void Escrever(EscritorJson& j, const TCIDE& v);
// Its key inside TComb is "ICMS", the property name, though the XML group it is read from is
// ICMSComb. The ICMS group under Imposto has the same key but another type, and so another
// overload.
void Escrever(EscritorJson& j, const TICMSComb& v);
void Escrever(EscritorJson& j, const TICMSInter& v);
void Escrever(EscritorJson& j, const TICMSCons& v);
void Escrever(EscritorJson& j, const Tencerrante& v);
// Two keys differ from the tags read: pMixGN comes from qMixGN, and UFcons from UFCons. UFcons
// also appears a second time, inside ICMSCons, where the value can differ from this one.
void Escrever(EscritorJson& j, const TComb& v);
// nItem is the position the item reader gives, counted from 1 as items are added to Det, and not
// the number in the XML attribute. If the first det says nItem="5", the JSON still has 1.
void Escrever(EscritorJson& j, const TProd& v);
// CST is written as AjustarCSTIcms left it, not as the XML code. With code 60 and vBCSTRet of
// 5.00, version 4.0 gives the name of cstRep60, while version 3.1 keeps cst60.
void Escrever(EscritorJson& j, const TICMS& v);
// IPITrib and IPINT leave no level of their own here. Both feed the single CST, so the JSON does
// not show directly which of the two the invoice had.
void Escrever(EscritorJson& j, const TIPI& v);
void Escrever(EscritorJson& j, const TII& v);
void Escrever(EscritorJson& j, const TPIS& v);
void Escrever(EscritorJson& j, const TPISST& v);
void Escrever(EscritorJson& j, const TCOFINS& v);
void Escrever(EscritorJson& j, const TCOFINSST& v);
void Escrever(EscritorJson& j, const TISSQN& v);
void Escrever(EscritorJson& j, const TICMSUFDest& v);
void Escrever(EscritorJson& j, const TIS& v);
// Written in three places, under gDif in TgIBSUF, TgIBSMun and TgCBS. A change to its property
// list changes all three; the same holds for TgDevTrib and TgRed.
void Escrever(EscritorJson& j, const TgDif& v);
void Escrever(EscritorJson& j, const TgDevTrib& v);
void Escrever(EscritorJson& j, const TgRed& v);
void Escrever(EscritorJson& j, const TgIBSUF& v);
void Escrever(EscritorJson& j, const TgIBSMun& v);
void Escrever(EscritorJson& j, const TgCBS& v);
void Escrever(EscritorJson& j, const TgTribRegular& v);
void Escrever(EscritorJson& j, const TgTribCompraGov& v);
void Escrever(EscritorJson& j, const TgIBSCBS& v);
void Escrever(EscritorJson& j, const TgMonoPadrao& v);
void Escrever(EscritorJson& j, const TgMonoReten& v);
void Escrever(EscritorJson& j, const TgMonoRet& v);
void Escrever(EscritorJson& j, const TgMonoDif& v);
void Escrever(EscritorJson& j, const TgIBSCBSMono& v);
void Escrever(EscritorJson& j, const TgTransfCred& v);
void Escrever(EscritorJson& j, const TgAjusteCompet& v);
// Appears at two levels, in an item's IBSCBS and again in the totals' IBSCBSTot, both under the
// key gEstornoCred.
void Escrever(EscritorJson& j, const TgEstornoCred& v);
// One type serves both gIBSCredPres and gCBSCredPres of TgCredPresOper; the key is what tells the
// two objects apart.
void Escrever(EscritorJson& j, const TCredPres& v);
void Escrever(EscritorJson& j, const TgCredPresOper& v);
void Escrever(EscritorJson& j, const TgCredPresIBSZFM& v);
void Escrever(EscritorJson& j, const TIBSCBS& v);
void Escrever(EscritorJson& j, const TDFeReferenciado& v);
void Escrever(EscritorJson& j, const TImposto& v);
// One element of the Det array. The item's number is in Prod.nItem, not at this level, and
// DFeReferenciado has a separate nItem of its own.
void Escrever(EscritorJson& j, const TDetCollectionItem& v);
void Escrever(EscritorJson& j, const TICMSTot& v);
void Escrever(EscritorJson& j, const TISSQNtot& v);
void Escrever(EscritorJson& j, const TretTrib& v);
void Escrever(EscritorJson& j, const TISTot& v);
// TgIBSTot uses the key gIBSUF, as TgIBSCBS does, but with this type: vDif and vDevTrib are plain
// values here, where the item's group nests gDif and gDevTrib objects. The C++ type chooses the
// writer, not the key.
void Escrever(EscritorJson& j, const TgIBSUFTot& v);
void Escrever(EscritorJson& j, const TgIBSMunTot& v);
void Escrever(EscritorJson& j, const TgIBSTot& v);
void Escrever(EscritorJson& j, const TgCBSTot& v);
void Escrever(EscritorJson& j, const TgMonoTot& v);
void Escrever(EscritorJson& j, const TIBSCBSTot& v);
void Escrever(EscritorJson& j, const TTotal& v);
void Escrever(EscritorJson& j, const TTransporta& v);
void Escrever(EscritorJson& j, const TretTransp& v);
void Escrever(EscritorJson& j, const TveicTransp& v);
void Escrever(EscritorJson& j, const TLacresCollectionItem& v);
// Lacres is a collection inside an element of the Vol collection, so seals stay with their own
// volume.
void Escrever(EscritorJson& j, const TVolCollectionItem& v);
void Escrever(EscritorJson& j, const TreboqueCollectionItem& v);
void Escrever(EscritorJson& j, const TTransp& v);
void Escrever(EscritorJson& j, const TFat& v);
void Escrever(EscritorJson& j, const TDupCollectionItem& v);
void Escrever(EscritorJson& j, const TCobr& v);
// Holds one payment. The change amount belongs to the collection as a whole, so it is not in this
// object; the root writes it as pag_vTroco.
void Escrever(EscritorJson& j, const TpagCollectionItem& v);
void Escrever(EscritorJson& j, const TobsContCollectionItem& v);
void Escrever(EscritorJson& j, const TobsFiscoCollectionItem& v);
void Escrever(EscritorJson& j, const TprocRefCollectionItem& v);
void Escrever(EscritorJson& j, const TInfAdic& v);
void Escrever(EscritorJson& j, const TExporta& v);
void Escrever(EscritorJson& j, const TCompra& v);
void Escrever(EscritorJson& j, const TForDiaCollectionItem& v);
void Escrever(EscritorJson& j, const TDeducCollectionItem& v);
void Escrever(EscritorJson& j, const TCana& v);
void Escrever(EscritorJson& j, const TinfNFeSupl& v);
void Escrever(EscritorJson& j, const TSignature& v);
// Versao is a data member here, so CAMPO can write it, unlike the function of the same name in
// TInfNFe.
void Escrever(EscritorJson& j, const TProcNFe& v);
// The list stops without TNFe because no other group holds the root; its writer is needed first by
// ModeloParaJson, below its definition.
void Escrever(EscritorJson& j, const TCancelamentoNFe& v);

// Writes an enumeration by value name, so renumbering its values leaves the JSON unchanged, while
// renaming one changes it. The constraint matters: unconstrained, this template would be an exact
// match for a class derived from Colecao and would win over the collection overload, which needs a
// conversion to the base.
template <typename E>
requires std::is_enum_v<E>
void Escrever(EscritorJson& j, E v) { j.Texto(NomeEnumerado(v)); }

// Deduction also accepts a class derived from Colecao<Item>, which lets a collection carry extra
// members, as pag does with vTroco. The overload for Item must be declared above this point:
// argument-dependent lookup does not reach into the unnamed namespace, so one declared later would
// not be considered when the template is instantiated.
template <typename Item>
void Escrever(EscritorJson& j, const Colecao<Item>& itens) {
  // Opened before looking at the contents, so an empty collection gives [] and its key never
  // stands without a value.
  j.InicioLista();
  // The order of the array is the order of the collection. No separator is written here: the
  // writer's own flag puts a comma before the second item and later ones, so two items give
  // [{...},{...}].
  for (const Item& item : itens) Escrever(j, item);
  j.FimLista();
}

// The property's own name is the key, so a key can never drift from the model.
#define CAMPO(nome) \
  j.Chave(#nome);   \
  Escrever(j, v.nome)
// dt is a double too: date-times must say so to be written as dates.
#define DATA(nome) \
  j.Chave(#nome);  \
  j.DataHora(v.nome)

// Writes one group object; the body lists its properties.
#define GRUPO(Tipo, ...)                          \
  void Escrever(EscritorJson& j, const Tipo& v) { \
    j.InicioObjeto();                             \
    __VA_ARGS__;                                  \
    j.FimObjeto();                                \
  }

// Versao and VersaoStr are computed by functions, so they are called here and sent straight to
// Decimal and Texto; CAMPO would paste the name without the call. The last statement has no
// semicolon because GRUPO adds it after the body.
GRUPO(TInfNFe, j.Chave("ID"); Escrever(j, v.ID); j.Chave("Versao"); j.Decimal(v.Versao());
      j.Chave("VersaoStr"); j.Texto(v.VersaoStr()))

GRUPO(TRefNF, CAMPO(cUF); CAMPO(AAMM); CAMPO(CNPJ); CAMPO(modelo); CAMPO(serie); CAMPO(nNF))

GRUPO(TRefNFP, CAMPO(cUF); CAMPO(AAMM); CAMPO(CNPJCPF); CAMPO(IE); CAMPO(modelo); CAMPO(serie);
      CAMPO(nNF))

GRUPO(TRefECF, CAMPO(modelo); CAMPO(nECF); CAMPO(nCOO))

GRUPO(TNFrefCollectionItem, CAMPO(refNFe); CAMPO(refCTe); CAMPO(RefNF); CAMPO(RefNFP);
      CAMPO(RefECF))

GRUPO(TIde, CAMPO(cUF); CAMPO(cNF); CAMPO(natOp); CAMPO(indPag); CAMPO(modelo); CAMPO(serie);
      CAMPO(nNF); DATA(dEmi); DATA(dSaiEnt); DATA(hSaiEnt); CAMPO(tpNF); CAMPO(idDest);
      CAMPO(cMunFG); CAMPO(NFref); CAMPO(tpImp); CAMPO(tpEmis); CAMPO(cDV); CAMPO(tpAmb);
      CAMPO(finNFe); CAMPO(indFinal); CAMPO(indPres); CAMPO(procEmi); CAMPO(verProc); DATA(dhCont);
      CAMPO(xJust); CAMPO(cMunFGIBS); DATA(dPrevEntrega); CAMPO(tpNFDebito); CAMPO(tpNFCredito);
      CAMPO(gCompraGov); CAMPO(gPagAntecipado))

GRUPO(TgCompraGov, CAMPO(tpEnteGov); CAMPO(pRedutor); CAMPO(tpOperGov))

GRUPO(TgPagAntecipadoCollectionItem, CAMPO(refNFe))

// The two address groups have the same properties.
#define ENDERECO  \
  CAMPO(xLgr);    \
  CAMPO(nro);     \
  CAMPO(xCpl);    \
  CAMPO(xBairro); \
  CAMPO(cMun);    \
  CAMPO(xMun);    \
  CAMPO(UF);      \
  CAMPO(CEP);     \
  CAMPO(cPais);   \
  CAMPO(xPais);   \
  CAMPO(fone)
GRUPO(TenderEmit, ENDERECO)
GRUPO(TenderDest, ENDERECO)
#undef ENDERECO

GRUPO(TEmit, CAMPO(CNPJCPF); CAMPO(xNome); CAMPO(xFant); CAMPO(EnderEmit); CAMPO(IE); CAMPO(IEST);
      CAMPO(IM); CAMPO(CNAE); CAMPO(CRT))

GRUPO(TAvulsa, CAMPO(CNPJ); CAMPO(xOrgao); CAMPO(matr); CAMPO(xAgente); CAMPO(fone); CAMPO(UF);
      CAMPO(nDAR); DATA(dEmi); CAMPO(vDAR); CAMPO(repEmi); DATA(dPag))

GRUPO(TDest, CAMPO(CNPJCPF); CAMPO(idEstrangeiro); CAMPO(xNome); CAMPO(EnderDest); CAMPO(indIEDest);
      CAMPO(IE); CAMPO(ISUF); CAMPO(IM); CAMPO(Email))

#define LOCAL     \
  CAMPO(CNPJCPF); \
  CAMPO(xLgr);    \
  CAMPO(nro);     \
  CAMPO(xCpl);    \
  CAMPO(xBairro); \
  CAMPO(cMun);    \
  CAMPO(xMun);    \
  CAMPO(UF)
GRUPO(TRetirada, LOCAL)
GRUPO(TEntrega, LOCAL)
#undef LOCAL

GRUPO(TautXMLCollectionItem, CAMPO(CNPJCPF))

GRUPO(TNVECollectionItem, CAMPO(NVE))

GRUPO(TAdiCollectionItem, CAMPO(nAdicao); CAMPO(nSeqAdi); CAMPO(cFabricante); CAMPO(vDescDI);
      CAMPO(nDraw))

GRUPO(TDICollectionItem, CAMPO(nDi); DATA(dDi); CAMPO(xLocDesemb); CAMPO(UFDesemb); DATA(dDesemb);
      CAMPO(tpViaTransp); CAMPO(vAFRMM); CAMPO(tpIntermedio); CAMPO(CNPJ); CAMPO(UFTerceiro);
      CAMPO(cExportador); CAMPO(adi))

GRUPO(TdetExportCollectionItem, CAMPO(nDraw); CAMPO(nRE); CAMPO(chNFe); CAMPO(qExport))

GRUPO(TrastroCollectionItem, CAMPO(nLote); CAMPO(qLote); DATA(dFab); DATA(dVal); CAMPO(cAgreg))

GRUPO(TveicProd, CAMPO(tpOP); CAMPO(chassi); CAMPO(cCor); CAMPO(xCor); CAMPO(pot); CAMPO(Cilin);
      CAMPO(pesoL); CAMPO(pesoB); CAMPO(nSerie); CAMPO(tpComb); j.Chave("CombDescricao");
      j.Texto(v.CombDescricao()); CAMPO(nMotor); CAMPO(CMT); CAMPO(dist); CAMPO(anoMod);
      CAMPO(anoFab); CAMPO(tpPint); CAMPO(tpVeic); CAMPO(espVeic); CAMPO(VIN); CAMPO(condVeic);
      CAMPO(cMod); CAMPO(cCorDENATRAN); CAMPO(lota); CAMPO(tpRest))

GRUPO(TmedCollectionItem, CAMPO(cProdANVISA); CAMPO(nLote); CAMPO(qLote); DATA(dFab); DATA(dVal);
      CAMPO(vPMC))

GRUPO(TarmaCollectionItem, CAMPO(tpArma); CAMPO(nSerie); CAMPO(nCano); CAMPO(descr))

GRUPO(TCIDE, CAMPO(qBCProd); CAMPO(vAliqProd); CAMPO(vCIDE))

GRUPO(TICMSComb, CAMPO(vBCICMS); CAMPO(vICMS); CAMPO(vBCICMSST); CAMPO(vICMSST))

GRUPO(TICMSInter, CAMPO(vBCICMSSTDest); CAMPO(vICMSSTDest))

GRUPO(TICMSCons, CAMPO(vBCICMSSTCons); CAMPO(vICMSSTCons); CAMPO(UFcons))

GRUPO(Tencerrante, CAMPO(nBico); CAMPO(nBomba); CAMPO(nTanque); CAMPO(vEncIni); CAMPO(vEncFin))

GRUPO(TComb, CAMPO(cProdANP); CAMPO(pMixGN); CAMPO(descANP); CAMPO(pGLP); CAMPO(pGNn); CAMPO(pGNi);
      CAMPO(vPart); CAMPO(CODIF); CAMPO(qTemp); CAMPO(UFcons); CAMPO(CIDE); CAMPO(ICMS);
      CAMPO(ICMSInter); CAMPO(ICMSCons); CAMPO(encerrante))

GRUPO(TProd, CAMPO(cProd); CAMPO(nItem); CAMPO(cEAN); CAMPO(xProd); CAMPO(NCM); CAMPO(NVE);
      CAMPO(EXTIPI); CAMPO(CFOP); CAMPO(uCom); CAMPO(qCom); CAMPO(vUnCom); CAMPO(vProd);
      CAMPO(cEANTrib); CAMPO(uTrib); CAMPO(qTrib); CAMPO(vUnTrib); CAMPO(vFrete); CAMPO(vSeg);
      CAMPO(vDesc); CAMPO(vOutro); CAMPO(IndTot); CAMPO(DI); CAMPO(xPed); CAMPO(nItemPed);
      CAMPO(detExport); CAMPO(rastro); CAMPO(veicProd); CAMPO(med); CAMPO(arma); CAMPO(comb);
      CAMPO(nRECOPI); CAMPO(nFCI); CAMPO(CEST); CAMPO(indEscala); CAMPO(CNPJFab); CAMPO(cBenef))

GRUPO(TICMS, CAMPO(orig); CAMPO(CST); CAMPO(CSOSN); CAMPO(modBC); CAMPO(pRedBC); CAMPO(vBC);
      CAMPO(pICMS); CAMPO(vICMS); CAMPO(modBCST); CAMPO(pMVAST); CAMPO(pRedBCST); CAMPO(vBCST);
      CAMPO(pICMSST); CAMPO(vICMSST); CAMPO(UFST); CAMPO(pBCOp); CAMPO(vBCSTRet); CAMPO(vICMSSTRet);
      CAMPO(motDesICMS); CAMPO(pCredSN); CAMPO(vCredICMSSN); CAMPO(vBCSTDest); CAMPO(vICMSSTDest);
      CAMPO(vICMSDeson); CAMPO(vICMSOp); CAMPO(pDif); CAMPO(vICMSDif); CAMPO(vBCFCP); CAMPO(pFCP);
      CAMPO(vFCP); CAMPO(vBCFCPST); CAMPO(pFCPST); CAMPO(vFCPST); CAMPO(vBCFCPSTRet);
      CAMPO(pFCPSTRet); CAMPO(vFCPSTRet); CAMPO(pST))

GRUPO(TIPI, CAMPO(clEnq); CAMPO(CNPJProd); CAMPO(cSelo); CAMPO(qSelo); CAMPO(cEnq); CAMPO(CST);
      CAMPO(vBC); CAMPO(qUnid); CAMPO(vUnid); CAMPO(pIPI); CAMPO(vIPI))

GRUPO(TII, CAMPO(vBc); CAMPO(vDespAdu); CAMPO(vII); CAMPO(vIOF))

GRUPO(TPIS, CAMPO(CST); CAMPO(vBC); CAMPO(pPIS); CAMPO(vPIS); CAMPO(qBCProd); CAMPO(vAliqProd))

GRUPO(TPISST, CAMPO(vBc); CAMPO(pPis); CAMPO(qBCProd); CAMPO(vAliqProd); CAMPO(vPIS))

GRUPO(TCOFINS, CAMPO(CST); CAMPO(vBC); CAMPO(pCOFINS); CAMPO(vCOFINS); CAMPO(vBCProd);
      CAMPO(vAliqProd); CAMPO(qBCProd))

GRUPO(TCOFINSST, CAMPO(vBC); CAMPO(pCOFINS); CAMPO(qBCProd); CAMPO(vAliqProd); CAMPO(vCOFINS))

GRUPO(TISSQN, CAMPO(vBC); CAMPO(vAliq); CAMPO(vISSQN); CAMPO(cMunFG); CAMPO(cListServ);
      CAMPO(cSitTrib); CAMPO(vDeducao); CAMPO(vOutro); CAMPO(vDescIncond); CAMPO(vDescCond);
      CAMPO(indISSRet); CAMPO(vISSRet); CAMPO(indISS); CAMPO(cServico); CAMPO(cMun); CAMPO(cPais);
      CAMPO(nProcesso); CAMPO(indIncentivo))

GRUPO(TICMSUFDest, CAMPO(vBCUFDest); CAMPO(vBCFCPUFDest); CAMPO(pFCPUFDest); CAMPO(pICMSUFDest);
      CAMPO(pICMSInter); CAMPO(pICMSInterPart); CAMPO(vFCPUFDest); CAMPO(vICMSUFDest);
      CAMPO(vICMSUFRemet))

GRUPO(TIS, CAMPO(CSTIS); CAMPO(cClassTribIS); CAMPO(vBCIS); CAMPO(pIS); CAMPO(pISEspec);
      CAMPO(adRemIS); CAMPO(uTrib); CAMPO(qTrib); CAMPO(vIS))

GRUPO(TgDif, CAMPO(pDif); CAMPO(vDif))

GRUPO(TgDevTrib, CAMPO(vDevTrib))

GRUPO(TgRed, CAMPO(pRedAliq); CAMPO(pAliqEfet))

GRUPO(TgIBSUF, CAMPO(pIBSUF); CAMPO(gDif); CAMPO(gDevTrib); CAMPO(gRed); CAMPO(vIBSUF))

GRUPO(TgIBSMun, CAMPO(pIBSMun); CAMPO(gDif); CAMPO(gDevTrib); CAMPO(gRed); CAMPO(vIBSMun))

GRUPO(TgCBS, CAMPO(pCBS); CAMPO(gDif); CAMPO(gDevTrib); CAMPO(gRed); CAMPO(vCBS))

GRUPO(TgTribRegular, CAMPO(CSTReg); CAMPO(cClassTribReg); CAMPO(pAliqEfetRegIBSUF);
      CAMPO(vTribRegIBSUF); CAMPO(pAliqEfetRegIBSMun); CAMPO(vTribRegIBSMun);
      CAMPO(pAliqEfetRegCBS); CAMPO(vTribRegCBS))

GRUPO(TgTribCompraGov, CAMPO(pAliqIBSUF); CAMPO(vTribIBSUF); CAMPO(pAliqIBSMun);
      CAMPO(vTribIBSMun); CAMPO(pAliqCBS); CAMPO(vTribCBS))

GRUPO(TgIBSCBS, CAMPO(vBC); CAMPO(gIBSUF); CAMPO(gIBSMun); CAMPO(vIBS); CAMPO(gCBS);
      CAMPO(gTribRegular); CAMPO(gTribCompraGov))

GRUPO(TgMonoPadrao, CAMPO(qBCMono); CAMPO(adRemIBS); CAMPO(adRemCBS); CAMPO(vIBSMono);
      CAMPO(vCBSMono))

GRUPO(TgMonoReten, CAMPO(qBCMonoReten); CAMPO(adRemIBSReten); CAMPO(vIBSMonoReten);
      CAMPO(adRemCBSReten); CAMPO(vCBSMonoReten))

GRUPO(TgMonoRet, CAMPO(qBCMonoRet); CAMPO(adRemIBSRet); CAMPO(vIBSMonoRet); CAMPO(adRemCBSRet);
      CAMPO(vCBSMonoRet))

GRUPO(TgMonoDif, CAMPO(pDifIBS); CAMPO(vIBSMonoDif); CAMPO(pDifCBS); CAMPO(vCBSMonoDif))

GRUPO(TgIBSCBSMono, CAMPO(gMonoPadrao); CAMPO(gMonoReten); CAMPO(gMonoRet); CAMPO(gMonoDif);
      CAMPO(vTotIBSMonoItem); CAMPO(vTotCBSMonoItem))

GRUPO(TgTransfCred, CAMPO(vIBS); CAMPO(vCBS))

GRUPO(TgAjusteCompet, CAMPO(competApur); CAMPO(vIBS); CAMPO(vCBS))

GRUPO(TgEstornoCred, CAMPO(vIBSEstCred); CAMPO(vCBSEstCred))

GRUPO(TCredPres, CAMPO(pCredPres); CAMPO(vCredPres); CAMPO(vCredPresCondSus))

GRUPO(TgCredPresOper, CAMPO(vBCCredPres); CAMPO(cCredPres); CAMPO(gIBSCredPres);
      CAMPO(gCBSCredPres))

GRUPO(TgCredPresIBSZFM, CAMPO(competApur); CAMPO(tpCredPresIBSZFM); CAMPO(vCredPresIBSZFM))

GRUPO(TIBSCBS, CAMPO(CST); CAMPO(cClassTrib); CAMPO(indDoacao); CAMPO(gIBSCBS); CAMPO(gIBSCBSMono);
      CAMPO(gTransfCred); CAMPO(gAjusteCompet); CAMPO(gEstornoCred); CAMPO(gCredPresOper);
      CAMPO(gCredPresIBSZFM))

GRUPO(TImposto, CAMPO(vTotTrib); CAMPO(ICMS); CAMPO(IPI); CAMPO(II); CAMPO(PIS); CAMPO(PISST);
      CAMPO(COFINS); CAMPO(COFINSST); CAMPO(ISSQN); CAMPO(ICMSUFDest); CAMPO(IS); CAMPO(IBSCBS))

GRUPO(TDFeReferenciado, CAMPO(chaveAcesso); CAMPO(nItem))

GRUPO(TDetCollectionItem, CAMPO(Prod); CAMPO(Imposto); CAMPO(pDevol); CAMPO(vIPIDevol);
      CAMPO(infAdProd); CAMPO(vItem); CAMPO(DFeReferenciado))

GRUPO(TICMSTot, CAMPO(vBC); CAMPO(vICMS); CAMPO(vICMSDeson); CAMPO(vFCPUFDest); CAMPO(vICMSUFDest);
      CAMPO(vICMSUFRemet); CAMPO(vFCP); CAMPO(vBCST); CAMPO(vST); CAMPO(vFCPST); CAMPO(vFCPSTRet);
      CAMPO(vProd); CAMPO(vFrete); CAMPO(vSeg); CAMPO(vDesc); CAMPO(vII); CAMPO(vIPI);
      CAMPO(vIPIDevol); CAMPO(vPIS); CAMPO(vCOFINS); CAMPO(vOutro); CAMPO(vNF); CAMPO(vTotTrib))

GRUPO(TISSQNtot, CAMPO(vServ); CAMPO(vBC); CAMPO(vISS); CAMPO(vPIS); CAMPO(vCOFINS); DATA(dCompet);
      CAMPO(vDeducao); CAMPO(vOutro); CAMPO(vDescIncond); CAMPO(vDescCond); CAMPO(vISSRet);
      CAMPO(cRegTrib))

GRUPO(TretTrib, CAMPO(vRetPIS); CAMPO(vRetCOFINS); CAMPO(vRetCSLL); CAMPO(vBCIRRF); CAMPO(vIRRF);
      CAMPO(vBCRetPrev); CAMPO(vRetPrev))

GRUPO(TISTot, CAMPO(vIS))

GRUPO(TgIBSUFTot, CAMPO(vDif); CAMPO(vDevTrib); CAMPO(vIBSUF))

GRUPO(TgIBSMunTot, CAMPO(vDif); CAMPO(vDevTrib); CAMPO(vIBSMun))

GRUPO(TgIBSTot, CAMPO(gIBSUF); CAMPO(gIBSMun); CAMPO(vIBS); CAMPO(vCredPres);
      CAMPO(vCredPresCondSus))

GRUPO(TgCBSTot, CAMPO(vDif); CAMPO(vDevTrib); CAMPO(vCBS); CAMPO(vCredPres);
      CAMPO(vCredPresCondSus))

GRUPO(TgMonoTot, CAMPO(vIBSMono); CAMPO(vCBSMono); CAMPO(vIBSMonoReten); CAMPO(vCBSMonoReten);
      CAMPO(vIBSMonoRet); CAMPO(vCBSMonoRet))

GRUPO(TIBSCBSTot, CAMPO(vBCIBSCBS); CAMPO(gIBS); CAMPO(gCBS); CAMPO(gMono); CAMPO(gEstornoCred))

GRUPO(TTotal, CAMPO(ICMSTot); CAMPO(ISSQNtot); CAMPO(retTrib); CAMPO(ISTot); CAMPO(IBSCBSTot);
      CAMPO(vNFTot))

GRUPO(TTransporta, CAMPO(CNPJCPF); CAMPO(xNome); CAMPO(IE); CAMPO(xEnder); CAMPO(xMun); CAMPO(UF))

GRUPO(TretTransp, CAMPO(vServ); CAMPO(vBCRet); CAMPO(pICMSRet); CAMPO(vICMSRet); CAMPO(CFOP);
      CAMPO(cMunFG))

GRUPO(TveicTransp, CAMPO(placa); CAMPO(UF); CAMPO(RNTC))

GRUPO(TLacresCollectionItem, CAMPO(nLacre))

GRUPO(TVolCollectionItem, CAMPO(qVol); CAMPO(esp); CAMPO(marca); CAMPO(nVol); CAMPO(pesoL);
      CAMPO(pesoB); CAMPO(Lacres))

GRUPO(TreboqueCollectionItem, CAMPO(placa); CAMPO(UF); CAMPO(RNTC))

GRUPO(TTransp, CAMPO(modFrete); CAMPO(Transporta); CAMPO(retTransp); CAMPO(veicTransp); CAMPO(Vol);
      CAMPO(Reboque); CAMPO(vagao); CAMPO(balsa))

GRUPO(TFat, CAMPO(nFat); CAMPO(vOrig); CAMPO(vDesc); CAMPO(vLiq))

GRUPO(TDupCollectionItem, CAMPO(nDup); DATA(dVenc); CAMPO(vDup))

GRUPO(TCobr, CAMPO(Fat); CAMPO(Dup))

GRUPO(TpagCollectionItem, CAMPO(indPag); CAMPO(tPag); CAMPO(vPag); CAMPO(tpIntegra); CAMPO(CNPJ);
      CAMPO(tBand); CAMPO(cAut))

GRUPO(TobsContCollectionItem, CAMPO(xCampo); CAMPO(xTexto))

GRUPO(TobsFiscoCollectionItem, CAMPO(xCampo); CAMPO(xTexto))

GRUPO(TprocRefCollectionItem, CAMPO(nProc); CAMPO(indProc))

GRUPO(TInfAdic, CAMPO(infAdFisco); CAMPO(infCpl); CAMPO(obsCont); CAMPO(obsFisco); CAMPO(procRef))

GRUPO(TExporta, CAMPO(UFembarq); CAMPO(xLocEmbarq); CAMPO(UFSaidaPais); CAMPO(xLocExporta);
      CAMPO(xLocDespacho))

GRUPO(TCompra, CAMPO(xNEmp); CAMPO(xPed); CAMPO(xCont))

GRUPO(TForDiaCollectionItem, CAMPO(dia); CAMPO(qtde))

GRUPO(TDeducCollectionItem, CAMPO(xDed); CAMPO(vDed))

GRUPO(TCana, CAMPO(safra); CAMPO(ref); CAMPO(fordia); CAMPO(qTotMes); CAMPO(qTotAnt);
      CAMPO(qTotGer); CAMPO(deduc); CAMPO(vFor); CAMPO(vTotDed); CAMPO(vLiqFor))

GRUPO(TinfNFeSupl, CAMPO(qrCode); CAMPO(urlChave))

GRUPO(TSignature, CAMPO(URI); CAMPO(DigestValue); CAMPO(SignatureValue); CAMPO(X509Certificate))

GRUPO(TProcNFe, CAMPO(PathNFe); CAMPO(PathRetConsReciNFe); CAMPO(PathRetConsSitNFe); CAMPO(tpAmb);
      CAMPO(verAplic); CAMPO(chNFe); DATA(dhRecbto); CAMPO(nProt); CAMPO(digVal); CAMPO(cStat);
      CAMPO(xMotivo); CAMPO(Versao); CAMPO(XML_NFe); CAMPO(XML_prot))

GRUPO(TCancelamentoNFe, CAMPO(tpEvento); CAMPO(cStat); CAMPO(nProt); DATA(dhRegEvento))

// The root, written like a group but with pag's change amount set beside the array,
// since a JSON array has no room for a property of its own.
GRUPO(TNFe, CAMPO(infNFe); CAMPO(Ide); CAMPO(Emit); CAMPO(Avulsa); CAMPO(Dest); CAMPO(Retirada);
      CAMPO(Entrega); CAMPO(autXML); CAMPO(Det); CAMPO(Total); CAMPO(Transp); CAMPO(Cobr);
      CAMPO(pag); j.Chave("pag_vTroco"); Escrever(j, v.pag.vTroco); CAMPO(InfAdic); CAMPO(exporta);
      CAMPO(compra); CAMPO(cana); CAMPO(infNFeSupl); CAMPO(signature); CAMPO(procNFe); CAMPO(cancelamento))

#undef GRUPO
#undef DATA
#undef CAMPO

}  // namespace

// Text goes into saida as the walk advances and nothing is cleared first. A caller that wants one
// document per string must empty it between calls, and an exception midway leaves the part already
// written.
void ModeloParaJson(const TNFe& nfe, std::string& saida) {
  // A new writer per call starts with no comma pending, whatever saida already ends with. Two
  // calls on one string therefore give {...}{...}, with nothing between the documents; a caller
  // building an array or lines must add the separators.
  EscritorJson j(saida);
  // Picks the overload GRUPO generated for TNFe, which opens the outermost object and reaches the
  // rest of the model by nested calls. The model is const throughout and is not changed.
  Escrever(j, nfe);
}

// Convenience form for a single invoice: it allocates a new string on each call, where the form
// above can reuse a buffer's capacity.
std::string ModeloParaJson(const TNFe& nfe) {
  std::string saida;
  // The second argument selects the appending overload, so this is not recursion. As the buffer
  // starts empty, the result holds exactly one document.
  ModeloParaJson(nfe, saida);
  // A returned local is moved or built in place, so a large document is not copied.
  return saida;
}

}  // namespace nfe
