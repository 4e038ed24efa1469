/*
 * Feeds invoice XML to TNFeR and checks what ends up in the TNFe model given to the reader's
 * constructor. A test picks or builds a text, passes it in through DefinirArquivo, calls LerNFe
 * and then compares model fields. The Ler helpers wrap those steps, while the tests that expect an
 * exception or look at the reader afterwards spell them out. Because the reader writes into a
 * model that the test owns, values preset before the call show what a reading overwrites, clears
 * or leaves alone. The kProcessada text is shared by the header, reference and cancellation tests,
 * so an edit to it has to suit all three.
 */
#include "nfe/leitura/leitor_nfe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>

#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/modelo/modelo.h"

namespace nfe {
namespace {

using ::testing::HasSubstr;

// Reads xml into nfe, as the invoice list does once the text is decoded.
void Ler(const std::string& xml, TNFe& nfe) {
  // The reader fills the caller's nfe in place, so anything preset there is still present when
  // reading starts. The layout 2.00, fallback and prefix tests depend on that.
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(xml);
  EXPECT_TRUE(leitor.LerNFe());
}

// Starts from a newly constructed model, so a field the text does not supply shows either the
// constructor's value or the reader's fallback. A test that must tell the two apart presets a
// model and uses the two-argument form.
TNFe Ler(const std::string& xml) {
  TNFe nfe;
  Ler(xml, nfe);
  return nfe;
}

// Builds the expected value for the model's date fields. The time defaults to midnight, so
// DataHora(2018, 10, 7) matches a field read from a bare date such as 2018-10-07.
dt DataHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return CombinarDataHora(CodificarData(ano, mes, dia), CodificarHora(hora, minuto, segundo));
}

// An invoice of layout `versao` with `corpo` inside infNFe.
std::string Documento(const std::string& versao, const std::string& corpo) {
  // Id is fixed and has digits, so an exception from such a document comes from versao or corpo.
  // corpo goes in unescaped, which lets a case pass a malformed reference, and there is no
  // protNFe, so the protocol fields are not fed. In infNFe versao comes before Id here and after
  // it in kProcessada, so both attribute orders get read.
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"" + versao +
         "\" Id=\"NFe35180834128745000152550010000474281920007498\">" + corpo + "</infNFe></NFe>";
}

// A processed 4.00 invoice with every header group the reader knows.
const char kProcessada[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc versao="4.00" xmlns="http://www.portalfiscal.inf.br/nfe">
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
<infNFe Id="NFe35180834128745000152550010000474281920007498" versao="4.00">
<ide><cUF>35</cUF><cNF>92000749</cNF><natOp>VENDA &amp; REMESSA</natOp><mod>55</mod><serie>1</serie>
<nNF>47428</nNF><dhEmi>2018-08-07T10:30:15-03:00</dhEmi><dhSaiEnt>2018-08-08T08:00:00-03:00</dhSaiEnt>
<tpNF>0</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>8</cDV>
<tpAmb>1</tpAmb><finNFe>4</finNFe><indFinal>1</indFinal><indPres>9</indPres><procEmi>0</procEmi>
<verProc>ERP 2.1</verProc>
<NFref><refNFe>35180834128745000152550010000474271920007491</refNFe></NFref>
<NFref><refNF><cUF>35</cUF><AAMM>1807</AAMM><CNPJ>34128745000152</CNPJ><mod>01</mod><serie>2</serie><nNF>77</nNF></refNF></NFref>
<NFref><refNFP><cUF>41</cUF><AAMM>1806</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>15</nNF></refNFP></NFref>
</ide>
<emit><CNPJ>34128745000152</CNPJ><xNome>Empresa Emitente Ltda</xNome><xFant>Emitente</xFant>
<enderEmit><xLgr>Rua A</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>S&#xE3;o Paulo</xMun>
<UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>Brasil</xPais><fone>1133334444</fone></enderEmit>
<IE>111222333444</IE><CRT>1</CRT></emit>
<dest><CPF>12345678909</CPF><xNome>Cliente Final</xNome>
<enderDest><xLgr>Av B</xLgr><nro>S/N</nro><cMun>4106902</cMun><xMun>Curitiba</xMun><UF>PR</UF><CEP>80000000</CEP>
<cPais>1058</cPais></enderDest><indIEDest>9</indIEDest><email>cliente@example.com</email></dest>
<entrega><CNPJ>11222333000181</CNPJ><xLgr>Rua da Entrega</xLgr><nro>5</nro><xBairro>Porto</xBairro>
<cMun>4106902</cMun><xMun>Curitiba</xMun><UF>PR</UF></entrega>
<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>98765432100</CPF></autXML>
<total><ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vST>0.00</vST><vProd>100.00</vProd><vFrete>5.50</vFrete>
<vNF>105.50</vNF><vTotTrib>12.34</vTotTrib></ICMSTot>
<retTrib><vRetPIS>0.65</vRetPIS></retTrib></total>
<transp><modFrete>1</modFrete>
<transporta><CNPJ>55666777000199</CNPJ><xNome>Transportes X</xNome><UF>SP</UF></transporta>
<retTransp><vServ>10.00</vServ><vBCRet>10.00</vBCRet><pICMSRet>12.00</pICMSRet><vICMSRet>1.20</vICMSRet>
<CFOP>5352</CFOP><cMunFG>3550308</cMunFG></retTransp>
<veicTransp><placa>ABC1234</placa><UF>SP</UF></veicTransp>
<reboque><placa>REB0001</placa><UF>SP</UF></reboque><reboque><placa>REB0002</placa><UF>MG</UF></reboque>
<vol><qVol>2</qVol><esp>CAIXA</esp><pesoL>10.125</pesoL><pesoB>11.5</pesoB>
<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol>
<vol><qVol>1</qVol><esp>PALETE</esp></vol>
</transp>
<cobr><fat><nFat>47428</nFat><vOrig>105.50</vOrig><vDesc>0.00</vDesc><vLiq>105.50</vLiq></fat>
<dup><nDup>001</nDup><dVenc>2018-09-07</dVenc><vDup>52.75</vDup></dup>
<dup><nDup>002</nDup><dVenc>2018-10-07</dVenc><vDup>52.75</vDup></dup></cobr>
<pag><detPag><tPag>03</tPag><vPag>100.00</vPag><card><tpIntegra>2</tpIntegra><CNPJ>01027058000191</CNPJ>
<tBand>02</tBand><cAut>A1B2</cAut></card></detPag>
<detPag><indPag>1</indPag><tPag>01</tPag><vPag>10.00</vPag></detPag><vTroco>4.50</vTroco></pag>
<infAdic><infCpl>Pedido 99</infCpl><obsCont xCampo="Vendedor"><xTexto>Ana</xTexto></obsCont>
<obsFisco xCampo="Regime"><xTexto>Especial</xTexto></obsFisco>
<procRef><nProc>123</nProc><indProc>1</indProc></procRef></infAdic>
<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>Santos</xLocEmbarq></exporta>
<compra><xPed>PC-7</xPed></compra>
</infNFe>
<infNFeSupl><qrCode><![CDATA[https://example.com/qr?p=1]]></qrCode><urlChave>https://example.com</urlChave></infNFeSupl>
<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>
<Reference URI="#NFe35180834128745000152550010000474281920007498"><DigestValue>ZGlnZXN0</DigestValue></Reference>
</SignedInfo><SignatureValue>c2lnbmF0dXJl</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate>
</X509Data></KeyInfo></Signature>
</NFe>
<protNFe versao="4.00"><infProt Id="ID135180000000001"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>
<chNFe>35180834128745000152550010000474281920007498</chNFe><dhRecbto>2018-08-07T10:31:02-03:00</dhRecbto>
<nProt>135180000000001</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>
</infProt></protNFe>
</nfeProc>)";

// Counts are checked with ASSERT_EQ before an item is indexed, so a short collection ends the test
// there instead of reaching Items with a position that does not exist. Positions start at 0:
// Items(1) is the second entry.
TEST(LeitorNFe, ProcessedInvoiceFillsHeaderGroups) {
  const TNFe nfe = Ler(kProcessada);
  // The identifier keeps its NFe prefix in the model, unlike chNFe in the protocol, which holds
  // the 44 digits alone.
  EXPECT_EQ(nfe.infNFe.ID, "NFe35180834128745000152550010000474281920007498");
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 4.0);

  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.cNF, 92000749);
  // The text has &amp; here, so the comparison holds only if named entities are decoded.
  EXPECT_EQ(nfe.Ide.natOp, "VENDA & REMESSA");
  EXPECT_EQ(nfe.Ide.nNF, 47428);
  // The text says 10:30:15-03:00 and the model holds 10:30:15. Applying the offset would give
  // 13:30:15 and fail.
  EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, DataHora(2018, 8, 7, 10, 30, 15));  // offset ignored
  EXPECT_DOUBLE_EQ(nfe.Ide.dSaiEnt, DataHora(2018, 8, 8, 8, 0, 0));
  EXPECT_EQ(nfe.Ide.tpNF, TvxTipoNFe::tnEntrada);
  EXPECT_EQ(nfe.Ide.idDest, TvxDestinoOperacao::doInterestadual);
  EXPECT_EQ(nfe.Ide.finNFe, TvxFinalidadeNFe::fnDevolucao);
  EXPECT_EQ(nfe.Ide.indPres, TvxPresencaComprador::pcOutros);
  EXPECT_EQ(nfe.Ide.verProc, "ERP 2.1");

