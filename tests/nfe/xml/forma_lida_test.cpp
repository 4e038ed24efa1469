#include "nfe/xml/forma_lida.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace nfe {
namespace {

struct Caso {
  const char* nome;
  const char* xml;
  const char* lida;
  const char* mantidas;  // "elemento referencia" of each, joined by "|"
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

const Caso kCasos[] = {
    {"a comment is nothing", "<vNF>5<!-- 1 -->40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"an empty comment", "<vNF>5<!---->40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"a comment holding tags and references", "<a><!--<vNF>1</vNF>&#49;--></a>", "<a></a>", ""},
    {"a CDATA section is its text", "<vNF><![CDATA[540.00]]></vNF>", "<vNF>540.00</vNF>", ""},
    {"markup characters of a CDATA section stay text", "<xProd><![CDATA[a<b>&c]]></xProd>",
     "<xProd>a&#x3C;b&#x3E;&#x26;c</xProd>", ""},
    {"a CDATA section holding a comment's opener", "<x><![CDATA[<!--]]>1<!--z--></x>", "<x>&#x3C;!--1</x>",
     ""},
    {"an unterminated comment stays", "<a>1<!-- 2</a>", "<a>1<!-- 2</a>", ""},
    {"an unterminated CDATA section stays", "<a><![CDATA[2</a>", "<a><![CDATA[2</a>", ""},
    {"a decimal reference in a number", "<vNF>&#53;40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"a hexadecimal reference in a number", "<vNF>&#x35;40.00</vNF>", "<vNF>540.00</vNF>", ""},
    {"a reference in a code is UTF-8", "<cProd>A&#233;</cProd>", "<cProd>Aé</cProd>", ""},
    {"a reference beyond the basic plane", "<cProd>&#x1F600;</cProd>", "<cProd>\xF0\x9F\x98\x80</cProd>", ""},
    {"a reference to markup stays a hexadecimal one", "<CNPJ>&#60;&#38;&#62;</CNPJ>",
     "<CNPJ>&#x3C;&#x26;&#x3E;</CNPJ>", ""},
    {"a reference in an attribute", "<infNFe Id=\"NFe&#51;5\" versao='4&#46;00'>",
     "<infNFe Id=\"NFe35\" versao='4.00'>", ""},
    {"a reference in a tag's name stays", "<&#33;-- a -->", "<&#33;-- a -->", ""},
    {"a quote's reference in an attribute", "<a b=\"&#34;\">", "<a b=\"&#x22;\">", ""},
    {"a free text keeps its references, decimal ones listed",
     "<xProd>CAF&#201; &#x41; &#39;</xProd>", "<xProd>CAF&#201; &#x41; &#39;</xProd>", "xProd &#201;"},
    {"free texts by name, any case, with a prefix",
     "<nfe:XNOME>&#65;</nfe:XNOME><infCpl>&#66;</infCpl><natop>&#67;</natop>",
     "<nfe:XNOME>&#65;</nfe:XNOME><infCpl>&#66;</infCpl><natop>&#67;</natop>",
     "XNOME &#65;|infCpl &#66;|natop &#67;"},
    {"text after a free text's end tag is no free text", "<xNome>a</xNome>&#65;", "<xNome>a</xNome>A", ""},
    {"malformed references stay", "<vNF>&#; &#x; &#12 &#xZZ; &#0; &#xD800; &#1114112;</vNF>",
     "<vNF>&#; &#x; &#12 &#xZZ; &#0; &#xD800; &#1114112;</vNF>", ""},
    {"entities stay for the entity decoding", "<vNF>&amp;&lt;</vNF>", "<vNF>&amp;&lt;</vNF>", ""},
    {"an instruction and a declaration stay", "<?xml version=\"1.0\"?><!DOCTYPE a><a>&#49;</a>",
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
    EXPECT_EQ(std::string_view(caso.xml).substr(m.posicao, m.referencia.size()), m.referencia);
  }
  EXPECT_EQ(mantidas, caso.mantidas);
  // Where the text holds neither "<!" nor "&#", it is left as it is.
  if (!PrecisaFormaLida(caso.xml)) {
    EXPECT_EQ(forma.texto, caso.xml);
  }
}

INSTANTIATE_TEST_SUITE_P(Todos, FormaLidaCasos, ::testing::ValuesIn(kCasos));

TEST(FormaLida, TheCharacterAKeptReferenceStandsFor) {
  const FormaLida forma = LerFormaLida("<xProd>&#201;&#x41;&#128512;</xProd>");
  ASSERT_EQ(forma.mantidas.size(), 2u);
  EXPECT_EQ(forma.mantidas[0].caractere, "É");
  EXPECT_EQ(forma.mantidas[1].caractere, "\xF0\x9F\x98\x80");
}

TEST(FormaLida, OnlyTextsWithAnOpenerOrAReferenceNeedIt) {
  EXPECT_FALSE(PrecisaFormaLida(""));
  EXPECT_FALSE(PrecisaFormaLida("<a b=\"1\">x &amp; y &lt; z</a>&"));
  EXPECT_TRUE(PrecisaFormaLida("<a><!---->"));
  EXPECT_TRUE(PrecisaFormaLida("<a>&#39;</a>"));
  EXPECT_TRUE(PrecisaFormaLida("&#"));
  EXPECT_TRUE(PrecisaFormaLida(std::string(100, 'a') + "<!"));
}

}  // namespace
}  // namespace nfe
