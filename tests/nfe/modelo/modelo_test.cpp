/*
 * Checks the invoice tree rooted at TNFe: its defaults, the collections hanging from its groups,
 * and what copying it does. One helper builds a filled invoice for the copy tests, which then
 * change one side and look at the other to show that nothing is shared. The Colecao tests take the
 * containers alone and pin order, stable item addresses and index errors. Two table tests cover
 * computed texts, the version attribute and the fuel description.
 */
#include "nfe/modelo/modelo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/base/erros.h"

namespace nfe {
namespace {

using ::testing::HasSubstr;

TEST(Modelo, FreshInvoiceHasDefaultsAndEmptyCollections) {
  const TNFe nfe;
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Emit.CRT, TvxCRT::crtRegimeNormal);
  // Nothing is stored yet; the getter supplies 2.0, the same answer the version test gets after
  // storing 0 or -1.
  EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
  EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"2.00\"");
  EXPECT_EQ(nfe.pag.vTroco, cur());
  EXPECT_EQ(nfe.Ide.indPag, TvxIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.nNF, 0);
  EXPECT_EQ(nfe.Ide.dEmi, 0.0);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, cur());
  EXPECT_TRUE(nfe.Emit.xNome.empty());
  // Only the root presets addresses: a standalone address group starts blank.
  EXPECT_EQ(TenderEmit().cPais, 0);
  EXPECT_TRUE(TenderDest().xPais.empty());

  // The sizes are paired with names so that a failure in the loop tells which collection was not
  // empty.
  const std::vector<std::pair<const char*, int>> colecoes = {
      {"autXML", nfe.autXML.Count()},
      {"Det", nfe.Det.Count()},
      {"pag", nfe.pag.Count()},
      {"Ide.NFref", nfe.Ide.NFref.Count()},
      {"Transp.Vol", nfe.Transp.Vol.Count()},
      {"Transp.Reboque", nfe.Transp.Reboque.Count()},
      {"Cobr.Dup", nfe.Cobr.Dup.Count()},
      {"InfAdic.obsCont", nfe.InfAdic.obsCont.Count()},
      {"InfAdic.obsFisco", nfe.InfAdic.obsFisco.Count()},
      {"InfAdic.procRef", nfe.InfAdic.procRef.Count()},
      {"cana.fordia", nfe.cana.fordia.Count()},
      {"cana.deduc", nfe.cana.deduc.Count()},
  };
  for (const auto& [nome, quantidade] : colecoes) EXPECT_EQ(quantidade, 0) << nome;
}