  EXPECT_EQ(nfe.Emit.CNPJCPF, "34128745000152");
  EXPECT_EQ(nfe.Emit.CRT, TvxCRT::crtSimplesNacional);
  // The a with a tilde is written as &#xE3; in the text, so this covers hexadecimal character
  // references, while natOp covers a named entity.
  EXPECT_EQ(nfe.Emit.EnderEmit.xMun, "São Paulo");
  // CEP is a number in the model, so 01001000 loses its leading zero. Code that prints it has to
  // pad it back to eight digits.
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "Brasil");
  // One field receives either tag: the issuer above supplies a CNPJ, the recipient a CPF.
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Dest.Email, "cliente@example.com");
  EXPECT_EQ(nfe.Dest.EnderDest.xMun, "Curitiba");
  EXPECT_EQ(nfe.Entrega.CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.Entrega.xLgr, "Rua da Entrega");
  // The text has an entrega group but no retirada. The street just read for the delivery must not
  // show up in the other address.
  EXPECT_TRUE(nfe.Retirada.xLgr.empty());
  ASSERT_EQ(nfe.autXML.Count(), 2);
  EXPECT_EQ(nfe.autXML.Items(1).CNPJCPF, "98765432100");

  // Amounts are compared for exact equality as cur values, whereas dates and the layout number are
  // doubles and are compared with EXPECT_DOUBLE_EQ.
  EXPECT_EQ(nfe.Total.ICMSTot.vICMS, cur(18.0));
  EXPECT_EQ(nfe.Total.ICMSTot.vFrete, cur(5.5));
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, cur(105.5));
  EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, cur(12.34));
  EXPECT_EQ(nfe.Total.retTrib.vRetPIS, cur(0.65));

  EXPECT_EQ(nfe.Transp.modFrete, TvxModalidadeFrete::mfContaDestinatario);
  EXPECT_EQ(nfe.Transp.Transporta.xNome, "Transportes X");
  EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
  EXPECT_EQ(nfe.Transp.retTransp.CFOP, "5352");
  EXPECT_EQ(nfe.Transp.veicTransp.placa, "ABC1234");
  ASSERT_EQ(nfe.Transp.Reboque.Count(), 2);
  EXPECT_EQ(nfe.Transp.Reboque.Items(1).UF, "MG");
  ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol.Items(0).pesoL, cur(10.125));
  ASSERT_EQ(nfe.Transp.Vol.Items(0).Lacres.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol.Items(0).Lacres.Items(1).nLacre, "L2");
  EXPECT_EQ(nfe.Transp.Vol.Items(1).esp, "PALETE");
  // The second volume has no lacres. Finding the two seals of the first volume here would mean the
  // search had run outside the item's own element.
  EXPECT_EQ(nfe.Transp.Vol.Items(1).Lacres.Count(), 0);

  EXPECT_EQ(nfe.Cobr.Fat.nFat, "47428");
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_DOUBLE_EQ(nfe.Cobr.Dup.Items(1).dVenc, DataHora(2018, 10, 7));
  EXPECT_EQ(nfe.Cobr.Dup.Items(1).vDup, cur(52.75));

  // vTroco stands beside the detPag elements, not inside one, so it belongs to the collection and
  // not to a payment.
  EXPECT_EQ(nfe.pag.vTroco, cur(4.5));
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag.Items(0).indPag, TvxIndicadorPagamento::ipNenhum);  // absent code
  EXPECT_EQ(nfe.pag.Items(0).tPag, TvxFormaPagamento::fpCartaoCredito);
  // tpIntegra, tBand and cAut are nested in card in the text but are stored directly on the
  // payment item.
  EXPECT_EQ(nfe.pag.Items(0).tpIntegra, TtpIntegra::tiPagNaoIntegrado);
  EXPECT_EQ(nfe.pag.Items(0).tBand, TvxBandeiraCartao::bcMasterCard);
  EXPECT_EQ(nfe.pag.Items(0).cAut, "A1B2");
  EXPECT_EQ(nfe.pag.Items(1).indPag, TvxIndicadorPagamento::ipPrazo);
  EXPECT_EQ(nfe.pag.Items(1).vPag, cur(10.0));
  // The second payment has no card element, so the authorisation code A1B2 of the first must not
  // carry over to it.
  EXPECT_TRUE(nfe.pag.Items(1).cAut.empty());

  EXPECT_EQ(nfe.InfAdic.infCpl, "Pedido 99");
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsCont.Items(0).xCampo, "Vendedor");
  EXPECT_EQ(nfe.InfAdic.obsCont.Items(0).xTexto, "Ana");
  ASSERT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsFisco.Items(0).xCampo, "Regime");
  ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.procRef.Items(0).indProc, TvxIndicadorProcesso::ipJusticaFederal);
  EXPECT_EQ(nfe.exporta.UFembarq, "SP");
  EXPECT_EQ(nfe.compra.xPed, "PC-7");

  // The address is wrapped in a CDATA section in the text. The model must hold the content without
  // the markers.
  EXPECT_EQ(nfe.infNFeSupl.qrCode, "https://example.com/qr?p=1");
  EXPECT_EQ(nfe.infNFeSupl.urlChave, "https://example.com");
  // The reference keeps its leading #, so it has to be stripped before a comparison with
  // infNFe.ID.
  EXPECT_EQ(nfe.signature.URI, "#NFe35180834128745000152550010000474281920007498");
  EXPECT_EQ(nfe.signature.DigestValue, "ZGlnZXN0");
  EXPECT_EQ(nfe.signature.SignatureValue, "c2lnbmF0dXJl");
  EXPECT_EQ(nfe.signature.X509Certificate, "Y2VydA==");

  EXPECT_EQ(nfe.procNFe.tpAmb, TvxTipoAmbiente::taProducao);
  EXPECT_EQ(nfe.procNFe.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(nfe.procNFe.chNFe, "35180834128745000152550010000474281920007498");
  EXPECT_DOUBLE_EQ(nfe.procNFe.dhRecbto, DataHora(2018, 8, 7, 10, 31, 2));
  EXPECT_EQ(nfe.procNFe.nProt, "135180000000001");
  EXPECT_EQ(nfe.procNFe.cStat, 100);
  EXPECT_EQ(nfe.procNFe.xMotivo, "Autorizado o uso da NF-e");
}

