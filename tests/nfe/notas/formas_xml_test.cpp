// What the signature's canonicalisation reads through (comments, CDATA sections,
// character references) the invoice list reads through too: a real invoice written
// with any of these forms loads as the same invoice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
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

void PrintTo(const Forma& forma, std::ostream* saida) { *saida << forma.nome; }

// A case's name as a test name: its words joined.
template <typename Caso>
std::string NomeDoCaso(const ::testing::TestParamInfo<Caso>& info) {
  std::string nome;
  bool maiuscula = true;
  for (const char c : std::string(info.param.nome)) {
    const bool letra = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letra) {
      maiuscula = true;
    } else {
      nome += maiuscula && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      maiuscula = false;
    }
  }
  return nome;
}

// Each form spells exactly what the field held: the invoice reads as before.
const Forma kFormas[] = {
    {"comment in vNF", "<vNF>347.28</vNF>", "<vNF>3<!---->47.28</vNF>"},
    {"CDATA in vNF", "<vNF>347.28</vNF>", "<vNF><![CDATA[347.28]]></vNF>"},
    {"decimal reference in vNF", "<vNF>347.28</vNF>", "<vNF>&#51;47.28</vNF>"},
    {"hexadecimal reference in vNF", "<vNF>347.28</vNF>", "<vNF>34&#x37;.28</vNF>"},
    {"comment hiding another vNF", "<vNF>347.28</vNF>", "<!--<vNF>1.00</vNF>--><vNF>347.28</vNF>"},
    {"CDATA hiding another vNF", "<vNF>347.28</vNF>",
     "<vOutro2><![CDATA[<vNF>1.00</vNF>]]></vOutro2><vNF>347.28</vNF>"},
    {"decimal reference in a date", "<dhEmi>2018-08-07", "<dhEmi>2018-08-&#48;7"},
    {"comment in a date", "<dhEmi>2018-08-07", "<dhEmi>2018<!-- ano -->-08-07"},
    {"decimal reference in a CNPJ", "<CNPJ>34128745000152</CNPJ>",
     "<CNPJ>&#51;4128745000152</CNPJ>"},
    {"hexadecimal reference in a CNPJ", "<CNPJ>34128745000152</CNPJ>",
     "<CNPJ>3412874500015&#x32;</CNPJ>"},
    {"CDATA in a CNPJ", "<CNPJ>34128745000152</CNPJ>", "<CNPJ><![CDATA[34128745000152]]></CNPJ>"},
    {"decimal reference in a code", "<CFOP>6101</CFOP>", "<CFOP>&#54;101</CFOP>"},
    {"decimal reference in a number", "<nNF>47428</nNF>", "<nNF>4742&#56;</nNF>"},
    {"decimal reference in the key", "Id=\"NFe3518", "Id=\"NFe&#51;518"},
    {"comment in a free text", "<xProd>QUINOA 100G", "<xProd>QUINOA <!-- x -->100G"},
    {"CDATA in a free text", "<xProd>QUINOA 100G (2X50G)</xProd>",
     "<xProd><![CDATA[QUINOA 100G (2X50G)]]></xProd>"},
    {"hexadecimal reference in a free text", "<xProd>QUINOA 100G", "<xProd>QUINOA 10&#x30;G"},
    {"comment between elements", "<CFOP>6101</CFOP>", "<CFOP>6101</CFOP><!-- <CFOP>5101</CFOP> -->"},
};

class FormasXML : public ::testing::TestWithParam<Forma> {};

TEST_P(FormasXML, ReadAsTheFieldTheySpell) {
  const std::string original = Fixture();
  const Forma& forma = GetParam();
  EXPECT_EQ(Modelo(Trocar(original, forma.de, forma.para)), Modelo(original));
}

INSTANTIATE_TEST_SUITE_P(Todas, FormasXML, ::testing::ValuesIn(kFormas),
                         NomeDoCaso<Forma>);

// A free text's value where a form changes what it says, and the item's value
// beside it, which no text inside it can stand for.
struct TextoLivreCaso {
  const char* nome;
  const char* xProd;  // written between <xProd> and </xProd>
  const char* lido;
};

void PrintTo(const TextoLivreCaso& caso, std::ostream* saida) { *saida << caso.nome; }

const TextoLivreCaso kTextos[] = {
    {"CDATA holding markup characters", "<![CDATA[A<B & C>D]]>", "A<B & C>D"},
    {"CDATA holding an entity is its letters", "<![CDATA[A&amp;B]]>", "A&amp;B"},
    {"CDATA holding the item's tags", "<![CDATA[</xProd><vProd>1.00</vProd>]]>",
     "</xProd><vProd>1.00</vProd>"},
    {"comment holding the item's tags", "A<!--</xProd><vProd>1.00</vProd>-->B", "AB"},
    {"a decimal reference in a free text stays as written", "CAF&#201;", "CAF&#201;"},
    {"an apostrophe's decimal reference is decoded", "D&#39;AGUA", "D'AGUA"},
    {"a hexadecimal reference is decoded", "CAF&#xC9;", "CAFÉ"},
    {"a doubly escaped entity is decoded twice", "A &amp;amp; B", "A & B"},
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

INSTANTIATE_TEST_SUITE_P(Todos, TextosLivres, ::testing::ValuesIn(kTextos),
                         NomeDoCaso<TextoLivreCaso>);

}  // namespace
}  // namespace nfe
