#include "nfe/leitura/leitor_nfe.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "nfe/base/erros.h"
#include "nfe/leitura/leitor_eventos.h"
#include "nfe/leitura/leitor_itens.h"
#include "nfe/leitura/tipo_campo.h"
#include "nfe/modelo/modelo.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/base/texto.h"
#include "nfe/leitura/valor_campo.h"

namespace nfe {

namespace {

// Reads one field of the current group and stores it converted to the type of the
// destination; one call per row of a tag table.
class Campos {
 public:
  // Borrows the reader and remembers no group: a row reads from the group that is current when it
  // is called, so an ExtrairGrupo between two rows changes where the second one looks.
  explicit Campos(TLeitor& leitor) : leitor_(leitor) {}

  // The text is copied into the field's own storage, not built apart and moved in.
  void Texto(std::string& destino, const NomeTag& tag) {
    // The view may point into apoio_ when the text held character references, so it is copied
    // before another read reuses that buffer.
    destino.assign(leitor_.LerTextoVista(tag, apoio_));
  }
  // Keeps the trimmed text as written, with no decoding of character references.
  void Bruto(std::string& destino, const NomeTag& tag) { destino = leitor_.LerTextoBruto(tag); }
  // An absent tag reads as 0, which PaisPadrao and the cNF check in LerIde take to mean "not
  // given".
  void Inteiro(std::int32_t& destino, const NomeTag& tag) { destino = leitor_.LerInteiro(tag); }
  // In LerMoedaNoGrupo every decimal type goes through the same TextoParaMoeda call, so the number
  // of decimals in tipo does not round the amount there.
  void Moeda(cur& destino, const NomeTag& tag, TTipoCampo tipo = TTipoCampo::tcDecimal2) {
    destino = leitor_.LerMoeda(tipo, tag);
  }
  // For quantities kept as double rather than cur. An absent tag, or text that is not a number,
  // gives 0.
  void Decimal(double& destino, const NomeTag& tag, TTipoCampo tipo) {
    destino = leitor_.LerReal(tipo, tag);
  }
  // tipo says which form the text has (date, time or both); a malformed value raises, and the
  // exception leaves LerNFe.
  void Data(dt& destino, const NomeTag& tag, TTipoCampo tipo) {
    destino = leitor_.LerCampo(tipo, tag).ComoDataHora();
  }
  // A coded field: an absent or unknown code stores the table's first entry.
  template <typename E>
  void Codigo(E& destino, const NomeTag& tag) {
    // Needed by the call but not looked at, so an unknown code cannot be told from the table's
    // first entry afterwards.
    bool ok = false;
    destino = CodigoParaEnumerado<E>(leitor_.LerTextoVista(tag, apoio_), ok);
  }
  // CNPJ is tried first and CPF only when CNPJ is blank, both in the current group, so the group
  // must belong to the one party wanted.
  void CNPJCPF(std::string& destino) { destino = leitor_.LerCNPJouCPF(); }