// The three NFref items use the same tag names, such as cUF, mod and nNF, for different kinds of
// document. The test checks that each row lands in the structure of its own group and that the
// structures of the other groups stay as a new item has them.
TEST(LeitorNFe, ReferencedDocumentsFeedRowsSharingATagName) {
  const TNFe nfe = Ler(kProcessada);
  ASSERT_EQ(nfe.Ide.NFref.Count(), 3);
  const TNFrefCollectionItem& chave = nfe.Ide.NFref.Items(0);
  EXPECT_EQ(chave.refNFe, "35180834128745000152550010000474271920007491");
  EXPECT_EQ(chave.RefNF.nNF, 0);  // keeps the values of a new item
  EXPECT_TRUE(chave.RefNF.CNPJ.empty());

  const TNFrefCollectionItem& papel = nfe.Ide.NFref.Items(1);
  EXPECT_EQ(papel.RefNF.cUF, 35);
  EXPECT_EQ(papel.RefNF.AAMM, "1807");
  EXPECT_EQ(papel.RefNF.CNPJ, "34128745000152");
  // The model code is an integer here, so "01" becomes 1.
  EXPECT_EQ(papel.RefNF.modelo, 1);
  EXPECT_EQ(papel.RefNF.nNF, 77);
  // The paper invoice carries AAMM 1807. Its tag name is also used by refNFP, so an empty value
  // here shows that the row was tied to its group.
  EXPECT_TRUE(papel.RefNFP.AAMM.empty());
  // mod is read for every reference as the fiscal printer's model: "01" is no ECF code.
  EXPECT_EQ(papel.RefECF.modelo, TvxECFModRef::ECFModRefVazio);

  const TNFrefCollectionItem& produtor = nfe.Ide.NFref.Items(2);
  EXPECT_EQ(produtor.RefNFP.cUF, 41);
  EXPECT_EQ(produtor.RefNFP.CNPJCPF, "12345678909");
  EXPECT_EQ(produtor.RefNFP.IE, "ISENTO");
  EXPECT_EQ(produtor.RefNFP.modelo, "4");  // text holding the integer read
  EXPECT_EQ(produtor.RefNFP.nNF, 15);
  EXPECT_EQ(produtor.RefNF.nNF, 0);
}

