// The tax-reform groups of 2026 (IBS, CBS, IS) are read into the model and the JSON:
// a hand-written credit note that fills every group once, and small items for the
// groups an item carries instead of gIBSCBS, read by both item roads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "nfe/base/data_hora.h"
#include "nfe/json/json_modelo.h"
#include "nfe/leitura/leitor_itens.h"
#include "nfe/leitura/leitor_nfe.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/modelo/modelo.h"
#include "nfe/modelo/tabelas_codigo.h"

namespace nfe {
namespace {

using std::string;

// Opens the fixture in binary mode so its line ends and bytes reach the reader as stored. A file
// that cannot be opened raises nothing here: the stream copies no characters and the result is an
// empty string, which is why the first test asserts on the text before it parses it.
string LerArquivo(const string& nome) {
  std::ifstream entrada(std::filesystem::path(QUELTRA_FIXTURES_DIR) / "nfe" / nome,
                        std::ios::binary);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  return conteudo.str();
}

// Runs the whole note reader, which writes into the nfe it was built on, so the model must exist
// before the reader and is returned after it. The check is an EXPECT because an ASSERT returns
// void and cannot stand in a function with a result; after a failed read the caller still gets
// whatever was filled.
TNFe LerNota(const string& texto) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(texto);
  EXPECT_TRUE(leitor.LerNFe());
  return nfe;
}

// The Texto overloads bring amounts, enumerations and integers to one text form, so a single table
// can compare them all. Amounts lose their trailing zeros on the way: an element holding 65.40 is
// expected as 65.4.
string Texto(cur valor) { return valor.ParaTexto(); }
// Takes any type that is not exactly cur, std::int32_t or another overload's parameter. A bool
// would also land here, because an exact template match beats a conversion to std::int32_t; the
// dPrevEntrega row therefore casts its comparison to std::int32_t and expects 1.
template <typename E>
string Texto(E valor) {
  return string(NomeEnumerado(valor));
}
string Texto(std::int32_t valor) { return std::to_string(valor); }

constexpr char kNotaCredito[] = "nfe_reforma_tributaria_nota_credito.xml";

// Reads one note through LerNota and compares the model field by field. The first item carries
// rates, reductions and credits, the second carries single-phase taxation, so a value that strays
// from one item or group into another shows up as a wrong text in some row.
TEST(LeitorReformaTributaria, CreditNoteFillsEveryGroupOfTheReform) {
  const string texto = LerArquivo(kNotaCredito);
  // Stops here when the fixture was not found, so the failure points at the file and not at a
  // hundred empty fields.
  ASSERT_FALSE(texto.empty());
  const TNFe nfe = LerNota(texto);
  // Must be an ASSERT: the references below take items 0 and 1, and a shorter list would leave
  // them nothing to refer to.
  ASSERT_EQ(nfe.Det.Count(), 2);
  // These references point into nfe, which therefore has to stay alive and unchanged until the
  // last row has been checked.
  const TIde& ide = nfe.Ide;
  const TDetCollectionItem& bebida = nfe.Det.Items(0);
  const TDetCollectionItem& gasolina = nfe.Det.Items(1);
  const TIS& is = bebida.Imposto.IS;
  const TIBSCBS& ibscbs = bebida.Imposto.IBSCBS;
  const TgIBSCBS& g = ibscbs.gIBSCBS;
  const TgIBSCBSMono& mono = gasolina.Imposto.IBSCBS.gIBSCBSMono;
  const TIBSCBSTot& tot = nfe.Total.IBSCBSTot;

  // One row of the comparison: the path shown on failure, the value read as text, and the text
  // wanted. As lido is a std::string, comparing it with the character pointer compares contents
  // and not addresses.
  struct Caminho {
    const char* nome;
    string lido;
    const char* esperado;
  };
  // The amounts hang together, which helps when the fixture is edited. For gIBSUF, 0.1 reduced by
  // 40% is 0.06; 0.06% of 1000 is 0.60; 10% of that, 0.06, is deferred, leaving 0.54. With 0.49
  // for gIBSMun, vIBS is 1.03. The CBS rate 0.9 reduced by 40% is 0.54, giving 5.4. The government
  // rows take 10% off the regular ones, as in 0.1 to 0.09 and 9 to 8.1. Rows expecting 0 or an
  // empty text check that absent fields stay at their defaults as well as zeros written in the
  // note.
  const Caminho caminhos[] = {
      {"Ide.finNFe", Texto(ide.finNFe), "fnNotaCredito"},
      {"Ide.tpImp", Texto(ide.tpImp), "tiSimplificadoTipo2"},
      {"Ide.cMunFG", Texto(ide.cMunFG), "3550308"},
      {"Ide.cMunFGIBS", Texto(ide.cMunFGIBS), "3509502"},
      {"Ide.dPrevEntrega", Texto(std::int32_t(ide.dPrevEntrega == CodificarData(2026, 1, 20))),
       "1"},
      {"Ide.tpNFCredito", ide.tpNFCredito, "01"},
      {"Ide.tpNFDebito", ide.tpNFDebito, ""},
      {"Ide.NFref[0].refNFe", ide.NFref.Items(0).refNFe,
       "35251211222333000181550010000012001100001209"},
      {"Ide.gCompraGov.tpEnteGov", ide.gCompraGov.tpEnteGov, "1"},
      {"Ide.gCompraGov.pRedutor", Texto(ide.gCompraGov.pRedutor), "10"},
      {"Ide.gCompraGov.tpOperGov", ide.gCompraGov.tpOperGov, "2"},
      {"Ide.gPagAntecipado.Count", Texto(ide.gPagAntecipado.Count()), "2"},
      {"Ide.gPagAntecipado[1].refNFe", ide.gPagAntecipado.Items(1).refNFe,
       "35251111222333000181550010000011011100001101"},
      // The item's IS and prod both hold uTrib and qTrib: each keeps its own.
      {"Det[0].Prod.uTrib", bebida.Prod.uTrib, "CX"},
      {"Det[0].Prod.qTrib", Texto(bebida.Prod.qTrib), "1"},
      {"IS.CSTIS", is.CSTIS, "000"},
      {"IS.cClassTribIS", is.cClassTribIS, "000001"},
      {"IS.vBCIS", Texto(is.vBCIS), "1000"},
      {"IS.pIS", Texto(is.pIS), "2.5"},
      {"IS.pISEspec", Texto(is.pISEspec), "0.125"},
      {"IS.uTrib", is.uTrib, "LT"},
      {"IS.qTrib", Texto(is.qTrib), "20"},
      {"IS.vIS", Texto(is.vIS), "25"},
      // The ICMS group's CST is another element of the same name.
      {"Det[0].ICMS.CST", Texto(bebida.Imposto.ICMS.CST), "cst41"},
      {"IBSCBS.CST", ibscbs.CST, "200"},
      {"IBSCBS.cClassTrib", ibscbs.cClassTrib, "200001"},
      {"IBSCBS.indDoacao", ibscbs.indDoacao, "1"},
      {"gIBSCBS.vBC", Texto(g.vBC), "1000"},
      {"gIBSUF.pIBSUF", Texto(g.gIBSUF.pIBSUF), "0.1"},
      {"gIBSUF.gDif.pDif", Texto(g.gIBSUF.gDif.pDif), "10"},
      {"gIBSUF.gDif.vDif", Texto(g.gIBSUF.gDif.vDif), "0.06"},
      {"gIBSUF.gRed.pRedAliq", Texto(g.gIBSUF.gRed.pRedAliq), "40"},
      {"gIBSUF.gRed.pAliqEfet", Texto(g.gIBSUF.gRed.pAliqEfet), "0.06"},
      {"gIBSUF.gDevTrib.vDevTrib", Texto(g.gIBSUF.gDevTrib.vDevTrib), "0"},
      {"gIBSUF.vIBSUF", Texto(g.gIBSUF.vIBSUF), "0.54"},
      {"gIBSMun.pIBSMun", Texto(g.gIBSMun.pIBSMun), "0.05"},
      {"gIBSMun.gDevTrib.vDevTrib", Texto(g.gIBSMun.gDevTrib.vDevTrib), "0.01"},
      {"gIBSMun.gDif.pDif", Texto(g.gIBSMun.gDif.pDif), "0"},
      {"gIBSMun.vIBSMun", Texto(g.gIBSMun.vIBSMun), "0.49"},
      {"gIBSCBS.vIBS", Texto(g.vIBS), "1.03"},
      {"gCBS.pCBS", Texto(g.gCBS.pCBS), "0.9"},
      {"gCBS.gRed.pAliqEfet", Texto(g.gCBS.gRed.pAliqEfet), "0.54"},
      {"gCBS.vCBS", Texto(g.gCBS.vCBS), "5.4"},
      {"gTribRegular.CSTReg", g.gTribRegular.CSTReg, "000"},
      {"gTribRegular.cClassTribReg", g.gTribRegular.cClassTribReg, "000001"},
      {"gTribRegular.pAliqEfetRegIBSUF", Texto(g.gTribRegular.pAliqEfetRegIBSUF), "0.1"},
      {"gTribRegular.vTribRegIBSUF", Texto(g.gTribRegular.vTribRegIBSUF), "1"},
      {"gTribRegular.pAliqEfetRegIBSMun", Texto(g.gTribRegular.pAliqEfetRegIBSMun), "0.05"},
      {"gTribRegular.vTribRegIBSMun", Texto(g.gTribRegular.vTribRegIBSMun), "0.5"},
      {"gTribRegular.pAliqEfetRegCBS", Texto(g.gTribRegular.pAliqEfetRegCBS), "0.9"},
      {"gTribRegular.vTribRegCBS", Texto(g.gTribRegular.vTribRegCBS), "9"},
      {"gTribCompraGov.pAliqIBSUF", Texto(g.gTribCompraGov.pAliqIBSUF), "0.09"},
      {"gTribCompraGov.vTribIBSMun", Texto(g.gTribCompraGov.vTribIBSMun), "0.45"},
      {"gTribCompraGov.vTribCBS", Texto(g.gTribCompraGov.vTribCBS), "8.1"},
      {"gCredPresOper.vBCCredPres", Texto(ibscbs.gCredPresOper.vBCCredPres), "1000"},
      {"gCredPresOper.cCredPres", ibscbs.gCredPresOper.cCredPres, "01"},
      {"gIBSCredPres.pCredPres", Texto(ibscbs.gCredPresOper.gIBSCredPres.pCredPres), "1"},
      {"gIBSCredPres.vCredPres", Texto(ibscbs.gCredPresOper.gIBSCredPres.vCredPres), "10"},
      {"gCBSCredPres.pCredPres", Texto(ibscbs.gCredPresOper.gCBSCredPres.pCredPres), "0.5"},
      {"gCBSCredPres.vCredPres", Texto(ibscbs.gCredPresOper.gCBSCredPres.vCredPres), "0"},
      {"gCBSCredPres.vCredPresCondSus",
       Texto(ibscbs.gCredPresOper.gCBSCredPres.vCredPresCondSus), "5"},
      {"Det[0].vItem", Texto(bebida.vItem), "1031.43"},
      {"Det[0].infAdProd", bebida.infAdProd, "Credito sobre a nota de venda referenciada"},
      {"Det[0].DFeReferenciado.chaveAcesso", bebida.DFeReferenciado.chaveAcesso,
       "35251211222333000181550010000012001100001209"},
      {"Det[0].DFeReferenciado.nItem", Texto(bebida.DFeReferenciado.nItem), "3"},
      // The fuel item: single-phase taxation instead of rates.
      {"Det[1].IBSCBS.CST", gasolina.Imposto.IBSCBS.CST, "620"},
      {"Det[1].gIBSCBS.vBC", Texto(gasolina.Imposto.IBSCBS.gIBSCBS.vBC), "0"},
      {"Det[1].IS.vIS", Texto(gasolina.Imposto.IS.vIS), "0"},
      {"gMonoPadrao.qBCMono", Texto(mono.gMonoPadrao.qBCMono), "100"},
      {"gMonoPadrao.adRemIBS", Texto(mono.gMonoPadrao.adRemIBS), "0.1"},
      {"gMonoPadrao.adRemCBS", Texto(mono.gMonoPadrao.adRemCBS), "0.9"},
      {"gMonoPadrao.vIBSMono", Texto(mono.gMonoPadrao.vIBSMono), "10"},
      {"gMonoPadrao.vCBSMono", Texto(mono.gMonoPadrao.vCBSMono), "90"},
      {"gMonoReten.qBCMonoReten", Texto(mono.gMonoReten.qBCMonoReten), "20"},
      {"gMonoReten.vIBSMonoReten", Texto(mono.gMonoReten.vIBSMonoReten), "2"},
      {"gMonoReten.vCBSMonoReten", Texto(mono.gMonoReten.vCBSMonoReten), "18"},
      {"gIBSCBSMono.vTotIBSMonoItem", Texto(mono.vTotIBSMonoItem), "12"},
      {"gIBSCBSMono.vTotCBSMonoItem", Texto(mono.vTotCBSMonoItem), "108"},
      {"Det[1].gEstornoCred.vIBSEstCred",
       Texto(gasolina.Imposto.IBSCBS.gEstornoCred.vIBSEstCred), "1.5"},
      {"Det[1].gEstornoCred.vCBSEstCred",
       Texto(gasolina.Imposto.IBSCBS.gEstornoCred.vCBSEstCred), "3.25"},
      {"Det[1].vItem", Texto(gasolina.vItem), "620"},
      // The totals.
      {"ICMSTot.vNF", Texto(nfe.Total.ICMSTot.vNF), "1500"},
      {"ISTot.vIS", Texto(nfe.Total.ISTot.vIS), "25"},
      {"IBSCBSTot.vBCIBSCBS", Texto(tot.vBCIBSCBS), "1000"},
      {"gIBS.gIBSUF.vDif", Texto(tot.gIBS.gIBSUF.vDif), "0.06"},
      {"gIBS.gIBSUF.vIBSUF", Texto(tot.gIBS.gIBSUF.vIBSUF), "0.54"},
      {"gIBS.gIBSMun.vDevTrib", Texto(tot.gIBS.gIBSMun.vDevTrib), "0.01"},
      {"gIBS.gIBSMun.vIBSMun", Texto(tot.gIBS.gIBSMun.vIBSMun), "0.49"},
      {"gIBS.vIBS", Texto(tot.gIBS.vIBS), "1.03"},
      {"gIBS.vCredPres", Texto(tot.gIBS.vCredPres), "10"},
      {"gIBS.vCredPresCondSus", Texto(tot.gIBS.vCredPresCondSus), "0"},
      {"gCBS.vCBS", Texto(tot.gCBS.vCBS), "5.4"},
      {"gCBS.vCredPres", Texto(tot.gCBS.vCredPres), "0"},
      {"gCBS.vCredPresCondSus", Texto(tot.gCBS.vCredPresCondSus), "5"},
      {"gMono.vIBSMono", Texto(tot.gMono.vIBSMono), "10"},
      {"gMono.vCBSMono", Texto(tot.gMono.vCBSMono), "90"},
      {"gMono.vIBSMonoReten", Texto(tot.gMono.vIBSMonoReten), "2"},
      {"gMono.vCBSMonoReten", Texto(tot.gMono.vCBSMonoReten), "18"},
      {"gMono.vCBSMonoRet", Texto(tot.gMono.vCBSMonoRet), "0"},
      {"IBSCBSTot.gEstornoCred.vIBSEstCred", Texto(tot.gEstornoCred.vIBSEstCred), "1.5"},
      {"IBSCBSTot.gEstornoCred.vCBSEstCred", Texto(tot.gEstornoCred.vCBSEstCred), "3.25"},
      {"Total.vNFTot", Texto(nfe.Total.vNFTot), "1651.43"},
      // A status of four digits is kept whole.
      {"procNFe.cStat", Texto(nfe.procNFe.cStat), "1234"},
  };
  // An EXPECT in the loop lets the remaining rows run after a mismatch, so one run lists all the
  // wrong paths by name.
  for (const Caminho& caminho : caminhos) {
    EXPECT_EQ(caminho.lido, caminho.esperado) << caminho.nome;
  }

  // The totals add up to what the items say.
  cur itens;
  // Starts from a default-built cur, which the sum relies on being zero. The items give 1031.43 +
  // 620 = 1651.43, compared for exact equality with the total read from the note, so no rounding
  // difference is allowed.
  for (const TDetCollectionItem& d : nfe.Det) itens += d.vItem;
  EXPECT_EQ(itens, nfe.Total.vNFTot);
}

// Takes the same note on to the JSON. The fragments fix key names, key order, the absence of
// blanks and the form of each value: enumerations by name, codes as quoted text that keeps leading
// zeros, amounts as bare numbers, and a date with a midnight time added. Fields without content
// are written too, as 0 or an empty text.
TEST(LeitorReformaTributaria, CreditNoteGoesIntoTheJsonWithItsTotals) {
  const string json = ModeloParaJson(LerNota(LerArquivo(kNotaCredito)));
  // Neighbouring literals without a comma between them join into one fragment, so a comma added or
  // lost changes what is searched for. A fragment that spans several groups also proves that
  // nothing was written between them.
  for (const char* trecho : {
           R"("finNFe":"fnNotaCredito")",
           R"("cMunFGIBS":3509502,"dPrevEntrega":"2026-01-20T00:00:00","tpNFDebito":"","tpNFCredito":"01")",
           R"("gCompraGov":{"tpEnteGov":"1","pRedutor":10,"tpOperGov":"2"})",
           R"("IS":{"CSTIS":"000","cClassTribIS":"000001","vBCIS":1000,"pIS":2.5,"pISEspec":0.125,)"
           R"("adRemIS":0,"uTrib":"LT","qTrib":20,"vIS":25})",
           R"("gIBSUF":{"pIBSUF":0.1,"gDif":{"pDif":10,"vDif":0.06},"gDevTrib":{"vDevTrib":0},)"
           R"("gRed":{"pRedAliq":40,"pAliqEfet":0.06},"vIBSUF":0.54})",
           R"("vItem":1031.43,"DFeReferenciado":{"chaveAcesso":"35251211222333000181550010000012001100001209","nItem":3})",
           R"("ISTot":{"vIS":25},"IBSCBSTot":{"vBCIBSCBS":1000,"gIBS":{"gIBSUF":{"vDif":0.06,)"
           R"("vDevTrib":0,"vIBSUF":0.54},"gIBSMun":{"vDif":0,"vDevTrib":0.01,"vIBSMun":0.49},)"
           R"("vIBS":1.03,"vCredPres":10,"vCredPresCondSus":0},"gCBS":{"vDif":0,"vDevTrib":0,)"
           R"("vCBS":5.4,"vCredPres":0,"vCredPresCondSus":5},"gMono":{"vIBSMono":10,"vCBSMono":90,)"
           R"("vIBSMonoReten":2,"vCBSMonoReten":18,"vIBSMonoRet":0,"vCBSMonoRet":0},)"
           R"("gEstornoCred":{"vIBSEstCred":1.5,"vCBSEstCred":3.25}},"vNFTot":1651.43})",
           R"("cStat":1234)",
       }) {
    // Searches for a substring, so new keys elsewhere in the JSON leave this test alone, while a
    // key inserted in the middle of a fragment breaks it.
    EXPECT_THAT(json, ::testing::HasSubstr(trecho));
  }
}

// The groups an item carries instead of gIBSCBS, and the later name of the IS rate
// per unit, each read by the trees and by the searches alike.
struct CasoGrupo {
  const char* nome;
  const char* imposto;  // inside imposto, after an ICMS group
  // Joins several fields with blanks into one text. Besides the filled fields it can name a
  // neighbour that must have stayed at zero, so a value put in the wrong group fails the same
  // comparison.
  std::function<string(const TDetCollectionItem&)> lido;
  const char* esperado;
};

// Calls LerItens directly on small notes, once for each way of reading items, and expects the same
// texts from both. A new group needs just one more row here to be checked on both.
TEST(LeitorReformaTributaria, ItemGroupsOfTheOtherKindsOfTaxation) {
  const CasoGrupo casos[] = {
      {"IS.adRemIS",
       "<IS><CSTIS>000</CSTIS><cClassTribIS>000002</cClassTribIS><vBCIS>10.00</vBCIS>"
       "<pIS>1.0000</pIS><adRemIS>0.3333</adRemIS><uTrib>KG</uTrib><qTrib>3.0000</qTrib>"
       "<vIS>1.00</vIS></IS>",
       [](const TDetCollectionItem& d) {
         // The element adRemIS must fill its own field and leave pISEspec at zero, hence the 0 in
         // the middle of the expected text.
         return Texto(d.Imposto.IS.adRemIS) + " " + Texto(d.Imposto.IS.pISEspec) + " " +
                d.Imposto.IS.uTrib;
       },
       "0.3333 0 KG"},
      {"gTransfCred",
       "<IBSCBS><CST>800</CST><cClassTrib>800001</cClassTrib><gTransfCred><vIBS>7.25</vIBS>"
       "<vCBS>65.40</vCBS></gTransfCred></IBSCBS>",
       [](const TDetCollectionItem& d) {
         const TIBSCBS& t = d.Imposto.IBSCBS;
         // The last value is the vIBS of gIBSCBS. The item has a vIBS only inside gTransfCred, so
         // 7.25 must stay there and this one must read 0.
         return t.CST + " " + Texto(t.gTransfCred.vIBS) + " " + Texto(t.gTransfCred.vCBS) + " " +
                Texto(t.gIBSCBS.vIBS);
       },
       "800 7.25 65.4 0"},
      {"gAjusteCompet",
       "<IBSCBS><CST>811</CST><cClassTrib>811001</cClassTrib><gAjusteCompet>"
       "<competApur>2026-02</competApur><vIBS>1.10</vIBS><vCBS>9.90</vCBS></gAjusteCompet>"
       "</IBSCBS>",
       [](const TDetCollectionItem& d) {
         const TgAjusteCompet& a = d.Imposto.IBSCBS.gAjusteCompet;
         // competApur is compared as the text 2026-02: a year and month without a day stays a
         // string in the model.
         return a.competApur + " " + Texto(a.vIBS) + " " + Texto(a.vCBS);
       },
       "2026-02 1.1 9.9"},
      {"gCredPresIBSZFM",
       "<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gCredPresIBSZFM>"
       "<competApur>2026-03</competApur><tpCredPresIBSZFM>2</tpCredPresIBSZFM>"
       "<vCredPresIBSZFM>4.56</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS>",
       [](const TDetCollectionItem& d) {
         const TgCredPresIBSZFM& z = d.Imposto.IBSCBS.gCredPresIBSZFM;
         // tpCredPresIBSZFM is joined without Texto because it is held as text, like competApur;
         // only the amount is converted, from 4.56 to the same digits.
         return z.competApur + " " + z.tpCredPresIBSZFM + " " + Texto(z.vCredPresIBSZFM);
       },
       "2026-03 2 4.56"},
      {"gMonoRet and gMonoDif",
       "<IBSCBS><CST>620</CST><cClassTrib>620002</cClassTrib><gIBSCBSMono><gMonoRet>"
       "<qBCMonoRet>5.5000</qBCMonoRet><adRemIBSRet>0.2000</adRemIBSRet>"
       "<vIBSMonoRet>1.10</vIBSMonoRet><adRemCBSRet>0.8000</adRemCBSRet>"
       "<vCBSMonoRet>4.40</vCBSMonoRet></gMonoRet><gMonoDif><pDifIBS>50.0000</pDifIBS>"
       "<vIBSMonoDif>0.55</vIBSMonoDif><pDifCBS>25.0000</pDifCBS><vCBSMonoDif>1.10</vCBSMonoDif>"
       "</gMonoDif><vTotIBSMonoItem>0.55</vTotIBSMonoItem><vTotCBSMonoItem>3.30</vTotCBSMonoItem>"
       "</gIBSCBSMono></IBSCBS>",
       [](const TDetCollectionItem& d) {
         const TgIBSCBSMono& m = d.Imposto.IBSCBS.gIBSCBSMono;
         // Quantity times rate gives the amounts: 5.5 x 0.2 = 1.1 and 5.5 x 0.8 = 4.4. Half of the
         // first and a quarter of the second are deferred, leaving 0.55 and 3.3 as item totals.
         // The closing 0 is qBCMono, whose name is the beginning of qBCMonoRet and which must not
         // pick up its 5.5.
         return Texto(m.gMonoRet.qBCMonoRet) + " " + Texto(m.gMonoRet.adRemIBSRet) + " " +
                Texto(m.gMonoRet.vIBSMonoRet) + " " + Texto(m.gMonoRet.adRemCBSRet) + " " +
                Texto(m.gMonoRet.vCBSMonoRet) + " " + Texto(m.gMonoDif.pDifIBS) + " " +
                Texto(m.gMonoDif.vIBSMonoDif) + " " + Texto(m.gMonoDif.pDifCBS) + " " +
                Texto(m.gMonoDif.vCBSMonoDif) + " " + Texto(m.vTotIBSMonoItem) + " " +
                Texto(m.vTotCBSMonoItem) + " " + Texto(m.gMonoPadrao.qBCMono);
       },
       "5.5 0.2 1.1 0.8 4.4 50 0.55 25 1.1 0.55 3.3 0"},
      // The rates of a group sit beside groups of their own: each value stays with its
      // group, and the group without gDif reads none.
      {"gIBSUF and gCBS siblings",
       "<IBSCBS><CST>510</CST><cClassTrib>510001</cClassTrib><gIBSCBS><vBC>100.00</vBC>"
       "<gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.10</vIBSUF></gIBSUF>"
       "<gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.10</vIBS>"
       "<gCBS><pCBS>0.9000</pCBS><gDif><pDif>100.0000</pDif><vDif>0.90</vDif></gDif>"
       "<vCBS>0.00</vCBS></gCBS></gIBSCBS></IBSCBS>",
       [](const TDetCollectionItem& d) {
         const TgIBSCBS& g = d.Imposto.IBSCBS.gIBSCBS;
         // The gDif belongs to gCBS, where the whole 0.9 is deferred and vCBS becomes 0. The
         // leading 0 shows that gIBSUF did not take that vDif although it was asked for an element
         // of the same name.
         return Texto(g.gIBSUF.gDif.vDif) + " " + Texto(g.gCBS.gDif.pDif) + " " +
                Texto(g.gCBS.gDif.vDif) + " " + Texto(g.gCBS.vCBS) + " " + Texto(g.vIBS);
       },
       "0 100 0.9 0 0.1"},
  };
  for (const CasoGrupo& caso : casos) {
    // Builds the smallest note that has a product, an ICMS group before the tested one and a total
    // after the items. The product has its own uTrib and qTrib, so an IS group with the same names
    // competes with them.
    const string nota =
        "<NFe><infNFe versao=\"4.00\" Id=\"NFe35260111222333000181550010000012341100001237\">"
        "<ide><tpNF>1</tpNF></ide>\n<det nItem=\"1\"><prod><cProd>1</cProd><uTrib>UN</uTrib>"
        "<qTrib>1.0000</qTrib></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>41</CST>"
        "</ICMS40></ICMS>" +
        string(caso.imposto) +
        "</imposto></det>\n<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe>";
    for (const LeituraItens leitura : {LeituraItens::kAutomatica, LeituraItens::kPeloLeitor}) {
      // Reader and model are new for each pass, so the second way of reading cannot succeed on
      // values left by the first.
      TLeitor leitor;
      TNFe nfe;
      // The version is set by hand because the test calls LerItens directly on a fresh model.
      nfe.infNFe.DefinirVersao(4.0);
      leitor.DefinirArquivo(nota);
      const bool arvores = LerItens(leitor, nfe, '"', leitura);
      // The result tells whether the trees did the reading. Without this check, a fall back from
      // the trees to the searches would go unseen: both passes would take the same road and still
      // agree.
      EXPECT_EQ(arvores, leitura == LeituraItens::kAutomatica) << caso.nome;
      // An ASSERT, as Items(0) is read next. It ends the whole test, so later cases are not run
      // after it fails.
      ASSERT_EQ(nfe.Det.Count(), 1) << caso.nome;
      EXPECT_EQ(caso.lido(nfe.Det.Items(0)), caso.esperado)
          << caso.nome << (arvores ? " (trees)" : " (searches)");
      // The product's own uTrib and qTrib are not the IS group's.
      EXPECT_EQ(nfe.Det.Items(0).Prod.uTrib, "UN") << caso.nome;
    }
  }
}

}  // namespace
}  // namespace nfe