 private:
  TLeitor& leitor_;
  std::string apoio_;  // a decoded code, while it is looked up
};

// Clears the collection and adds one item per occurrence of the group at that level,
// reading each through ler while the tag reader's current group is that occurrence.
template <typename Colecao, typename Ler>
void Repetir(TLeitor& leitor, int nivel, const NomeTag& grupo, Colecao& colecao, Ler ler) {
  // Runs even when the group never occurs, so a collection read through here ends up empty rather
  // than keeping old items.
  colecao.Clear();
  // The first occurrence not found ends the loop: with two groups, calls 1 and 2 cut them and call
  // 3 returns empty. That last call also leaves the current group empty, so a caller must extract
  // again before reading more rows.
  for (int i = 0; !leitor.ExtrairGrupo(nivel, grupo, {}, i + 1).empty(); ++i) {
    // ler may extract deeper levels, but must leave level nivel - 1 alone, since the next
    // occurrence is searched in that text.
    ler(colecao.Add());
  }
}

// The cancellation an nfeProc may carry after its protNFe, on its own (retEvento) or
// with the request (procEventoNFe, whose evento names the authorisation's protocol:
// only retEvento holds the cancellation's). The first registered cancellation of this
// invoice counts; events of other types or of another key are left alone.
void LerCancelamento(TLeitor& leitor, TNFe& NFe) {
  NFe.cancelamento = TCancelamentoNFe{};
  // Most invoices carry no answer at all: the tag index says so without a search.
  if (leitor.ExtrairGrupo(1, "retEvento").empty()) return;
  std::string_view chave = NFe.infNFe.ID;
  if (chave.starts_with("NFe")) chave.remove_prefix(3);
  for (const EventoNFe& evento : LerEventos(leitor.Arquivo())) {
    const bool cancelamento = evento.tpEvento == 110111 || evento.tpEvento == 110112;
    if (!cancelamento || !evento.Registrado() || (!evento.chNFe.empty() && evento.chNFe != chave)) continue;
    NFe.cancelamento.tpEvento = evento.tpEvento;
    NFe.cancelamento.cStat = evento.cStat;
    NFe.cancelamento.nProt = evento.nProt;
    NFe.cancelamento.dhRegEvento =
        ConverterCampo(TTipoCampo::tcDataHora, "dhRegEvento", evento.dhRegEvento).ComoDataHora();
    return;
  }
}

// Country defaults for an address that does not give its own.
template <typename Endereco>
void PaisPadrao(Endereco& endereco) {
  // The two defaults are independent: an address that gives xPais but no cPais keeps its name and
  // gets only the code.
  if (endereco.cPais == 0) endereco.cPais = 1058;
  if (endereco.xPais.empty()) endereco.xPais = "BRASIL";
}

// Serves both enderEmit and enderDest, so the caller must have made the address itself the current
// group.
template <typename Endereco>
void LerEndereco(Campos& c, Endereco& e) {
  c.Texto(e.xLgr, "xLgr");
  c.Texto(e.nro, "nro");
  c.Texto(e.xCpl, "xCpl");
  c.Texto(e.xBairro, "xBairro");
  c.Inteiro(e.cMun, "cMun");
  c.Texto(e.xMun, "xMun");
  c.Texto(e.UF, "UF");
  // Stored as a number, so leading zeros are not kept: 01310100 becomes 1310100.
  c.Inteiro(e.CEP, "CEP");
  c.Inteiro(e.cPais, "cPais");
  c.Texto(e.xPais, "xPais");
  c.Texto(e.fone, "fone");
  // Must follow the rows above, which would otherwise overwrite the defaults with 0 and empty
  // text.
  PaisPadrao(e);
}

// retirada and entrega share their rows.
template <typename Local>
void LerLocal(Campos& c, Local& l) {
  c.CNPJCPF(l.CNPJCPF);
  c.Texto(l.xLgr, "xLgr");
  c.Texto(l.nro, "nro");
  c.Texto(l.xCpl, "xCpl");
  c.Texto(l.xBairro, "xBairro");
  c.Inteiro(l.cMun, "cMun");
  c.Texto(l.xMun, "xMun");
  c.Texto(l.UF, "UF");
}

// Rows skipped for the document's version leave the model's value untouched, unlike rows whose tag
// is merely absent, which store 0, empty text or the first code.
void LerIde(Campos& c, TNFe& nfe) {
  const bool v3 = nfe.infNFe.Versao() >= 3.0;
  TIde& ide = nfe.Ide;
  c.Inteiro(ide.cUF, "cUF");
  c.Inteiro(ide.cNF, "cNF");
  c.Texto(ide.natOp, "natOp");
  c.Codigo(ide.indPag, "indPag");
  c.Inteiro(ide.modelo, "mod");
  c.Inteiro(ide.serie, "serie");
  c.Inteiro(ide.nNF, "nNF");
  if (v3) {
    // From 3.0 on, one tag holds date and time together; earlier layouts give the exit time apart,
    // in hSaiEnt, which stays unset here.
    c.Data(ide.dEmi, "dhEmi", TTipoCampo::tcDataHora);
    c.Data(ide.dSaiEnt, "dhSaiEnt", TTipoCampo::tcDataHora);
  } else {
    c.Data(ide.dEmi, "dEmi", TTipoCampo::tcData);
    c.Data(ide.dSaiEnt, "dSaiEnt", TTipoCampo::tcData);
    c.Data(ide.hSaiEnt, "hSaiEnt", TTipoCampo::tcHora);
  }
  c.Codigo(ide.tpNF, "tpNF");
  if (v3) c.Codigo(ide.idDest, "idDest");
  c.Inteiro(ide.cMunFG, "cMunFG");
  c.Codigo(ide.tpImp, "tpImp");
  c.Codigo(ide.tpEmis, "tpEmis");
  c.Inteiro(ide.cDV, "cDV");
  c.Codigo(ide.tpAmb, "tpAmb");
  c.Codigo(ide.finNFe, "finNFe");
  if (v3) {
    c.Codigo(ide.indFinal, "indFinal");
    c.Codigo(ide.indPres, "indPres");
  }
  c.Codigo(ide.procEmi, "procEmi");
  c.Texto(ide.verProc, "verProc");
  c.Data(ide.dhCont, "dhCont", TTipoCampo::tcDataHora);
  c.Texto(ide.xJust, "xJust");
  if (nfe.infNFe.Versao() >= 4.0) {
    c.Inteiro(ide.cMunFGIBS, "cMunFGIBS");
    c.Data(ide.dPrevEntrega, "dPrevEntrega", TTipoCampo::tcData);
    c.Texto(ide.tpNFDebito, "tpNFDebito");
    c.Texto(ide.tpNFCredito, "tpNFCredito");
  }
  // The invoice's random code is never 0 in a valid key; -2 marks it as not given.
  if (ide.cNF == 0) ide.cNF = -2;
}

// An NFref of one kind also feeds the rows of another kind that share a tag name:
// the rows are read from the NFref group as a whole.
void LerNFref(TLeitor& leitor, Campos& c, TNFrefCollectionItem& ref) {
  c.Bruto(ref.refNFe, "refNFe");
  // The content of refNF is fetched only to learn whether that kind is present. Tag names match
  // whole, so refNFe and refNFP do not count as refNF, and the fetch does not move the current
  // group: the rows below still read from NFref.
  if (!Aparar(leitor.LerCampo(TTipoCampo::tcTextoBruto, "refNF").ComoTexto()).empty()) {
    c.Inteiro(ref.RefNF.cUF, "cUF");
    c.Bruto(ref.RefNF.AAMM, "AAMM");
    c.Bruto(ref.RefNF.CNPJ, "CNPJ");
    c.Inteiro(ref.RefNF.modelo, "mod");
    c.Inteiro(ref.RefNF.serie, "serie");
    c.Inteiro(ref.RefNF.nNF, "nNF");
  }
  if (!Aparar(leitor.LerCampo(TTipoCampo::tcTextoBruto, "refNFP").ComoTexto()).empty()) {
    c.Inteiro(ref.RefNFP.cUF, "cUF");
    c.Bruto(ref.RefNFP.AAMM, "AAMM");
    c.CNPJCPF(ref.RefNFP.CNPJCPF);
    c.Bruto(ref.RefNFP.IE, "IE");
    // Text that receives the integer read, so a model written 04 is stored as 4.
    ref.RefNFP.modelo = leitor.LerCampo(TTipoCampo::tcInteiro, "mod").ComoTexto();
    c.Inteiro(ref.RefNFP.serie, "serie");
    c.Inteiro(ref.RefNFP.nNF, "nNF");
  }
  c.Bruto(ref.refCTe, "refCTe");
  c.Codigo(ref.RefECF.modelo, "mod");
  c.Texto(ref.RefECF.nECF, "nECF");
  c.Texto(ref.RefECF.nCOO, "nCOO");
}

// The current group is the whole emit, enderEmit included. None of these tag names is also read by
// LerEndereco; a new row sharing a name with the address could pick up the address's value when
// emit lacks its own.
void LerEmit(Campos& c, TEmit& emit) {
  c.CNPJCPF(emit.CNPJCPF);
  c.Texto(emit.xNome, "xNome");
  c.Texto(emit.xFant, "xFant");
  c.Texto(emit.IE, "IE");
  c.Texto(emit.IEST, "IEST");
  c.Texto(emit.IM, "IM");
  c.Texto(emit.CNAE, "CNAE");
  c.Codigo(emit.CRT, "CRT");
}

// Both dates are plain dates in every version, unlike the emission date of ide.
void LerAvulsa(Campos& c, TAvulsa& a) {
  c.Texto(a.CNPJ, "CNPJ");
  c.Texto(a.xOrgao, "xOrgao");
  c.Texto(a.matr, "matr");
  c.Texto(a.xAgente, "xAgente");
  c.Texto(a.fone, "fone");
  c.Texto(a.UF, "UF");
  c.Texto(a.nDAR, "nDAR");
  c.Data(a.dEmi, "dEmi", TTipoCampo::tcData);
  c.Moeda(a.vDAR, "vDAR");
  c.Texto(a.repEmi, "repEmi");
  c.Data(a.dPag, "dPag", TTipoCampo::tcData);
}

// v3 means layout 3.0 or later. As with emit, the nested address is part of the text searched.
void LerDest(Campos& c, TDest& dest, bool v3) {
  c.CNPJCPF(dest.CNPJCPF);
  if (v3) c.Texto(dest.idEstrangeiro, "idEstrangeiro");
  c.Texto(dest.xNome, "xNome");
  if (v3) c.Codigo(dest.indIEDest, "indIEDest");
  c.Texto(dest.IE, "IE");
  c.Texto(dest.ISUF, "ISUF");
  if (v3) c.Texto(dest.IM, "IM");
  c.Texto(dest.Email, "email");
}

// The groups of ide that the tax reform added; ide is the group at level 1.
void LerIdeReforma(TLeitor& leitor, Campos& c, TIde& ide) {
  if (!leitor.ExtrairGrupo(2, "gCompraGov").empty()) {
    c.Texto(ide.gCompraGov.tpEnteGov, "tpEnteGov");
    c.Moeda(ide.gCompraGov.pRedutor, "pRedutor", TTipoCampo::tcDecimal4);
    c.Texto(ide.gCompraGov.tpOperGov, "tpOperGov");
  }
  if (!leitor.ExtrairGrupo(2, "gPagAntecipado").empty()) {
    // An extracted group includes its own start and end tags, so the refNFe element can be both
    // the group and the row read from it.
    Repetir(leitor, 3, "refNFe", ide.gPagAntecipado,
            [&](TgPagAntecipadoCollectionItem& p) { c.Bruto(p.refNFe, "refNFe"); });
  }
}

// The totals of the tax reform; total is the group at level 1.
void LerTotalReforma(TLeitor& leitor, Campos& c, TTotal& total) {
  // Read before any extraction below, while total itself is still the current group.
  c.Moeda(total.vNFTot, "vNFTot");
  if (!leitor.ExtrairGrupo(2, "ISTot").empty()) c.Moeda(total.ISTot.vIS, "vIS");
  // Returning here does not disturb LerTotal: level 1 still holds total, where its level 2
  // searches look.
  if (leitor.ExtrairGrupo(2, "IBSCBSTot").empty()) return;
  TIBSCBSTot& t = total.IBSCBSTot;
  c.Moeda(t.vBCIBSCBS, "vBCIBSCBS");
  // vCredPres and vCredPresCondSus occur under gIBS and gCBS alike, so each is read only after its
  // own group has been extracted.
  if (!leitor.ExtrairGrupo(3, "gIBS").empty()) {
    c.Moeda(t.gIBS.vIBS, "vIBS");
    c.Moeda(t.gIBS.vCredPres, "vCredPres");
    c.Moeda(t.gIBS.vCredPresCondSus, "vCredPresCondSus");
    // Comes after the gIBS rows because it narrows the current group. vDif and vDevTrib repeat in
    // gIBSUF, gIBSMun and gCBS, and only the extraction tells them apart.
    if (!leitor.ExtrairGrupo(4, "gIBSUF").empty()) {
      c.Moeda(t.gIBS.gIBSUF.vDif, "vDif");
      c.Moeda(t.gIBS.gIBSUF.vDevTrib, "vDevTrib");
      c.Moeda(t.gIBS.gIBSUF.vIBSUF, "vIBSUF");
    }
    if (!leitor.ExtrairGrupo(4, "gIBSMun").empty()) {
      c.Moeda(t.gIBS.gIBSMun.vDif, "vDif");
      c.Moeda(t.gIBS.gIBSMun.vDevTrib, "vDevTrib");
      c.Moeda(t.gIBS.gIBSMun.vIBSMun, "vIBSMun");
    }
  }
  // Searched in level 2, which is still IBSCBSTot: the level 4 extractions above did not replace
  // it.
  if (!leitor.ExtrairGrupo(3, "gCBS").empty()) {
    c.Moeda(t.gCBS.vDif, "vDif");
    c.Moeda(t.gCBS.vDevTrib, "vDevTrib");
    c.Moeda(t.gCBS.vCBS, "vCBS");
    c.Moeda(t.gCBS.vCredPres, "vCredPres");
    c.Moeda(t.gCBS.vCredPresCondSus, "vCredPresCondSus");
  }
  if (!leitor.ExtrairGrupo(3, "gMono").empty()) {
    c.Moeda(t.gMono.vIBSMono, "vIBSMono");
    c.Moeda(t.gMono.vCBSMono, "vCBSMono");
    c.Moeda(t.gMono.vIBSMonoReten, "vIBSMonoReten");
    c.Moeda(t.gMono.vCBSMonoReten, "vCBSMonoReten");
    c.Moeda(t.gMono.vIBSMonoRet, "vIBSMonoRet");
    c.Moeda(t.gMono.vCBSMonoRet, "vCBSMonoRet");
  }
  if (!leitor.ExtrairGrupo(3, "gEstornoCred").empty()) {
    c.Moeda(t.gEstornoCred.vIBSEstCred, "vIBSEstCred");
    c.Moeda(t.gEstornoCred.vCBSEstCred, "vCBSEstCred");
  }
}

void LerTotal(TLeitor& leitor, Campos& c, TTotal& total, bool v3, bool v4) {
  // Has to come first: it reads vNFTot from the current group, which is total only until ICMSTot
  // is extracted.
  if (v4) LerTotalReforma(leitor, c, total);
  if (!leitor.ExtrairGrupo(2, "ICMSTot").empty()) {
    TICMSTot& t = total.ICMSTot;
    c.Moeda(t.vBC, "vBC");
    c.Moeda(t.vICMS, "vICMS");
    c.Moeda(t.vICMSDeson, "vICMSDeson");
    c.Moeda(t.vFCPUFDest, "vFCPUFDest");
    c.Moeda(t.vICMSUFDest, "vICMSUFDest");
    c.Moeda(t.vICMSUFRemet, "vICMSUFRemet");
    c.Moeda(t.vFCP, "vFCP");
    c.Moeda(t.vBCST, "vBCST");
    c.Moeda(t.vST, "vST");
    c.Moeda(t.vFCPST, "vFCPST");
    c.Moeda(t.vFCPSTRet, "vFCPSTRet");
    c.Moeda(t.vProd, "vProd");
    c.Moeda(t.vFrete, "vFrete");
    c.Moeda(t.vSeg, "vSeg");
    c.Moeda(t.vDesc, "vDesc");
    c.Moeda(t.vII, "vII");
    c.Moeda(t.vIPI, "vIPI");
    c.Moeda(t.vIPIDevol, "vIPIDevol");
    c.Moeda(t.vPIS, "vPIS");
    c.Moeda(t.vCOFINS, "vCOFINS");
    c.Moeda(t.vOutro, "vOutro");
    c.Moeda(t.vNF, "vNF");
    c.Moeda(t.vTotTrib, "vTotTrib");
  }
  // vBC, vPIS, vCOFINS and vOutro are also tags of ICMSTot, so these rows depend on this
  // extraction having succeeded.
  if (!leitor.ExtrairGrupo(2, "ISSQNtot").empty()) {
    TISSQNtot& t = total.ISSQNtot;
    c.Moeda(t.vServ, "vServ");
    c.Moeda(t.vBC, "vBC");
    c.Moeda(t.vISS, "vISS");
    c.Moeda(t.vPIS, "vPIS");
    c.Moeda(t.vCOFINS, "vCOFINS");
    if (v3) {
      c.Data(t.dCompet, "dCompet", TTipoCampo::tcData);
      c.Moeda(t.vDeducao, "vDeducao");
      c.Moeda(t.vOutro, "vOutro");
      c.Moeda(t.vDescIncond, "vDescIncond");
      c.Moeda(t.vDescCond, "vDescCond");
      c.Moeda(t.vISSRet, "vISSRet");
      c.Codigo(t.cRegTrib, "cRegTrib");
    }
  }
  if (!leitor.ExtrairGrupo(2, "retTrib").empty()) {
    TretTrib& t = total.retTrib;
    c.Moeda(t.vRetPIS, "vRetPIS");
    c.Moeda(t.vRetCOFINS, "vRetCOFINS");
    c.Moeda(t.vRetCSLL, "vRetCSLL");
    c.Moeda(t.vBCIRRF, "vBCIRRF");
    c.Moeda(t.vIRRF, "vIRRF");
    c.Moeda(t.vBCRetPrev, "vBCRetPrev");
    c.Moeda(t.vRetPrev, "vRetPrev");
  }
}

// The inner groups are searched at level 2 whether or not transp itself was found.
void LerTransp(TLeitor& leitor, Campos& c, TTransp& transp) {
  if (!leitor.ExtrairGrupo(1, "transp").empty()) {
    c.Codigo(transp.modFrete, "modFrete");
    c.Texto(transp.vagao, "vagao");
    c.Texto(transp.balsa, "balsa");
  }
  if (!leitor.ExtrairGrupo(2, "transporta").empty()) {
    TTransporta& t = transp.Transporta;
    c.CNPJCPF(t.CNPJCPF);
    c.Texto(t.xNome, "xNome");
    c.Texto(t.IE, "IE");
    c.Texto(t.xEnder, "xEnder");
    c.Texto(t.xMun, "xMun");
    c.Texto(t.UF, "UF");
  }
  if (!leitor.ExtrairGrupo(2, "retTransp").empty()) {
    TretTransp& r = transp.retTransp;
    c.Moeda(r.vServ, "vServ");
    c.Moeda(r.vBCRet, "vBCRet");
    c.Moeda(r.pICMSRet, "pICMSRet");
    c.Moeda(r.vICMSRet, "vICMSRet");
    c.Bruto(r.CFOP, "CFOP");
    // Strict: an empty or non-numeric municipality raises instead of reading as 0.
    r.cMunFG = leitor.LerCampo(TTipoCampo::tcTexto, "cMunFG").ComoInteiro();
  }
  if (!leitor.ExtrairGrupo(2, "veicTransp").empty()) {
    c.Texto(transp.veicTransp.placa, "placa");
    c.Texto(transp.veicTransp.UF, "UF");
    c.Texto(transp.veicTransp.RNTC, "RNTC");
  }
  Repetir(leitor, 2, "reboque", transp.Reboque, [&](TreboqueCollectionItem& r) {
    c.Texto(r.placa, "placa");
    c.Texto(r.UF, "UF");
    c.Texto(r.RNTC, "RNTC");
  });
  Repetir(leitor, 2, "vol", transp.Vol, [&](TVolCollectionItem& v) {
    c.Inteiro(v.qVol, "qVol");
    c.Texto(v.esp, "esp");
    c.Texto(v.marca, "marca");
    c.Texto(v.nVol, "nVol");
    c.Moeda(v.pesoL, "pesoL", TTipoCampo::tcDecimal3);
    c.Moeda(v.pesoB, "pesoB", TTipoCampo::tcDecimal3);
    // Last in the item because it leaves the current group empty. Level 2 still holds this vol, so
    // only its own seals are found, and the next vol is searched from level 1 as before.
    Repetir(leitor, 3, "lacres", v.Lacres,
            [&](TLacresCollectionItem& l) { c.Texto(l.nLacre, "nLacre"); });
  });
}

void LerCobr(TLeitor& leitor, Campos& c, TCobr& cobr) {
  // Leaves before Repetir can clear cobr.Dup, so without cobr the model keeps the instalments it
  // had.
  if (leitor.ExtrairGrupo(1, "cobr").empty()) return;
  // fat and dup are searched in the whole text, once cobr is known to be there.
  if (!leitor.ExtrairGrupo(1, "fat").empty()) {
    c.Texto(cobr.Fat.nFat, "nFat");
    c.Moeda(cobr.Fat.vOrig, "vOrig");
    c.Moeda(cobr.Fat.vDesc, "vDesc");
    c.Moeda(cobr.Fat.vLiq, "vLiq");
  }
  Repetir(leitor, 1, "dup", cobr.Dup, [&](TDupCollectionItem& d) {
    c.Texto(d.nDup, "nDup");
    c.Data(d.dVenc, "dVenc", TTipoCampo::tcData);
    c.Moeda(d.vDup, "vDup");
  });
}

// Layout 4.00 lists the payments as detPag inside one pag holding the change;
// layout 3.10 repeats pag itself; 2.00 has no payment group.
void LerPagamento(TLeitor& leitor, Campos& c, TNFe& nfe) {
  const double versao = nfe.infNFe.Versao();
  // Also before the clearing, so an older layout leaves nfe.pag as it was.
  if (versao < 3.0) return;
  nfe.pag.Clear();
  NomeTag repetido = "pag";
  if (versao >= 4.0) {
    // Repetir clears nfe.pag once more after this, so vTroco survives only while Clear removes the
    // items and nothing else.
    if (!leitor.ExtrairGrupo(1, "pag").empty()) c.Moeda(nfe.pag.vTroco, "vTroco");
    repetido = "detPag";
  }
  // Two payments give two items in either layout: two detPag inside one pag in 4.00, two pag in
  // 3.10.
  Repetir(leitor, 1, repetido, nfe.pag, [&](TpagCollectionItem& p) {
    c.Codigo(p.indPag, "indPag");
    c.Codigo(p.tPag, "tPag");
    c.Moeda(p.vPag, "vPag");
    // Level 1 holds the payment being read, so the card data found is this payment's and not a
    // neighbour's.
    if (!leitor.ExtrairGrupo(2, "card").empty()) {
      c.Codigo(p.tpIntegra, "tpIntegra");
      c.Texto(p.CNPJ, "CNPJ");
      c.Codigo(p.tBand, "tBand");
      c.Texto(p.cAut, "cAut");
    }
  });
}

void LerInfAdic(TLeitor& leitor, Campos& c, TInfAdic& inf) {
  if (!leitor.ExtrairGrupo(1, "infAdic").empty()) {
    c.Texto(inf.infAdFisco, "infAdFisco");
    c.Texto(inf.infCpl, "infCpl");
  }
  Repetir(leitor, 2, "obsCont", inf.obsCont, [&](TobsContCollectionItem& o) {
    // The group's text begins with the obsCont start tag, so the attribute is found there, ahead
    // of the content.
    o.xCampo = leitor.LerAtributo("xCampo");
    c.Texto(o.xTexto, "xTexto");
  });
  Repetir(leitor, 2, "obsFisco", inf.obsFisco, [&](TobsFiscoCollectionItem& o) {
    o.xCampo = leitor.LerAtributo("xCampo");
    c.Texto(o.xTexto, "xTexto");
  });
  Repetir(leitor, 2, "procRef", inf.procRef, [&](TprocRefCollectionItem& p) {
    c.Texto(p.nProc, "nProc");
    c.Codigo(p.indProc, "indProc");
  });
}

void LerCana(TLeitor& leitor, Campos& c, TCana& cana) {
  if (!leitor.ExtrairGrupo(1, "cana").empty()) {
    c.Texto(cana.safra, "safra");
    c.Texto(cana.ref, "ref");
    c.Decimal(cana.qTotMes, "qTotMes", TTipoCampo::tcDecimal10);
    c.Decimal(cana.qTotAnt, "qTotAnt", TTipoCampo::tcDecimal10);
    c.Decimal(cana.qTotGer, "qTotGer", TTipoCampo::tcDecimal10);
    c.Moeda(cana.vFor, "vFor");
    c.Moeda(cana.vTotDed, "vTotDed");
    c.Moeda(cana.vLiqFor, "vLiqFor");
  }
  Repetir(leitor, 2, "forDia", cana.fordia, [&](TForDiaCollectionItem& f) {
    // A missing dia reads as empty text, which the conversion refuses, ending the whole reading.
    f.dia = TValorCampo::Texto(leitor.LerAtributo("dia")).ComoInteiro();  // strict
    c.Moeda(f.qtde, "qtde", TTipoCampo::tcDecimal10);
  });
  Repetir(leitor, 2, "deduc", cana.deduc, [&](TDeducCollectionItem& d) {
    c.Texto(d.xDed, "xDed");
    c.Moeda(d.vDed, "vDed");
  });
}

// Removes the first occurrence of marca, if any.
void RemoverPrimeira(std::string& texto, std::string_view marca) {
  const auto pos = texto.find(marca);
  if (pos != std::string::npos) texto.erase(pos, marca.size());
}

}  // namespace

bool TNFeR::LerNFe() {
  TLeitor& leitor = Leitor;
  Campos c(leitor);
  // The reader stays with its invoice; the document's tag index need not.
  struct Descarte {
    TLeitor& leitor;
    ~Descarte() { leitor.DescartarIndice(); }
  } descarte{leitor};

  leitor.DefinirGrupo(leitor.Arquivo());
  // The item numbers' attributes use the same quote as the version attribute.
  const char aspas = leitor.Arquivo().find("versao=\"") != std::string::npos ? '"' : '\'';

  NFe.infNFe.ID = leitor.LerAtributo("Id=", "infNFe");
  if (ApenasDigitos(NFe.infNFe.ID).empty()) {
    throw std::runtime_error("Não encontrei o atributo: Id");
  }
  const std::string versao = leitor.LerAtributo("versao=", "infNFe");
  if (TextoParaDecimalPadrao(versao, -1) == -1) {
    throw std::runtime_error("Não encontrei o atributo: versao");
  }
  NFe.infNFe.DefinirVersao(TextoParaDecimal(versao));
  const bool v3 = NFe.infNFe.Versao() >= 3.0;

  if (!leitor.ExtrairGrupo(1, "ide").empty()) {
    LerIde(c, NFe);
    leitor.ExtrairGrupo(1, "ide");
    Repetir(leitor, 2, "NFref", NFe.Ide.NFref,
            [&](TNFrefCollectionItem& ref) { LerNFref(leitor, c, ref); });
    if (NFe.infNFe.Versao() >= 4.0) LerIdeReforma(leitor, c, NFe.Ide);
  }

  if (!leitor.ExtrairGrupo(1, "emit").empty()) LerEmit(c, NFe.Emit);
  if (!leitor.ExtrairGrupo(1, "emit").empty() && !leitor.ExtrairGrupo(2, "enderEmit").empty()) {
    LerEndereco(c, NFe.Emit.EnderEmit);
  }

  if (!leitor.ExtrairGrupo(1, "avulsa").empty()) LerAvulsa(c, NFe.Avulsa);

  if (!leitor.ExtrairGrupo(1, "dest").empty()) {
    LerDest(c, NFe.Dest, v3);
    leitor.ExtrairGrupo(1, "dest");
    if (!leitor.ExtrairGrupo(2, "enderDest").empty()) LerEndereco(c, NFe.Dest.EnderDest);
  } else {
    NFe.Dest.indIEDest = TvxindIEDest::inNaoContribuinte;
  }

  if (!leitor.ExtrairGrupo(1, "retirada").empty()) LerLocal(c, NFe.Retirada);
  if (!leitor.ExtrairGrupo(1, "entrega").empty()) LerLocal(c, NFe.Entrega);

  Repetir(leitor, 1, "autXML", NFe.autXML, [&](TautXMLCollectionItem& a) { c.CNPJCPF(a.CNPJCPF); });

  LerItens(leitor, NFe, aspas);

  if (!leitor.ExtrairGrupo(1, "total").empty()) {
    LerTotal(leitor, c, NFe.Total, v3, NFe.infNFe.Versao() >= 4.0);
  }
  LerTransp(leitor, c, NFe.Transp);
  LerCobr(leitor, c, NFe.Cobr);
  LerPagamento(leitor, c, NFe);
  LerInfAdic(leitor, c, NFe.InfAdic);

  if (!leitor.ExtrairGrupo(1, "exporta").empty()) {
    TExporta& e = NFe.exporta;
    c.Texto(e.UFembarq, "UFEmbarq");
    c.Texto(e.xLocEmbarq, "xLocEmbarq");
    c.Texto(e.UFSaidaPais, "UFSaidaPais");
    c.Texto(e.xLocExporta, "xLocExporta");
    c.Texto(e.xLocDespacho, "xLocDespacho");
  }
  if (!leitor.ExtrairGrupo(1, "compra").empty()) {
    c.Texto(NFe.compra.xNEmp, "xNEmp");
    c.Texto(NFe.compra.xPed, "xPed");
    c.Texto(NFe.compra.xCont, "xCont");
  }
  LerCana(leitor, c, NFe.cana);

  // The signature belongs to no group of its own level: read over the whole text.
  leitor.DefinirGrupo(leitor.Arquivo());
  NFe.signature.URI = leitor.LerAtributo("Reference URI=");
  c.Texto(NFe.signature.DigestValue, "DigestValue");
  c.Texto(NFe.signature.SignatureValue, "SignatureValue");
  c.Texto(NFe.signature.X509Certificate, "X509Certificate");

  if (!leitor.ExtrairGrupo(1, "infNFeSupl").empty()) {
    c.Texto(NFe.infNFeSupl.qrCode, "qrCode");
    c.Texto(NFe.infNFeSupl.urlChave, "urlChave");
    // The QR code's URL is usually wrapped in CDATA; keep the URL only.
    RemoverPrimeira(NFe.infNFeSupl.qrCode, "<![CDATA[");
    RemoverPrimeira(NFe.infNFeSupl.qrCode, "]]>");
  }

  // Read from protNFe as a whole: infProt holds the same tags and nothing else.
  if (!leitor.ExtrairGrupo(1, "protNFe").empty()) {
    TProcNFe& p = NFe.procNFe;
    c.Codigo(p.tpAmb, "tpAmb");
    c.Texto(p.verAplic, "verAplic");
    c.Texto(p.chNFe, "chNFe");
    c.Data(p.dhRecbto, "dhRecbto", TTipoCampo::tcDataHora);
    c.Texto(p.nProt, "nProt");
    c.Texto(p.digVal, "digVal");
    c.Inteiro(p.cStat, "cStat");
    c.Texto(p.xMotivo, "xMotivo");
  }
  LerCancelamento(leitor, NFe);
  return true;
}

}  // namespace nfe