// Counterpart of the "01" check in the test before: a code that the fiscal printer table does
// know, 2D, has to come through as its own value.
TEST(LeitorNFe, FiscalPrinterReferenceReadsItsModelCode) {
  const TNFe nfe =
      Ler(Documento("4.00",
                    "<ide><NFref><refECF><mod>2D</mod><nECF>012</nECF><nCOO>000345</nCOO></refECF>"
                    "</NFref></ide>"));
  ASSERT_EQ(nfe.Ide.NFref.Count(), 1);
  EXPECT_EQ(nfe.Ide.NFref.Items(0).RefECF.modelo, TvxECFModRef::ECFModRef2D);
  // nCOO is text, so the leading zeros of 000345 survive.
  EXPECT_EQ(nfe.Ide.NFref.Items(0).RefECF.nCOO, "000345");
}

// Each row: a document, the exception's message and whether it is a conversion error.
struct CasoFalha {
  // Also used as the suffix of the generated test's name, so it must be unique among the cases and
  // made of letters, digits or underscores.
  const char* nome;
  std::string xml;
  // Compared whole for a missing attribute and as a fragment for a conversion error, so a
  // conversion case may leave out the part that varies with the input.
  const char* mensagem;
  // Selects the handler that has to catch the exception. Arriving in the other one fails the case
  // even when the message matches.
  bool conversao;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class LeitorNFeFalha : public ::testing::TestWithParam<CasoFalha> {};

// Handlers are tried in the order written. EConvertError is named first so that a conversion error
// reaches its own handler even if the type derives from std::runtime_error.
TEST_P(LeitorNFeFalha, RaisesWithItsMessage) {
  const CasoFalha& caso = GetParam();
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(caso.xml);
  try {
    leitor.LerNFe();
    FAIL() << "no exception for " << caso.nome;
  } catch (const EConvertError& e) {
    EXPECT_TRUE(caso.conversao) << e.what();
    EXPECT_THAT(e.what(), HasSubstr(caso.mensagem));
  } catch (const std::runtime_error& e) {
    EXPECT_FALSE(caso.conversao) << e.what();
    // The text must be identical here, accents included, so a change in the reader's wording has
    // to be made in the table as well.
    EXPECT_STREQ(e.what(), caso.mensagem);
  }
}

const std::string kSemId = "<NFe><infNFe versao=\"4.00\"><ide><nNF>1</nNF></ide></infNFe></NFe>";
// The Id is present but holds only the prefix. With no digits after it, the reader reports it just
// like an absent attribute.
const std::string kIdSemDigitos =
    "<NFe><infNFe versao=\"4.00\" Id=\"NFe\"><ide><nNF>1</nNF></ide></infNFe></NFe>";
const std::string kSemVersao = "<NFe><infNFe Id=\"NFe3518\"><ide><nNF>1</nNF></ide></infNFe></NFe>";
// A version that is not a number gives the same message as a missing one, so the message alone
// does not tell a caller which of the two happened.
const std::string kVersaoTexto =
    "<NFe><infNFe versao=\"quatro\" Id=\"NFe3518\"><ide><nNF>1</nNF></ide></infNFe></NFe>";

// The first four cases fail on the attributes of infNFe, the other six on a value inside it.
// HoraImpossivel uses layout 2.00 because hSaiEnt is not read in 3.10, where an hour of 25 would
// go unnoticed. MunicipioRetencaoVazio has a retTransp without cMunFG: the empty text is converted
// and raises, whereas an absent cNF quietly becomes -2. The lambda turns nome into the test name.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNFeFalha,
    ::testing::Values(
        CasoFalha{"SemId", kSemId, "Não encontrei o atributo: Id", false},
        CasoFalha{"IdSemDigitos", kIdSemDigitos, "Não encontrei o atributo: Id", false},
        CasoFalha{"SemVersao", kSemVersao, "Não encontrei o atributo: versao", false},
        CasoFalha{"VersaoNaoNumerica", kVersaoTexto, "Não encontrei o atributo: versao", false},
        CasoFalha{"DataImpossivel",
                  Documento("4.00", "<ide><dhEmi>2018-13-45T10:00:00</dhEmi></ide>"),
                  "Invalid argument to date encode", true},
        CasoFalha{"DataNaoNumerica", Documento("4.00", "<ide><dhEmi>ontem</dhEmi></ide>"),
                  "is not a valid integer value", true},
        CasoFalha{"HoraImpossivel", Documento("2.00", "<ide><hSaiEnt>25:00:00</hSaiEnt></ide>"),
                  "Invalid argument to time encode", true},
        CasoFalha{"ReferenciaHexInvalida",
                  Documento("4.00", "<emit><xNome>Loja &#xZZ; Ltda</xNome></emit>"),
                  "is not a valid integer value", true},
        CasoFalha{"MunicipioRetencaoVazio",
                  Documento("4.00", "<transp><retTransp><vServ>1.00</vServ></retTransp></transp>"),
                  "Could not convert variant of type (String) into type (Integer)", true},
        CasoFalha{"DiaDaCanaNaoNumerico",
                  Documento("4.00",
                            "<cana><safra>2018</safra><forDia dia=\"x\"><qtde>1</qtde>"
                            "</forDia></cana>"),
                  "Could not convert variant of type (String) into type (Integer)", true}),
    [](const ::testing::TestParamInfo<CasoFalha>& caso) { return std::string(caso.param.nome); });