TEST(Modelo, NewDetItemHasEmptyProductPartsAndFirstTaxCodes) {
  TNFe nfe;
  // Add appends a default item and returns a reference to the stored one, so writing through it
  // changes the invoice itself.
  TDetCollectionItem& det = nfe.Det.Add();
  EXPECT_EQ(nfe.Det.Count(), 1);

  const TProd& prod = det.Prod;
  EXPECT_EQ(prod.indEscala, TvxIndEscala::ieNenhum);
  EXPECT_EQ(prod.IndTot, TvxIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(prod.NVE.Count(), 0);
  EXPECT_EQ(prod.DI.Count(), 0);
  EXPECT_EQ(prod.detExport.Count(), 0);
  EXPECT_EQ(prod.rastro.Count(), 0);
  EXPECT_EQ(prod.med.Count(), 0);
  EXPECT_EQ(prod.arma.Count(), 0);
  EXPECT_TRUE(prod.veicProd.chassi.empty());
  EXPECT_EQ(prod.veicProd.tpOP, TvxTipoOperacao::toVendaConcessionaria);
  EXPECT_EQ(prod.comb.cProdANP, 0);
  EXPECT_EQ(prod.comb.encerrante.vEncFin, cur());

  const TImposto& imposto = det.Imposto;
  // cst00 is also the value read from code "00", so an untouched item cannot be told from one that
  // was filled with it. CSOSN differs: it starts at a separate empty value.
  EXPECT_EQ(imposto.ICMS.CST, TvxCSTIcms::cst00);
  EXPECT_EQ(imposto.ICMS.CSOSN, TvxCSOSNIcms::csosnVazio);
  EXPECT_EQ(imposto.ICMS.orig, TvxOrigemMercadoria::oeNacional);
  EXPECT_EQ(imposto.IPI.CST, TvxCstIpi::ipi00);
  EXPECT_EQ(imposto.PIS.CST, TvxCstPis::pis01);
  EXPECT_EQ(imposto.COFINS.CST, TvxCstCofins::cof01);
  EXPECT_EQ(imposto.ISSQN.indISS, TvxindISS::iiExigivel);
  EXPECT_EQ(imposto.ICMS.vICMS, cur());
  EXPECT_EQ(imposto.II.vII, cur());
  EXPECT_EQ(imposto.ICMSUFDest.vICMSUFDest, cur());
  EXPECT_EQ(det.pDevol, cur());
}

TEST(Modelo, NewPagItemHasNoPaymentIndicator) {
  TNFe nfe;
  const TpagCollectionItem& pag = nfe.pag.Add();
  // The same enumeration starts differently in two places: ipNenhum in a payment item, but ipVista
  // in Ide.indPag of a fresh invoice.
  EXPECT_EQ(pag.indPag, TvxIndicadorPagamento::ipNenhum);
  EXPECT_EQ(pag.tPag, TvxFormaPagamento::fpDinheiro);
  EXPECT_EQ(pag.tBand, TvxBandeiraCartao::bcVisa);
}

TEST(Modelo, QuantitiesKeepFourDecimalsAndUnitPricesKeepAll) {
  TProd prod;
  // qCom is held scaled by 10000, so 1.23456 becomes 12345.6 and is rounded to 12346. vUnCom keeps
  // the full double, so the two fields must not be given the same type.
  prod.qCom = 1.23456;
  prod.vUnCom = 1.2345678901;
  EXPECT_EQ(prod.qCom.Escalado(), 12346);
  EXPECT_EQ(prod.vUnCom, 1.2345678901);
}

TEST(Modelo, VersionReadsTwoUntilSetAndPrintsTwoDecimals) {
  struct Caso {
    double armazenada;
    double lida;
    const char* atributo;
  };
  // Positive versions read back exactly as stored, while 0 and -1 read as 2.0. Only the text is
  // rounded: 3.999 still reads as 3.999 but prints as "4.00".
  const Caso casos[] = {
      {0, 2.0, "versao=\"2.00\""},       {4, 4.0, "versao=\"4.00\""},
      {3.1, 3.1, "versao=\"3.10\""},     {2, 2.0, "versao=\"2.00\""},
      {-1, 2.0, "versao=\"2.00\""},      {10.5, 10.5, "versao=\"10.50\""},
      {3.999, 3.999, "versao=\"4.00\""},
  };
  for (const Caso& caso : casos) {
    TInfNFe inf;
    inf.DefinirVersao(caso.armazenada);
    EXPECT_EQ(inf.Versao(), caso.lida) << caso.armazenada;
    EXPECT_EQ(inf.VersaoStr(), caso.atributo) << caso.armazenada;
  }
}

TEST(Modelo, FuelDescriptionFromCode) {
  struct Caso {
    const char* tpComb;
    const char* descricao;
  };
  // The code is matched by its number, so "2" and "02" give the same text with a two-digit prefix.
  // Codes without a description come back unchanged, including "19", "0", empty text and letters.
  // The twenty nines do not fit in a 64-bit integer, so the overflow must end in the same
  // fall-back and not in an exception.
  const Caso casos[] = {
      {"02", "02 - GASOLINA"},
      {"2", "02 - GASOLINA"},
      {"1", "01 - ALCOOL"},
      {"06", "06 - ELETRICO/FONTE INTERNA"},
      {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
      {"18", "18 - GASOLINA/ELETRICO"},
      {"19", "19"},
      {"0", "0"},
      {"", ""},
      {"GAS", "GAS"},
      {"99999999999999999999", "99999999999999999999"},
  };
  for (const Caso& caso : casos) {
    TveicProd veic;
    veic.tpComb = caso.tpComb;
    EXPECT_EQ(veic.CombDescricao(), caso.descricao) << '"' << caso.tpComb << '"';
  }
}

// Puts a value at each depth a shallow copy could miss: plain fields, items of Det, and
// collections inside items, down to adi inside DI inside Det. The copy tests rely on these exact
// values and on each of these collections holding one item.
TNFe NotaPreenchida() {
  TNFe nfe;
  nfe.infNFe.ID = "NFe35200000000000000000550010000000011000000010";
  nfe.infNFe.DefinirVersao(4);
  nfe.Ide.nNF = 1;
  TDetCollectionItem& det = nfe.Det.Add();
  det.Prod.xProd = "PARAFUSO";
  det.Prod.NVE.Add().NVE = "AA0001";
  det.Prod.DI.Add().adi.Add().nAdicao = 3;
  TVolCollectionItem& vol = nfe.Transp.Vol.Add();
  vol.Lacres.Add().nLacre = "L1";
  nfe.pag.Add().vPag = 10;
  // pag is a collection that also has a field of its own, so a copy that took only the items would
  // lose vTroco.
  nfe.pag.vTroco = 2.5;
  nfe.signature.DigestValue = "abc=";
  nfe.procNFe.nProt = "135200000000001";
  return nfe;
}

TEST(Modelo, AssignMakesAnIndependentDeepCopy) {
  const TNFe origem = NotaPreenchida();
  TNFe copia;
  copia.Assign(origem);

  EXPECT_EQ(copia.infNFe.ID, origem.infNFe.ID);
  EXPECT_EQ(copia.infNFe.Versao(), 4.0);
  EXPECT_EQ(copia.Ide.nNF, 1);
  ASSERT_EQ(copia.Det.Count(), 1);
  EXPECT_EQ(copia.Det.Items(0).Prod.xProd, "PARAFUSO");
  EXPECT_EQ(copia.Det.Items(0).Prod.NVE.Items(0).NVE, "AA0001");
  EXPECT_EQ(copia.Det.Items(0).Prod.DI.Items(0).adi.Items(0).nAdicao, 3);
  EXPECT_EQ(copia.Transp.Vol.Items(0).Lacres.Items(0).nLacre, "L1");
  EXPECT_EQ(copia.pag.Items(0).vPag, cur(10));
  EXPECT_EQ(copia.pag.vTroco, cur(2.5));
  EXPECT_EQ(copia.signature.DigestValue, "abc=");
  EXPECT_EQ(copia.procNFe.nProt, "135200000000001");
  // The equal values above would also hold if both invoices shared their items; different
  // addresses rule that out.
  EXPECT_NE(&copia.Det.Items(0), &origem.Det.Items(0));

  // Each change hits another depth of the copy: a new item, a field of an item, a nested
  // collection that grows and one that is cleared. The source must still show one item everywhere.
  copia.Det.Add();
  copia.Det.Items(0).Prod.xProd = "PORCA";
  copia.Det.Items(0).Prod.NVE.Add();
  copia.Transp.Vol.Items(0).Lacres.Clear();
  EXPECT_EQ(origem.Det.Count(), 1);
  EXPECT_EQ(origem.Det.Items(0).Prod.xProd, "PARAFUSO");
  EXPECT_EQ(origem.Det.Items(0).Prod.NVE.Count(), 1);
  EXPECT_EQ(origem.Transp.Vol.Items(0).Lacres.Count(), 1);
}

TEST(Modelo, AssignReplacesWhatTheTargetHeld) {
  TNFe alvo = NotaPreenchida();
  alvo.Det.Add();
  alvo.Emit.xNome = "ANTIGO";
  // The source is a temporary that dies at the end of this statement, so the target may not keep
  // references into it. The two items of Det must go, and the defaults such as "BRASIL" come back
  // from the fresh source.
  alvo.Assign(TNFe());
  EXPECT_EQ(alvo.Det.Count(), 0);
  EXPECT_EQ(alvo.pag.Count(), 0);
  EXPECT_EQ(alvo.pag.vTroco, cur());
  EXPECT_TRUE(alvo.Emit.xNome.empty());
  EXPECT_EQ(alvo.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(alvo.infNFe.Versao(), 2.0);
}

TEST(Modelo, AssignOfItselfKeepsEverything) {
  TNFe nfe = NotaPreenchida();
  // Source and target are one object here, so an Assign that cleared the target before copying
  // would wipe the data it is about to read.
  nfe.Assign(nfe);
  const TDetCollection& mesmos = nfe.Det;
  // The same trap one level down: the reference names nfe.Det itself, so the collection's own
  // assignment must also survive this.
  nfe.Det = mesmos;
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(nfe.Det.Items(0).Prod.NVE.Items(0).NVE, "AA0001");
  EXPECT_EQ(nfe.pag.vTroco, cur(2.5));
}

TEST(Modelo, WritingACollectionPropertyCopiesItsItems) {
  TNFe nfe;
  TDetCollection outros;
  outros.Add().Prod.cProd = "A";
  outros.Add().Prod.cProd = "B";
  nfe.Det = outros;
  // Changing and clearing the source after the assignment shows that the items were copied and not
  // referenced.
  outros.Items(0).Prod.cProd = "mudou";
  outros.Clear();
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, "A");
  EXPECT_EQ(nfe.Det.Items(1).Prod.cProd, "B");
}

TEST(Colecao, ItemsKeepTheirAddressWhileTheCollectionGrows) {
  TDetCollection det;
  TDetCollectionItem& primeiro = det.Add();
  primeiro.Prod.cProd = "1";
  // The reference to the first item stays in use across 200 appends. Storage that moves its items
  // when it grows, as a plain vector of items does, would leave it dangling.
  for (int i = 0; i < 200; ++i) det.Add().Prod.nItem = i + 2;
  // A reader keeps filling the first item after appending more.
  primeiro.Prod.NVE.Add().NVE = "X";
  EXPECT_EQ(&det.Items(0), &primeiro);
  EXPECT_EQ(det.Items(0).Prod.NVE.Count(), 1);
  EXPECT_EQ(det.Count(), 201);
}

TEST(Colecao, IteratesInInsertionOrderAndClears) {
  TLacresCollection lacres;
  for (const char* n : {"c", "a", "b"}) lacres.Add().nLacre = n;
  std::string ordem;
  for (const TLacresCollectionItem& item : lacres) ordem += item.nLacre;
  EXPECT_EQ(ordem, "cab");
  // Iterating a non-const collection gives references to the stored items, so the third one, "b",
  // becomes "b!" in place.
  for (TLacresCollectionItem& item : lacres) item.nLacre += "!";
  EXPECT_EQ(lacres.Items(2).nLacre, "b!");
  lacres.Clear();
  EXPECT_EQ(lacres.Count(), 0);
  EXPECT_EQ(lacres.begin(), lacres.end());
  EXPECT_THROW(lacres.Items(0), EListError);
}

TEST(Colecao, IndexOutsideTheItemsIsAListError) {
  TDupCollection dup;
  dup.Add();
  dup.Add();
  const TDupCollection& constante = dup;
  // With two items, 0 and 1 are valid: -1 is just below, 2 equals the count, and 1 << 30 is far
  // beyond it.
  for (int indice : {-1, 2, 3, 1 << 30}) {
    try {
      dup.Items(indice);
      ADD_FAILURE() << "no error for index " << indice;
    } catch (const EListError& erro) {
      // The parentheses keep the index apart from the count, so for index 2 the text "2 items"
      // alone does not satisfy this check.
      EXPECT_THAT(erro.what(), HasSubstr("(" + std::to_string(indice) + ")"));
      EXPECT_THAT(erro.what(), HasSubstr("2 items"));
    }
    // The const overload is called separately, since it could lack the bounds check that the other
    // one has.
    EXPECT_THROW(constante.Items(indice), EListError) << indice;
  }
  EXPECT_NO_THROW(dup.Items(1));
}

}  // namespace
}  // namespace nfe
