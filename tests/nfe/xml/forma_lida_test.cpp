/*
 * Checks how XML text is rewritten before it is read: comments vanish, CDATA sections become plain
 * text and numeric character references become UTF-8 characters. Free texts such as xProd keep
 * their references as written, and decimal ones are also listed in mantidas. A table drives one
 * parameterized test that compares both the rewritten text and that list. Two plain tests then
 * cover the character stored with a kept reference and PrecisaFormaLida, which tells whether a
 * text holds anything to rewrite.
 */
#include "nfe/xml/forma_lida.h"

#include <gtest/gtest.h>

#include <string>

namespace nfe {
namespace {

struct Caso {
  const char* nome;
  const char* xml;
  const char* lida;
  // The element comes without its prefix and in the case the tag wrote: nfe:XNOME is listed as
  // XNOME.
  const char* mantidas;  // "elemento referencia" of each, joined by "|"
};

// Markup characters must not turn into tags, so they come out as hexadecimal references: a CDATA
// section holding a<b gives a&#x3C;b. In free texts &#39; is kept but not listed. References to no
// valid character stay untouched: zero, the surrogate D800, and 1114112, one past the highest code
// point.
const Caso kCasos[] = {
    {"ACommentIsNothing", "<vNF>5<!-- 1 -->40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"AnEmptyComment", "<vNF>5<!---->40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"ACommentHoldingTagsAndReferences", "<a><!--<vNF>1</vNF>&#49;--></a>", "<a></a>", ""},
    {"ACDATASectionIsItsText", "<vNF><![CDATA[540.00]]></vNF>", "<vNF>540.00</vNF>", ""},
    {"MarkupCharactersOfACDATASectionStayText", "<xProd><![CDATA[a<b>&c]]></xProd>",
     "<xProd>a&#x3C;b&#x3E;&#x26;c</xProd>", ""},
    {"ACDATASectionHoldingACommentsOpener", "<x><![CDATA[<!--]]>1<!--z--></x>", "<x>&#x3C;!--1</x>",
     ""},
    {"AnUnterminatedCommentStays", "<a>1<!-- 2</a>", "<a>1<!-- 2</a>", ""},
    {"AnUnterminatedCDATASectionStays", "<a><![CDATA[2</a>", "<a><![CDATA[2</a>", ""},
    {"ADecimalReferenceInANumber", "<vNF>&#53;40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"AHexadecimalReferenceInANumber", "<vNF>&#x35;40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"AReferenceInACodeIsUTF8", "<cProd>A&#233;</cProd>", "<cProd>Aé</cProd>", ""},
    {"AReferenceBeyondTheBasicPlane", "<cProd>&#x1F600;</cProd>", "<cProd>\xF0\x9F\x98\x80</cProd>", ""},
    {"AReferenceToMarkupStaysAHexadecimalOne", "<CNPJ>&#60;&#38;&#62;</CNPJ>",
     "<CNPJ>&#x3C;&#x26;&#x3E;</CNPJ>", ""},
    {"AReferenceInAnAttribute", "<infNFe Id=\"NFe&#51;5\" versao='4&#46;00'>",
     "<infNFe Id=\"NFe35\" versao='4.00'>", ""},
    {"AReferenceInATagsNameStays", "<&#33;-- a -->", "<&#33;-- a -->", ""},
    {"AQuotesReferenceInAnAttribute", "<a b=\"&#34;\">", "<a b=\"&#x22;\">", ""},
    {"AFreeTextKeepsItsReferencesDecimalOnesListed",
     "<xProd>CAF&#201; &#x41; &#39;</xProd>", "<xProd>CAF&#201; &#x41; &#39;</xProd>", "xProd &#201;"},
    {"FreeTextsByNameAnyCaseWithAPrefix",
     "<nfe:XNOME>&#65;</nfe:XNOME><infCpl>&#66;</infCpl><natop>&#67;</natop>",
     "<nfe:XNOME>&#65;</nfe:XNOME><infCpl>&#66;</infCpl><natop>&#67;</natop>",
     "XNOME &#65;|infCpl &#66;|natop &#67;"},
    {"TextAfterAFreeTextsEndTagIsNoFreeText", "<xNome>a</xNome>&#65;", "<xNome>a</xNome>A", ""},
    {"MalformedReferencesStay", "<vNF>&#; &#x; &#12 &#xZZ; &#0; &#xD800; &#1114112;</vNF>",
     "<vNF>&#; &#x; &#12 &#xZZ; &#0; &#xD800; &#1114112;</vNF>", ""},
    {"EntitiesStayForTheEntityDecoding", "<vNF>&amp;&lt;</vNF>", "<vNF>&amp;&lt;</vNF>", ""},
    {"AnInstructionAndADeclarationStay", "<?xml version=\"1.0\"?><!DOCTYPE a><a>&#49;</a>",
     "<?xml version=\"1.0\"?><!DOCTYPE a><a>1</a>", ""},
};

class FormaLidaCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(FormaLidaCasos, ReadsAsXMLDefinesOutsideFreeTexts) {
  const Caso& caso = GetParam();
  const FormaLida forma = LerFormaLida(caso.xml);
  EXPECT_EQ(forma.texto, caso.lida);
  std::string mantidas;
  for (const ReferenciaMantida& m : forma.mantidas) {
    if (!mantidas.empty()) mantidas += "|";
    mantidas += m.elemento + " " + m.referencia;
    // The position counts into the input, not into the rewritten text.
    EXPECT_EQ(std::string_view(caso.xml).substr(m.posicao, m.referencia.size()), m.referencia);
  }
  EXPECT_EQ(mantidas, caso.mantidas);
  // Where the text holds neither "<!" nor "&#", it is left as it is.
  if (!PrecisaFormaLida(caso.xml)) {
    // The reverse does not hold: an unterminated comment has an opener and still comes out
    // unchanged.
    EXPECT_EQ(forma.texto, caso.xml);
  }
}

// Each nome becomes part of a test name, so it must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Todos, FormaLidaCasos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

TEST(FormaLida, TheCharacterAKeptReferenceStandsFor) {
  const FormaLida forma = LerFormaLida("<xProd>&#201;&#x41;&#128512;</xProd>");
  // The hexadecimal reference in the middle is not listed, so &#128512; sits at index 1. The
  // assertion stops the test before a shorter list is indexed.
  ASSERT_EQ(forma.mantidas.size(), 2u);
  EXPECT_EQ(forma.mantidas[0].caractere, "É");
  EXPECT_EQ(forma.mantidas[1].caractere, "\xF0\x9F\x98\x80");
}

TEST(FormaLida, OnlyTextsWithAnOpenerOrAReferenceNeedIt) {
  EXPECT_FALSE(PrecisaFormaLida(""));
  EXPECT_FALSE(PrecisaFormaLida("<a b=\"1\">x &amp; y &lt; z</a>&"));
  EXPECT_TRUE(PrecisaFormaLida("<a><!---->"));
  EXPECT_TRUE(PrecisaFormaLida("<a>&#39;</a>"));
  // The two opening characters are enough, even where no complete reference follows.
  EXPECT_TRUE(PrecisaFormaLida("&#"));
  // The opener is the text's last two bytes, which a scan ending early would miss.
  EXPECT_TRUE(PrecisaFormaLida(std::string(100, 'a') + "<!"));
}

}  // namespace
}  // namespace nfe
