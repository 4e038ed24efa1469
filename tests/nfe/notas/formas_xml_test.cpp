// What the signature's canonicalisation reads through (comments, CDATA sections,
// character references) the invoice list reads through too: a real invoice written
// with any of these forms loads as the same invoice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "nfe/json/json_modelo.h"
#include "nfe/notas/componente_nfe.h"

namespace nfe {
namespace {

constexpr char kArquivo[] = "35180834128745000152550010000474281920007498-nfe.xml";

std::string Fixture() {
  std::ifstream arquivo(std::filesystem::path(QUELTRA_FIXTURES_DIR) / "nfe" / kArquivo,
                        std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), {}};
}

// The text with its first `de` replaced; a missing `de` fails the test.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const std::size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

// The model of the text's only invoice, as JSON.
std::string Modelo(const std::string& texto) {
  TVexaNFe vexa;
  vexa.Notas.CarregarDeTexto(texto);
  return ModeloParaJson(vexa.Notas.Items(0).NFe);
}

struct Forma {
  const char* nome;
  const char* de;
  const char* para;
};

// Each form spells exactly what the field held: the invoice reads as before.
const Forma kFormas[] = {
    {"CommentInVNF", "<vNF>347.28</vNF>", "<vNF>3<!---->47.28</vNF>"},
    {"CDATAInVNF", "<vNF>347.28</vNF>", "<vNF><![CDATA[347.28]]></vNF>"},
    {"DecimalReferenceInVNF", "<vNF>347.28</vNF>", "<vNF>&#51;47.28</vNF>"},
    {"HexadecimalReferenceInVNF", "<vNF>347.28</vNF>", "<vNF>34&#x37;.28</vNF>"},
    {"CommentHidingAnotherVNF", "<vNF>347.28</vNF>", "<!--<vNF>1.00</vNF>--><vNF>347.28</vNF>"},
    {"CDATAHidingAnotherVNF", "<vNF>347.28</vNF>",
     "<vOutro2><![CDATA[<vNF>1.00</vNF>]]></vOutro2><vNF>347.28</vNF>"},
    {"DecimalReferenceInADate", "<dhEmi>2018-08-07", "<dhEmi>2018-08-&#48;7"},
    {"CommentInADate", "<dhEmi>2018-08-07", "<dhEmi>2018<!-- ano -->-08-07"},
    {"DecimalReferenceInACNPJ", "<CNPJ>34128745000152</CNPJ>",
     "<CNPJ>&#51;4128745000152</CNPJ>"},
    {"HexadecimalReferenceInACNPJ", "<CNPJ>34128745000152</CNPJ>",
     "<CNPJ>3412874500015&#x32;</CNPJ>"},
    {"CDATAInACNPJ", "<CNPJ>34128745000152</CNPJ>", "<CNPJ><![CDATA[34128745000152]]></CNPJ>"},
    {"DecimalReferenceInACode", "<CFOP>6101</CFOP>", "<CFOP>&#54;101</CFOP>"},
    {"DecimalReferenceInANumber", "<nNF>47428</nNF>", "<nNF>4742&#56;</nNF>"},
    {"DecimalReferenceInTheKey", "Id=\"NFe3518", "Id=\"NFe&#51;518"},
    {"CommentInAFreeText", "<xProd>QUINOA 100G", "<xProd>QUINOA <!-- x -->100G"},
    {"CDATAInAFreeText", "<xProd>QUINOA 100G (2X50G)</xProd>",
     "<xProd><![CDATA[QUINOA 100G (2X50G)]]></xProd>"},
    {"HexadecimalReferenceInAFreeText", "<xProd>QUINOA 100G", "<xProd>QUINOA 10&#x30;G"},
    {"CommentBetweenElements", "<CFOP>6101</CFOP>", "<CFOP>6101</CFOP><!-- <CFOP>5101</CFOP> -->"},
};

class FormasXML : public ::testing::TestWithParam<Forma> {};

TEST_P(FormasXML, ReadAsTheFieldTheySpell) {
  const std::string original = Fixture();
  const Forma& forma = GetParam();
  EXPECT_EQ(Modelo(Trocar(original, forma.de, forma.para)), Modelo(original));
}

INSTANTIATE_TEST_SUITE_P(Todas, FormasXML, ::testing::ValuesIn(kFormas),
                         [](const ::testing::TestParamInfo<Forma>& caso) { return std::string(caso.param.nome); });

// A free text's value where a form changes what it says, and the item's value
// beside it, which no text inside it can stand for.
struct TextoLivreCaso {
  const char* nome;
  const char* xProd;  // written between <xProd> and </xProd>
  const char* lido;
};

const TextoLivreCaso kTextos[] = {
    {"CDATAHoldingMarkupCharacters", "<![CDATA[A<B & C>D]]>", "A<B & C>D"},
    {"CDATAHoldingAnEntityIsItsLetters", "<![CDATA[A&amp;B]]>", "A&amp;B"},
    {"CDATAHoldingTheItemsTags", "<![CDATA[</xProd><vProd>1.00</vProd>]]>",
     "</xProd><vProd>1.00</vProd>"},
    {"CommentHoldingTheItemsTags", "A<!--</xProd><vProd>1.00</vProd>-->B", "AB"},
    {"ADecimalReferenceInAFreeTextStaysAsWritten", "CAF&#201;", "CAF&#201;"},
    {"AnApostrophesDecimalReferenceIsDecoded", "D&#39;AGUA", "D'AGUA"},
    {"AHexadecimalReferenceIsDecoded", "CAF&#xC9;", "CAFÉ"},
    {"ADoublyEscapedEntityIsDecodedTwice", "A &amp;amp; B", "A & B"},
    {"EscapedTagsStayText", "&lt;/xProd&gt;&lt;vProd&gt;1.00&lt;/vProd&gt;", "</xProd><vProd>1.00</vProd>"},
    {"DoublyEscapedTagsStayText", "&amp;lt;vProd&amp;gt;1.00&amp;lt;/vProd&amp;gt;", "<vProd>1.00</vProd>"},
};

class TextosLivres : public ::testing::TestWithParam<TextoLivreCaso> {};

TEST_P(TextosLivres, ReadAsXMLSaysKeepingTheTextRules) {
  const std::string original = Fixture();
  const TextoLivreCaso& caso = GetParam();
  TVexaNFe vexa;
  vexa.Notas.CarregarDeTexto(Trocar(original, "<xProd>QUINOA 100G (2X50G)</xProd>",
                                    std::string("<xProd>") + caso.xProd + "</xProd>"));
  TVexaNFe antes;
  antes.Notas.CarregarDeTexto(original);
  const TProd& prod = vexa.Notas.Items(0).NFe.Det.Items(0).Prod;
  EXPECT_EQ(prod.xProd, caso.lido);
  EXPECT_EQ(prod.vProd, antes.Notas.Items(0).NFe.Det.Items(0).Prod.vProd);
  EXPECT_EQ(vexa.Notas.Items(0).NFe.Det.Count(), antes.Notas.Items(0).NFe.Det.Count());
}

// The QR code of an NFC-e, which its issuers wrap in CDATA, reads as its URL.
TEST(FormasXML, AQRCodeInCDATAReadsAsItsURL) {
  const char* url = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3518|2|1|1|AB&c=1";
  const std::string texto =
      Trocar(Fixture(), "</infNFe>",
             std::string("</infNFe><infNFeSupl><qrCode><![CDATA[") + url + "]]></qrCode></infNFeSupl>");
  TVexaNFe vexa;
  vexa.Notas.CarregarDeTexto(texto);
  EXPECT_EQ(vexa.Notas.Items(0).NFe.infNFeSupl.qrCode, url);
}

// A comment or CDATA section holding the end tags the list cuts a text by is no end:
// the invoice is one, stored whole.
TEST(FormasXML, EndTagsInsideACommentOrCDATADoNotCutTheInvoice) {
  const std::string original = Fixture();
  for (const char* dentro : {"<!-- </NFe></nfeProc> -->", "<xTexto><![CDATA[</NFe></nfeProc>]]></xTexto>"}) {
    SCOPED_TRACE(dentro);
    const std::string alterada = Trocar(original, "<infAdic>", std::string("<infAdic>") + dentro);
    TVexaNFe vexa;
    vexa.Notas.CarregarDeTexto(alterada);
    ASSERT_EQ(vexa.Notas.Count(), 1);
    EXPECT_NE(vexa.Notas.Items(0).TextoXML().find(dentro), std::string::npos);
    EXPECT_NE(vexa.Notas.Items(0).TextoXML().find("</protNFe>"), std::string::npos);
    EXPECT_EQ(ModeloParaJson(vexa.Notas.Items(0).NFe), Modelo(original));
  }
}

INSTANTIATE_TEST_SUITE_P(Todos, TextosLivres, ::testing::ValuesIn(kTextos),
                         [](const ::testing::TestParamInfo<TextoLivreCaso>& caso) {
                           return std::string(caso.param.nome);
                         });

}  // namespace
}  // namespace nfe