// The attributes are checked before any group is read. The text carries nNF 1, yet the model must
// keep 0.
TEST(LeitorNFe, MissingIdReadsNothing) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(kSemId);
  EXPECT_THROW(leitor.LerNFe(), std::runtime_error);
  EXPECT_EQ(nfe.Ide.nNF, 0);
  // The text has no dest group. A reading that got that far would have set inNaoContribuinte, as
  // the fallback test shows, so the initial value proves that it stopped earlier.
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inContribuinte);
}

// A failed reading is not rolled back. February 30 raises while cobr is being read, after ide and
// emit have been stored, so a caller that catches the exception holds a partly filled model and
// should not take it for a complete invoice.
TEST(LeitorNFe, ConversionErrorLeavesEarlierGroupsFilled) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(
      Documento("4.00",
                "<ide><nNF>31</nNF></ide><emit><xNome>Emitente</xNome></emit>"
                "<cobr><dup><nDup>1</nDup><dVenc>2018-02-30</dVenc></dup></cobr>"
                "<infAdic><infCpl>nunca lido</infCpl></infAdic>"));
  EXPECT_THROW(leitor.LerNFe(), EConvertError);
  EXPECT_EQ(nfe.Ide.nNF, 31);
  EXPECT_EQ(nfe.Emit.xNome, "Emitente");
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 1);  // the failing item was added before its rows
  // infAdic is read after cobr, so its text is never reached. Moving the groups around in the
  // reader would change which fields survive an error.
  EXPECT_TRUE(nfe.InfAdic.infCpl.empty());
}

// Each preset differs from what the text offers for the same field: idDest is preset to doExterior
// while the text says 1, and IM to "preset" while the text says 999. A row that layout 2.00 should
// skip but that gets read is therefore visible.
TEST(LeitorNFe, Layout200ReadsDatesAndSkipsNewerRowsAndPayment) {
  TNFe nfe;
  nfe.Ide.idDest = TvxDestinoOperacao::doExterior;
  nfe.Ide.indPres = TvxPresencaComprador::pcInternet;
  nfe.Dest.indIEDest = TvxindIEDest::inIsento;
  nfe.Dest.IM = "preset";
  // An existing payment has to survive, which shows that the collection is neither read nor
  // cleared for this layout, although the text has a pag group.
  nfe.pag.Add().vPag = cur(7.0);
  Ler(Documento(
          "2.00",
          "<ide><dEmi>2012-03-04</dEmi><dSaiEnt>2012-03-05</dSaiEnt><hSaiEnt>13:14:15</hSaiEnt>"
          "<dhEmi>2019-01-01T00:00:00</dhEmi><idDest>1</idDest><indPres>1</indPres></ide>"
          "<dest><CNPJ>11222333000181</CNPJ><indIEDest>1</indIEDest><IM>999</IM></dest>"
          "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>"),
      nfe);
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 2.0);
  // The text also has a dhEmi of 2019-01-01. In layout 2.00 the issue date comes from dEmi, so
  // that later date must not win.
  EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, DataHora(2012, 3, 4));
  EXPECT_DOUBLE_EQ(nfe.Ide.dSaiEnt, DataHora(2012, 3, 5));
  // The time of departure has a field of its own and is not merged into dSaiEnt, which stays at
  // midnight.
  EXPECT_DOUBLE_EQ(nfe.Ide.hSaiEnt, CodificarHora(13, 14, 15));
  EXPECT_EQ(nfe.Ide.idDest, TvxDestinoOperacao::doExterior);
  EXPECT_EQ(nfe.Ide.indPres, TvxPresencaComprador::pcInternet);
  EXPECT_EQ(nfe.Dest.CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inIsento);
  EXPECT_EQ(nfe.Dest.IM, "preset");
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag.Items(0).vPag, cur(7.0));
}

// In this layout pag itself repeats, one element for each payment, where 4.00 has a single pag
// with several detPag. The two pag elements must give two items.
TEST(LeitorNFe, Layout310RepeatsPagWithoutChange) {
  const TNFe nfe =
      Ler(Documento("3,10",
                    "<ide><dhEmi>2016-05-06T07:08:09-03:00</dhEmi><hSaiEnt>10:00:00</hSaiEnt></ide>"
                    "<pag><tPag>01</tPag><vPag>30.00</vPag><vTroco>1.00</vTroco></pag>"
                    "<pag><tPag>15</tPag><vPag>70.00</vPag></pag>"));
  // The attribute is written "3,10", so this also checks that a comma is accepted as the decimal
  // separator.
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 3.1);
  EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, DataHora(2016, 5, 6, 7, 8, 9));
  // The text supplies 10:00:00, but hSaiEnt is not read in this layout.
  EXPECT_EQ(nfe.Ide.hSaiEnt, 0.0);
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag.Items(0).tPag, TvxFormaPagamento::fpDinheiro);
  EXPECT_EQ(nfe.pag.Items(1).tPag, TvxFormaPagamento::fpBoletoBancario);
  EXPECT_EQ(nfe.pag.Items(1).vPag, cur(70.0));
  EXPECT_EQ(nfe.pag.Items(0).indPag, TvxIndicadorPagamento::ipNenhum);
  // The first pag contains a vTroco of 1.00, which is not read for 3.10, so the change stays at
  // the default amount.
  EXPECT_EQ(nfe.pag.vTroco, cur());
}

TEST(LeitorNFe, AbsentGroupsAndFieldsGetTheirFallbacks) {
  TNFe nfe;
  // The country is blanked first, so the 1058 and BRASIL checked below must come from the reader
  // and not from the model's constructor.
  nfe.Emit.EnderEmit.cPais = 0;
  nfe.Emit.EnderEmit.xPais.clear();
  Ler(Documento("4.00",
                "<ide><nNF>5</nNF></ide><emit><CNPJ>1</CNPJ><enderEmit><xLgr>R</xLgr></enderEmit>"
                "</emit>"),
      nfe);
  // An absent cNF is stored as -2, not 0, so code using the number has to expect a negative value.
  EXPECT_EQ(nfe.Ide.cNF, -2);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  // The fallback name is in capitals. A name present in the text is kept as written, such as
  // "Brasil" in kProcessada.
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  // There is no dest group at all here. When the group exists but lacks indIEDest, the result is
  // inContribuinte instead, as the foreign address test shows.
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Emit.CRT, TvxCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.procNFe.cStat, 0);  // a bare NFe keeps the protocol's defaults
  EXPECT_TRUE(nfe.procNFe.nProt.empty());
}

// A country given in the text must win over the fallback of 1058 and BRASIL, which applies when
// the tags are absent.
TEST(LeitorNFe, ForeignAddressKeepsItsCountry) {
  const TNFe nfe = Ler(
      Documento("4.00",
                "<dest><idEstrangeiro>X9</idEstrangeiro><enderDest><UF>EX</UF><cPais>1600</cPais>"
                "<xPais>CHINA</xPais></enderDest></dest>"));
  EXPECT_EQ(nfe.Dest.idEstrangeiro, "X9");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1600);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "CHINA");
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inContribuinte);  // absent code: first entry
}

// Tags are looked up by their literal name, so nfe:ide is not taken for ide. The reading still
// returns normally because the attributes of infNFe are found; the result is an almost empty model
// and no exception.
TEST(LeitorNFe, PrefixedElementsAreNotFound) {
  TNFe nfe;
  // One entry is added beforehand so that the clearing can be seen: the text has no autXML, and a
  // count of 0 shows that the reader emptied the collection.
  nfe.autXML.Add();
  Ler("<nfe:NFe xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"><nfe:infNFe versao=\"4.00\" "
      "Id=\"NFe3518\"><nfe:ide><nfe:nNF>9</nfe:nNF></nfe:ide><nfe:emit><nfe:xNome>E</nfe:xNome>"
      "</nfe:emit><nfe:total><nfe:ICMSTot><nfe:vNF>1.00</nfe:vNF></nfe:ICMSTot></nfe:total>"
      "</nfe:infNFe><ds:Signature><ds:DigestValue>x</ds:DigestValue></ds:Signature></nfe:NFe>",
      nfe);
  EXPECT_EQ(nfe.infNFe.ID, "NFe3518");
  EXPECT_EQ(nfe.Ide.nNF, 0);
  EXPECT_TRUE(nfe.Emit.xNome.empty());
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, cur());
  EXPECT_EQ(nfe.autXML.Count(), 0);  // cleared
  EXPECT_EQ(nfe.Dest.indIEDest, TvxindIEDest::inNaoContribuinte);
  EXPECT_TRUE(nfe.signature.DigestValue.empty());
}

TEST(LeitorNFe, SugarCaneDaysAndDeductions) {
  const TNFe nfe = Ler(Documento(
      "4.00",
      "<cana><safra>2017/2018</safra><ref>03/2018</ref>"
      "<forDia dia=\"1\"><qtde>10.5</qtde></forDia><forDia dia=\"2\"><qtde>3</qtde></forDia>"
      "<qTotMes>13.5</qTotMes><qTotGer>100.0000000001</qTotGer>"
      "<deduc><xDed>Taxa</xDed><vDed>2.00</vDed></deduc><vFor>50.00</vFor></cana>"));
  EXPECT_EQ(nfe.cana.safra, "2017/2018");
  ASSERT_EQ(nfe.cana.fordia.Count(), 2);
  // The day comes from the dia attribute of forDia, while the quantity comes from the qtde element
  // inside it.
  EXPECT_EQ(nfe.cana.fordia.Items(1).dia, 2);
  EXPECT_EQ(nfe.cana.fordia.Items(0).qtde, cur(10.5));
  EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 13.5);
  EXPECT_DOUBLE_EQ(nfe.cana.qTotGer, 100.0000000001);  // kept as a double
  ASSERT_EQ(nfe.cana.deduc.Count(), 1);
  EXPECT_EQ(nfe.cana.deduc.Items(0).vDed, cur(2.0));
  EXPECT_EQ(nfe.cana.vFor, cur(50.0));
}

TEST(LeitorNFe, IssqnTotalsAndCompanionGroups) {
  const TNFe nfe = Ler(
      Documento("4.00",
                "<avulsa><CNPJ>00394460000141</CNPJ><xOrgao>SEFAZ</xOrgao><dEmi>2018-01-02</dEmi>"
                "<vDAR>12.30</vDAR></avulsa>"
                "<total><ISSQNtot><vServ>200.00</vServ><dCompet>2018-01-31</dCompet>"
                "<cRegTrib>6</cRegTrib></ISSQNtot></total>"));
  EXPECT_EQ(nfe.Avulsa.xOrgao, "SEFAZ");
  // Avulsa has its own dEmi and reads it in layout 4.00, although the tag of the same name in ide
  // is passed over in the newer layouts in favour of dhEmi.
  EXPECT_DOUBLE_EQ(nfe.Avulsa.dEmi, DataHora(2018, 1, 2));
  EXPECT_EQ(nfe.Avulsa.vDAR, cur(12.3));
  EXPECT_EQ(nfe.Total.ISSQNtot.vServ, cur(200.0));
  EXPECT_DOUBLE_EQ(nfe.Total.ISSQNtot.dCompet, DataHora(2018, 1, 31));
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TvxRegTribISSQN::RTISSMEEPP);
}

// Keeps the reader at hand instead of using Ler, because the last check looks at its text: after
// the items have been read, Arquivo() must again return the whole document, or the groups that
// follow det would not be found.
TEST(LeitorNFe, ItemsAreReadAndTheWholeTextRestored) {
  const std::string xml =
      Documento("4.00",
                "<ide><tpNF>1</tpNF></ide><det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
                "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
                "<total><ICMSTot><vNF>3.00</vNF></ICMSTot></total>");
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DefinirArquivo(xml);
  leitor.LerNFe();
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det.Items(1).Prod.cProd, "B");
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, cur(3.0));  // read after the items, from the whole text
  EXPECT_EQ(leitor.Leitor.Arquivo(), xml);
}

// A retEvento as the authority answers a request for event tpEvento on key chave.
std::string RetEvento(int tpEvento, int cStat, const std::string& nProt,
                      const std::string& chave = "35180834128745000152550010000474281920007498") {
  // nProt goes into both the Id and the nProt element. The default chave is the key of
  // kProcessada, so an answer belongs to that invoice unless a case passes another key.
  // dhRegEvento is fixed at 14:20:05, the time the cancellation test expects.
  return "<retEvento versao=\"1.00\"><infEvento Id=\"ID" + nProt + "\"><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic>"
         "<cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Evento registrado</xMotivo>"
         "<chNFe>" + chave + "</chNFe><tpEvento>" + std::to_string(tpEvento) + "</tpEvento>"
         "<xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2018-08-09T14:20:05-03:00</dhRegEvento><nProt>" + nProt + "</nProt></infEvento></retEvento>";
}

// The request and its answer, as many issuers keep them; the request names the
// authorisation's protocol, which must not pass for the cancellation's.
std::string ProcEvento(int tpEvento, int cStat, const std::string& nProt) {
  // The request comes first and repeats tpEvento and chNFe, so taking the first match would pick
  // its values. Two details give that away: its nProt ends in 001, and its dhEvento is 14:20:00
  // while the answer was registered at 14:20:05.
  return "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1101113518\"><cOrgao>35</cOrgao>"
         "<tpAmb>1</tpAmb><CNPJ>34128745000152</CNPJ><chNFe>35180834128745000152550010000474281920007498</chNFe>"
         "<dhEvento>2018-08-09T14:20:00-03:00</dhEvento><tpEvento>" + std::to_string(tpEvento) + "</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>135180000000001</nProt><xJust>Pedido desfeito pelo "
         "cliente</xJust></detEvento></infEvento></evento>" + RetEvento(tpEvento, cStat, nProt) + "</procEventoNFe>";
}

struct CasoCancelamento {
  const char* nome;
  std::string eventos;     // placed after protNFe
  int tpEvento;            // 0: no cancellation read
  // The protocol expected from the answer, or empty when no cancellation is to be kept.
  const char* nProt;
};

void PrintTo(const CasoCancelamento& caso, std::ostream* os) { *os << caso.nome; }

class Cancelamento : public ::testing::TestWithParam<CasoCancelamento> {};

TEST_P(Cancelamento, OnlyARegisteredCancellationOfThisInvoiceIsKeptWithItsOwnProtocol) {
  const CasoCancelamento& caso = GetParam();
  std::string xml = kProcessada;
  // Inserting before the last closing tag puts the events after protNFe and inside the root
  // element. If kProcessada lost that tag, rfind would return npos and insert would throw
  // std::out_of_range.
  xml.insert(xml.rfind("</nfeProc>"), caso.eventos);
  const TNFe nfe = Ler(xml);
  EXPECT_EQ(nfe.cancelamento.tpEvento, caso.tpEvento);
  EXPECT_EQ(nfe.cancelamento.nProt, caso.nProt);
  if (caso.tpEvento != 0) {
    EXPECT_DOUBLE_EQ(nfe.cancelamento.dhRegEvento, DataHora(2018, 8, 9, 14, 20, 5));
  } else {
    // With no cancellation accepted the date must stay 0. A date without a protocol would mean
    // that a rejected event had been stored in part.
    EXPECT_EQ(nfe.cancelamento.dhRegEvento, 0);
  }
  // The authorisation stays what protNFe says.
  EXPECT_EQ(nfe.procNFe.nProt, "135180000000001");
  EXPECT_EQ(nfe.procNFe.cStat, 100);
}

// An event counts when its type is 110111 or 110112, its status is one of 135, 136 or 155, and its
// key is this invoice's. The rejected cases each break one condition: type 110110, status 573, or
// a key with another invoice number. AfterACorrectionLetter puts an unsuitable event first, so the
// search has to go on past the first retEvento.
INSTANTIATE_TEST_SUITE_P(
    Casos, Cancelamento,
    ::testing::Values(
        CasoCancelamento{"None", "", 0, ""},
        CasoCancelamento{"RetEventoAlone", RetEvento(110111, 135, "135180000000777"), 110111, "135180000000777"},
        CasoCancelamento{"ProcEventoNFe", ProcEvento(110111, 135, "135180000000778"), 110111, "135180000000778"},
        CasoCancelamento{"BySubstitution", RetEvento(110112, 155, "135180000000779"), 110112, "135180000000779"},
        CasoCancelamento{"Status136", RetEvento(110111, 136, "135180000000780"), 110111, "135180000000780"},
        CasoCancelamento{"AfterACorrectionLetter",
                         RetEvento(110110, 135, "135180000000781") + RetEvento(110111, 135, "135180000000782"),
                         110111, "135180000000782"},
        CasoCancelamento{"CorrectionLetterOnly", RetEvento(110110, 135, "135180000000783"), 0, ""},
        CasoCancelamento{"Refused", RetEvento(110111, 573, "135180000000784"), 0, ""},
        CasoCancelamento{"OfAnotherInvoice",
                         RetEvento(110111, 135, "135180000000785", "35180834128745000152550010000474291920007495"),
                         0, ""}),
    [](const ::testing::TestParamInfo<CasoCancelamento>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace nfe
