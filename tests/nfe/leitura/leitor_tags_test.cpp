/*
 * These tests pin how a TLeitor cuts elements out of XML text by tag and turns their contents into
 * typed values. DefinirArquivo sets the document as level 0, ExtrairGrupo searches the level above
 * and stores what it finds as a level and as the current group, and the field and attribute reads
 * then look in that group. A read therefore depends on an earlier extraction or on DefinirGrupo.
 * The parameter tables use a new reader for each case, while the single tests follow the state
 * that lives on between calls: levels, occurrences and the index of a group.
 */
#include "nfe/leitura/leitor_tags.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {

using ::testing::HasSubstr;

// ---------------------------------------------------------------------------------
// ExtrairGrupo

struct CasoGrupo {
  // Becomes the last part of the test name, so it must be unique within the table and hold nothing
  // but letters, digits and underscores. The same goes for the other case types below.
  const char* nome;
  std::string arquivo;
  std::string tagInicio;
  // Left empty or blank, it makes the start tag's name serve for the end tag too. It has to be
  // given when tagInicio carries an attribute, since a closing tag has none.
  std::string tagFim;
  // Counts from 1, and 0 gives the same element as 1.
  int ocorrencia;
  std::string esperado;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages;
// without it the case would be printed as raw bytes.
void PrintTo(const CasoGrupo& c, std::ostream* os) { *os << c.nome; }

class ExtrairGrupoNivel1 : public ::testing::TestWithParam<CasoGrupo> {};

TEST_P(ExtrairGrupoNivel1, CutsTheElementOutOfTheDocument) {
  const CasoGrupo& c = GetParam();
  TLeitor leitor;
  leitor.DefinirArquivo(c.arquivo);
  // The same text has to come back in two ways, as the result and as the current group, also when
  // nothing is found and both are empty. The document itself must stay untouched at level 0.
  EXPECT_EQ(leitor.ExtrairGrupo(1, c.tagInicio, c.tagFim, c.ocorrencia), c.esperado);
  EXPECT_EQ(leitor.Grupo(), c.esperado);
  EXPECT_EQ(leitor.Niveis(0), c.arquivo);
}

// Two items that differ in attribute and content, so the text cut out shows which of them was
// taken.
const std::string kItens =
    "<infNFe><det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
    "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det><total/></infNFe>";

// The rows follow from a plain search, not a parse. Occurrences are counted by closing tags, and
// the start tag must stand before the closing tag chosen: asking for item 2 by its attribute with
// occurrence 1 finds nothing, because the first closing det belongs to item 1. A nested element of
// the same name ends at the inner closing tag, so the result for g keeps two openings and one
// closing. An exact start tag wins over an earlier one with attributes if it stands before that
// closing tag. Names are matched with case.
INSTANTIATE_TEST_SUITE_P(
    Casos, ExtrairGrupoNivel1,
    ::testing::Values(
        CasoGrupo{"FirstItemThroughTheFormWithABlank", kItens, "det", "", 1,
                  "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"},
        CasoGrupo{"SecondItemCountedByClosingTags", kItens, "det", "", 2,
                  "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"},
        CasoGrupo{"ThirdItemAbsent", kItens, "det", "", 3, ""},
        CasoGrupo{"OccurrenceZeroIsTheFirst", kItens, "det", "", 0,
                  "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"},
        CasoGrupo{"StartTagWithAttributeAndSeparateEndTag", kItens, "det nItem=\"1\"", "det", 1,
                  "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"},
        CasoGrupo{"StartTagPastTheFirstClosingTagIsNotFound", kItens, "det nItem=\"2\"", "det", 1,
                  ""},
        CasoGrupo{"ItemsAttributeNotMatchingIsAbsent", kItens, "det nItem=\"02\"", "det", 1, ""},
        CasoGrupo{"NameThatIsOnlyAPrefixOfAnother",
                  "<total><ICMSTot><vBC>1</vBC></ICMSTot></total>", "ICMS", "", 1, ""},
        CasoGrupo{"CaseSensitive", "<IDE><x>1</x></IDE>", "ide", "", 1, ""},
        CasoGrupo{"PrefixedElementNotFoundByLocalName", "<nfe:ide><x>1</x></nfe:ide>", "ide", "", 1,
                  ""},
        CasoGrupo{"StartTagWithBlankBeforeTheBracket", "<ide ><x>1</x></ide>", "ide", "", 1,
                  "<ide ><x>1</x></ide>"},
        CasoGrupo{"EndTagWithBlankIsNotAnEndTag", "<ide><x>1</x></ide >", "ide", "", 1, "<ide>"},
        CasoGrupo{"EndTagFollowedByAColon", "<ide><x>1</x></ide:x>", "ide", "", 1,
                  "<ide><x>1</x></ide:"},
        CasoGrupo{"StartTagWithAColon", "<ide:x><x>1</x></ide>", "ide", "", 1,
                  "<ide:x><x>1</x></ide>"},
        CasoGrupo{"ExactFormPreferredOverAnEarlierAttributeForm", "<g><a x=\"1\"/><a>q</a></g>",
                  "a", "", 1, "<a>q</a>"},
        CasoGrupo{"AttributeFormWhenTheExactFormIsPastTheCut", "<a x=\"1\">p</a><a>q</a>", "a", "",
                  1, "<a x=\"1\">p</a>"},
        CasoGrupo{"StrayClosingTagHidesTheElementAfterIt", "</b><b>2</b>", "b", "", 1, ""},
        CasoGrupo{"SecondOccurrenceAfterAnElementOfAnotherName", "<a><b>1</b></a><b>2</b>", "b", "",
                  2, "<b>2</b>"},
        CasoGrupo{"NestedElementOfTheSameNameEndsAtTheInnerClosingTag", "<g><g>x</g></g>", "g", "",
                  1, "<g><g>x</g>"},
        CasoGrupo{"TagsAreTrimmed", "<ide><x>1</x></ide>", " ide\t", "  ", 1,
                  "<ide><x>1</x></ide>"},
        CasoGrupo{"EmptyDocument", "", "ide", "", 1, ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// Level 2 is searched in the text of level 1. With dest at level 1 the result is M2, although the
// document has an ender with M1 earlier.
TEST(ExtrairGrupo, DeeperLevelsSearchTheLevelAbove) {
  TLeitor leitor;
  leitor.DefinirArquivo(
      "<NFe><emit><xNome>E</xNome><ender><xMun>M1</xMun></ender></emit>"
      "<dest><ender><xMun>M2</xMun></ender></dest></NFe>");
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "dest").empty());
  EXPECT_EQ(leitor.ExtrairGrupo(2, "ender"), "<ender><xMun>M2</xMun></ender>");
  // Level 1 stays available for a sibling of the level-2 group.
  EXPECT_EQ(leitor.Niveis(1), "<dest><ender><xMun>M2</xMun></ender></dest>");
  // xNome exists in emit but not in dest, so the search fails; level 2 then still holds the ender
  // found before.
  EXPECT_EQ(leitor.ExtrairGrupo(2, "xNome"), "");
  EXPECT_EQ(leitor.Niveis(2), "<ender><xMun>M2</xMun></ender>");
}

// A failed extraction has two different effects: the current group becomes empty, so field reads
// find nothing, while the level keeps its last text. A caller that ignores the empty result and
// goes deeper will search that older text.
TEST(ExtrairGrupo, FailedExtractionKeepsTheLevelAndEmptiesTheGroup) {
  TLeitor leitor;
  leitor.DefinirArquivo("<ide><nNF>1</nNF></ide><prod><x>2</x></prod>");
  ASSERT_EQ(leitor.ExtrairGrupo(1, "ide"), "<ide><nNF>1</nNF></ide>");
  EXPECT_EQ(leitor.ExtrairGrupo(1, "emit"), "");
  EXPECT_EQ(leitor.Grupo(), "");
  EXPECT_EQ(leitor.Niveis(1), "<ide><nNF>1</nNF></ide>");
  // A deeper extraction still searches the older level-1 text.
  EXPECT_EQ(leitor.ExtrairGrupo(2, "nNF"), "<nNF>1</nNF>");
}

// Covers a level that outlives its document. The reader has to keep the text of level 1 alive
// after DefinirArquivo puts another document in place.
TEST(ExtrairGrupo, GroupsOfAReplacedDocumentStayReadable) {
  TLeitor leitor;
  leitor.DefinirArquivo("<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>");
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "det").empty());
  // The attribute is written 007 and asked for as 7. The comparison is on text, not on the number,
  // so the item is not found and level 1 keeps item A.
  leitor.DefinirArquivo("Item <det nItem=\"007\"><prod><cProd>B</cProd></prod></det>");
  // The item's own start tag is not found, so level 2 runs over the previous item,
  // whose text must still be there although its document was replaced.
  EXPECT_EQ(leitor.ExtrairGrupo(1, "det nItem=\"7\"", "det"), "");
  EXPECT_EQ(leitor.ExtrairGrupo(2, "prod"), "<prod><cProd>A</cProd></prod>");
  EXPECT_EQ(leitor.Niveis(0), "Item <det nItem=\"007\"><prod><cProd>B</cProd></prod></det>");
}

// Goes through a repeated group by rising occurrence, then backwards, then under another parent,
// since a position remembered from the previous call would be wrong in the last two.
TEST(ExtrairGrupo, RepeatedGroupReadInTurnThenFromTheStartAgain) {
  TLeitor leitor;
  leitor.DefinirArquivo(
      "<cobr><dup><n>1</n></dup><dup><n>2</n></dup><dup><n>3</n></dup></cobr>"
      "<transp><vol><n>9</n></vol></transp>");
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "cobr").empty());
  std::vector<std::string> lidos;
  // Ends at the first occurrence that is missing: here i = 4 gives an empty text after three dup
  // elements.
  for (int i = 1; !leitor.ExtrairGrupo(2, "dup", "", i).empty(); ++i) {
    // Copies the group into a string of its own, as the next extraction replaces the current
    // group.
    lidos.emplace_back(leitor.Grupo());
  }
  EXPECT_THAT(lidos, ::testing::ElementsAre("<dup><n>1</n></dup>", "<dup><n>2</n></dup>",
                                            "<dup><n>3</n></dup>"));
  // Going back to an earlier occurrence, or to another level-1 group, starts over.
  EXPECT_EQ(leitor.ExtrairGrupo(2, "dup", "", 2), "<dup><n>2</n></dup>");
  // Level 1 now holds transp, which has no dup. Asking again for occurrence 2 must come back empty
  // and not continue from the place reached in cobr.
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "transp").empty());
  EXPECT_EQ(leitor.ExtrairGrupo(2, "dup", "", 2), "");
  EXPECT_EQ(leitor.ExtrairGrupo(2, "vol", "", 1), "<vol><n>9</n></vol>");
}

// A dropped index is built again for the next read, and its buffers serve the next
// document of another reader without mixing the two documents up.
TEST(DescartarIndice, ReadsAfterwardsGiveWhatTheyGaveBefore) {
  // Two readers with overlapping tag names are alive at once, so an index built from the other
  // one's text would give a visibly wrong number.
  TLeitor primeiro;
  TLeitor segundo;
  primeiro.DefinirArquivo("<ide><nNF>1</nNF><serie>2</serie></ide>");
  segundo.DefinirArquivo("<emit><xNome>B</xNome></emit><ide><nNF>7</nNF></ide>");
  ASSERT_FALSE(primeiro.ExtrairGrupo(1, "ide").empty());
  EXPECT_EQ(primeiro.LerInteiro("nNF"), 1);
  // The stored state is taken while ide is the current group, and after RestaurarArquivo a field
  // of that group can be read without a new extraction.
  const TLeitor::ArquivoGuardado guardado = primeiro.GuardarArquivo();
  primeiro.DescartarIndice();  // guarded: the guard keeps the index
  primeiro.RestaurarArquivo(guardado);
  EXPECT_EQ(primeiro.LerInteiro("serie"), 2);
  // No guard protects the index any more at this call, so the next read has to build it again from
  // the group's text.
  primeiro.DescartarIndice();
  EXPECT_EQ(primeiro.LerInteiro("nNF"), 1);
  primeiro.DescartarIndice();
  ASSERT_FALSE(segundo.ExtrairGrupo(1, "ide").empty());
  EXPECT_EQ(segundo.LerInteiro("nNF"), 7);
  // The second document has no serie. A 2 here would come from the first reader's document.
  EXPECT_EQ(segundo.LerInteiro("serie"), 0);
  ASSERT_FALSE(primeiro.ExtrairGrupo(1, "ide").empty());
  EXPECT_EQ(primeiro.LerInteiro("serie"), 2);
  // xNome does exist in this reader's document, but outside ide, its current group, so the read
  // gives an empty text.
  EXPECT_EQ(segundo.LerTexto("xNome"), "");
}

TEST(ExtrairGrupo, LevelOutsideOneToTenRaises) {
  // Level 0 is the document, which Niveis can read but ExtrairGrupo cannot fill; the levels that
  // can be extracted run from 1 to 10. Each bad level gets a new reader.
  for (int nivel : {0, -1, 11}) {
    TLeitor leitor;
    leitor.DefinirArquivo("<a>1</a>");
    try {
      leitor.ExtrairGrupo(nivel, "a");
      // Reached only when no exception was thrown, so a level that is silently accepted fails the
      // test.
      ADD_FAILURE() << "no error for level " << nivel;
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(nivel) + ")");
    }
  }
  TLeitor leitor;
  // Level 10 is the last one allowed. On a reader without a document it finds nothing and returns
  // an empty text instead of raising.
  EXPECT_EQ(leitor.ExtrairGrupo(10, "a"), "");
  EXPECT_THROW(leitor.Niveis(11), EListError);
  EXPECT_THROW(leitor.Niveis(-1), EListError);
}

// ---------------------------------------------------------------------------------
// LerCampo

struct CasoCampo {
  const char* nome;
  std::string grupo;
  TTipoCampo tipo;
  std::string tag;
  // When given, the element counts only if it stands before this tag; a stop tag that is absent
  // limits nothing.
  std::string parada;
  // Can differ from the kind asked for: an empty date or decimal comes back as the integer 0,
  // which is why the kind is checked apart from the text.
  TTipoValor tipoEsperado;
  std::string esperado;  // ComoTexto of the result
};

void PrintTo(const CasoCampo& c, std::ostream* os) { *os << c.nome; }

class LerCampo : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(LerCampo, ReadsTheTypedValue) {
  const CasoCampo& c = GetParam();
  TLeitor leitor;
  // The wrapper makes the case's text the inside of one group, so the rows need no root element of
  // their own.
  leitor.DefinirArquivo("<grupo>" + c.grupo + "</grupo>");
  // Field reads look in the current group and not in the document, so the whole document is made
  // the group first.
  leitor.DefinirGrupo(leitor.Arquivo());
  const TValorCampo v = leitor.LerCampo(c.tipo, c.tag, c.parada);
  EXPECT_EQ(v.Tipo(), c.tipoEsperado);
  EXPECT_EQ(v.ComoTexto(), c.esperado);
  // A second read of the same group goes through the group's index.
  const TValorCampo denovo = leitor.LerCampo(c.tipo, c.tag, c.parada);
  EXPECT_EQ(denovo.Tipo(), c.tipoEsperado);
  EXPECT_EQ(denovo.ComoTexto(), c.esperado);
}

// The result of a read as text, or the message it raised.
template <typename Ler>
std::string Resultado(Ler ler) {
  // Turns a thrown error into text as well, so two reads count as equal when both fail with the
  // same message. The prefixes keep a value apart from a message that happens to have the same
  // words.
  try {
    return "= " + ler();
  } catch (const std::exception& e) {
    return std::string("raised ") + e.what();
  }
}

// The typed reads skip the intermediate value; they must give what converting it gives,
// for every content of the table, whatever kind the field is read as.
TEST_P(LerCampo, TypedReadsGiveTheValueConverted) {
  const CasoCampo& c = GetParam();
  if (!c.parada.empty()) return;  // typed reads take no stop tag
  TLeitor leitor;
  leitor.DefinirArquivo("<grupo>" + c.grupo + "</grupo>");
  leitor.DefinirGrupo(leitor.Arquivo());
  const NomeTag tag(c.tag);
  // The reference side of each comparison: the general read, whose value is then converted. It
  // uses the same tag object and the same group as the typed reads.
  const auto campo = [&](TTipoCampo tipo) { return leitor.LerCampo(tipo, tag); };
  EXPECT_EQ(Resultado([&] { return leitor.LerTexto(tag); }),
            Resultado([&] { return campo(TTipoCampo::tcTexto).ComoTexto(); }));
  // Passed to LerTextoVista next to the tag, it is declared outside the lambda so that it is still
  // alive while the returned view is copied into a string.
  std::string apoio;
  EXPECT_EQ(Resultado([&] { return std::string(leitor.LerTextoVista(tag, apoio)); }),
            Resultado([&] { return campo(TTipoCampo::tcTexto).ComoTexto(); }));
  EXPECT_EQ(Resultado([&] { return leitor.LerTextoBruto(tag); }),
            Resultado([&] { return campo(TTipoCampo::tcTextoBruto).ComoTexto(); }));
  EXPECT_EQ(Resultado([&] { return std::to_string(leitor.LerInteiro(tag)); }),
            Resultado([&] { return std::to_string(campo(TTipoCampo::tcInteiro).ComoInteiro()); }));
  // Asks for amounts with text and date kinds on purpose. A kind that does not fit the content may
  // raise, and then both sides must raise the same message.
  for (const TTipoCampo tipo : {TTipoCampo::tcDecimal2, TTipoCampo::tcDecimal10,
                                TTipoCampo::tcInteiro, TTipoCampo::tcTexto, TTipoCampo::tcData}) {
    EXPECT_EQ(Resultado([&] { return leitor.LerMoeda(tipo, tag).ParaTexto(); }),
              Resultado([&] { return campo(tipo).ComoCur().ParaTexto(); }))
        << static_cast<int>(tipo);
    // std::to_string writes six decimals, so the comparison does not see differences smaller than
    // that.
    EXPECT_EQ(Resultado([&] { return std::to_string(leitor.LerReal(tipo, tag)); }),
              Resultado([&] { return std::to_string(campo(tipo).ComoDouble()); }))
        << static_cast<int>(tipo);
  }
}

using enum TTipoCampo;
using enum TTipoValor;

// Integers keep just their digits, so -5 reads 5 and 1.5 reads 15; 2147483647 is the largest
// accepted and one more gives 0. Decimals take a comma or a point as separator, but 1.000,50 has
// both and gives 0. Times without a date fall on 1899-12-30, and a zone after the time is ignored.
// Unlike ExtrairGrupo, field tags match in any case. The start tag must be bare: one with an
// attribute, a prefix or a closing slash reads as empty or 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerCampo,
    ::testing::Values(
        CasoCampo{"IntegerWithLeadingZeros", "<nNF>000123</nNF>", tcInteiro, "nNF", "", tvInteiro,
                  "123"},
        CasoCampo{"IntegerAbsent", "<serie>1</serie>", tcInteiro, "nNF", "", tvInteiro, "0"},
        CasoCampo{"IntegerSignDropped", "<n>-5</n>", tcInteiro, "n", "", tvInteiro, "5"},
        CasoCampo{"IntegerPointDropped", "<n>1.5</n>", tcInteiro, "n", "", tvInteiro, "15"},
        CasoCampo{"IntegerBeyond32Bits", "<n>2147483648</n>", tcInteiro, "n", "", tvInteiro, "0"},
        CasoCampo{"IntegerLargest", "<n>002147483647</n>", tcInteiro, "n", "", tvInteiro,
                  "2147483647"},
        CasoCampo{"IntegerWithoutDigits", "<n>abc</n>", tcInteiro, "n", "", tvInteiro, "0"},
        CasoCampo{"DateTimeWithZoneIgnored", "<dhEmi>2018-05-02T14:30:00-03:00</dhEmi>", tcDataHora,
                  "dhEmi", "", tvDataHora, "2018-05-02 14:30:00"},
        CasoCampo{"DateTimeEmpty", "<dhEmi></dhEmi>", tcDataHora, "dhEmi", "", tvInteiro, "0"},
        CasoCampo{"Date", "<dEmi>2018-05-02</dEmi>", tcData, "dEmi", "", tvDataHora, "2018-05-02"},
        CasoCampo{"Time", "<h>14:30:05</h>", tcHora, "h", "", tvDataHora, "1899-12-30 14:30:05"},
        CasoCampo{"CompactDate", "<d>20180502</d>", tcDataCompacta, "d", "", tvDataHora,
                  "2018-05-02"},
        CasoCampo{"CompactTime", "<h>143005</h>", tcHoraCompacta, "h", "", tvDataHora,
                  "1899-12-30 14:30:05"},
        CasoCampo{"BrazilianDate", "<d>02/05/2018</d>", tcDataBR, "d", "", tvDataHora,
                  "2018-05-02"},
        CasoCampo{"CompactDateTime", "<d>20180502143005</d>", tcDataHoraCompacta, "d", "",
                  tvDataHora, "2018-05-02 14:30:05"},
        CasoCampo{"SeparatorsNotExamined", "<d>2018x05y02</d>", tcData, "d", "", tvDataHora,
                  "2018-05-02"},
        CasoCampo{"TagInAnotherCase", "<XNOME>Loja</XNOME>", tcTexto, "xNome", "", tvTexto, "Loja"},
        CasoCampo{"ElementWithAttributeReadsEmpty", "<xNome a=\"1\">Loja</xNome>", tcTexto, "xNome",
                  "", tvTexto, ""},
        CasoCampo{"SelfClosingReadsEmpty", "<nNF/>", tcInteiro, "nNF", "", tvInteiro, "0"},
        CasoCampo{"PrefixedReadsEmpty", "<nfe:nNF>5</nfe:nNF>", tcInteiro, "nNF", "", tvInteiro,
                  "0"},
        CasoCampo{"DecimalWithComma", "<vProd>10,50</vProd>", tcDecimal2, "vProd", "", tvDecimal,
                  "10.5"},
        CasoCampo{"DecimalWithThousandsIsZero", "<vProd>1.000,50</vProd>", tcDecimal2, "vProd", "",
                  tvDecimal, "0"},
        CasoCampo{"DecimalEmpty", "<vProd> </vProd>", tcDecimal4, "vProd", "", tvInteiro, "0"},
        CasoCampo{"TextDecodedAndTrimmed", "<x> A &amp; B&#x41; </x>", tcTexto, "x", "", tvTexto,
                  "A & BA"},
        CasoCampo{"RawTextNotDecoded", "<x> A &amp; B </x>", tcTextoBruto, "x", "", tvTexto,
                  "A &amp; B"},
        CasoCampo{"EndTagBeforeTheStartTag", "</n><n>5</n>", tcInteiro, "n", "", tvInteiro, "0"},
        CasoCampo{"EndTagMissing", "<n>5", tcInteiro, "n", "", tvInteiro, "0"},
        CasoCampo{"EndTagMatchedWithoutCase", "<n>5</N>", tcInteiro, "n", "", tvInteiro, "5"},
        CasoCampo{"TagArgumentTrimmed", "<n>5</n>", tcInteiro, " n\t", "", tvInteiro, "5"},
        CasoCampo{"StopTagBeforeTheElement", "<xNome>A</xNome><entrega><CNPJ>1</CNPJ></entrega>",
                  tcTexto, "CNPJ", "entrega", tvTexto, ""},
        CasoCampo{"StopTagAfterTheElement", "<CNPJ>2</CNPJ><entrega><CNPJ>1</CNPJ></entrega>",
                  tcTexto, "CNPJ", "entrega", tvTexto, "2"},
        CasoCampo{"StopTagAbsent", "<CNPJ>2</CNPJ>", tcTexto, "CNPJ", "entrega", tvTexto, "2"},
        CasoCampo{"NameLongerThanAnyTag",
                  "<" + std::string(70, 'q') + ">v</" + std::string(70, 'Q') + ">", tcTexto,
                  std::string(70, 'q'), "", tvTexto, "v"},
        CasoCampo{"NameHoldingABracket", "<a>b>v</A>b>", tcTexto, "a>b", "", tvTexto, "v"},
        CasoCampo{"FirstOfTwoElements", "<n>1</n><n>2</n>", tcInteiro, "n", "", tvInteiro, "1"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

struct CasoErro {
  const char* nome;
  std::string conteudo;
  TTipoCampo tipo;
  // The full message is compared, so a change of wording or of the quoted fragment breaks the
  // case.
  std::string mensagem;
};

void PrintTo(const CasoErro& c, std::ostream* os) { *os << c.nome; }

class LerCampoErro : public ::testing::TestWithParam<CasoErro> {};

// Content that is present but cannot be converted raises EConvertError, in contrast to an absent
// or empty element, which gives a default value. Another exception type is not caught here and
// fails the test.
TEST_P(LerCampoErro, RaisesTheConversionError) {
  const CasoErro& c = GetParam();
  TLeitor leitor;
  leitor.DefinirArquivo("<v>" + c.conteudo + "</v>");
  leitor.DefinirGrupo(leitor.Arquivo());
  try {
    leitor.LerCampo(c.tipo, "v");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), c.mensagem);
  }
}

// The quoted fragment shows which characters were cut for each part. In 2018 the year is complete
// and the month is an empty text, hence the two quotes with nothing between them. In 14h30m the
// hour is 14 and the minutes are the next two characters, h3. Hour 24 and 30 February consist of
// valid numbers and are refused later, when the time or date is put together. A bad character
// reference raises from a text read too.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerCampoErro,
    ::testing::Values(
        CasoErro{"ImpossibleDate", "2018-02-30", tcData, "Invalid argument to date encode"},
        CasoErro{"ImpossibleTime", "2018-05-02T24:00:00", tcDataHora,
                 "Invalid argument to time encode"},
        CasoErro{"LettersInTheYear", "abcd-05-02", tcData, "'abcd' is not a valid integer value"},
        CasoErro{"DateTooShort", "2018", tcData, "'' is not a valid integer value"},
        CasoErro{"CompactTimeWithLetters", "14h30m", tcHoraCompacta,
                 "'h3' is not a valid integer value"},
        CasoErro{"BadCharacterReference", "&#xZZ;", tcTexto, "'$ZZ' is not a valid integer value"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LerCampoDesconhecido, KindOutsideTheEnumerationRaisesWithTagAndContent) {
  TLeitor leitor;
  leitor.DefinirArquivo("<nNF> 12 </nNF>");
  leitor.DefinirGrupo(leitor.Arquivo());
  try {
    // The cast produces a kind that no reading branch handles. The tag is spelled nNf to show that
    // the message prints it in capitals, and the blanks around 12 show that the content is
    // trimmed.
    leitor.LerCampo(static_cast<TTipoCampo>(15), "nNf");
    ADD_FAILURE() << "no error";
  } catch (const EVexaNFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Tag <NNF> com conteúdo inválido. 12");
  }
}

TEST(LerCampoGrupo, ReadsTheCurrentGroupOnly) {
  TLeitor leitor;
  leitor.DefinirArquivo("<emit><xNome>E</xNome></emit><dest><xNome>D</xNome></dest>");
  // Without an extraction the group is empty, and the read does not fall back to the document.
  EXPECT_EQ(leitor.LerCampo(tcTexto, "xNome").ComoTexto(), "");  // no group yet
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "dest").empty());
  EXPECT_EQ(leitor.LerCampo(tcTexto, "xNome").ComoTexto(), "D");
  ASSERT_FALSE(leitor.ExtrairGrupo(1, "emit").empty());
  EXPECT_EQ(leitor.LerCampo(tcTexto, "xNome").ComoTexto(), "E");
  // Repeats the read on an unchanged group, which must give the same answer as the first one.
  EXPECT_EQ(leitor.LerCampo(tcTexto, "xNome").ComoTexto(), "E");
  // With the whole document as the group, the first xNome wins, and that is the one in emit.
  leitor.DefinirGrupo(leitor.Arquivo());
  EXPECT_EQ(leitor.LerCampo(tcTexto, "xNome").ComoTexto(), "E");
}

TEST(LerCampoGrupo, ForeignGroupTextIsKeptByTheReader) {
  TLeitor leitor;
  {
    std::string temporario = "<ide><nNF>77</nNF></ide>";
    leitor.DefinirGrupo(temporario);
    // Overwrites the text at the same length before it is destroyed. If the reader held a view of
    // the caller's string, the checks below would see the letter x instead of the group.
    temporario.assign(temporario.size(), 'x');
  }
  EXPECT_EQ(leitor.Grupo(), "<ide><nNF>77</nNF></ide>");
  EXPECT_EQ(leitor.LerCampo(tcInteiro, "nNF").ComoInteiro(), 77);
  EXPECT_EQ(leitor.LerCampo(tcInteiro, "nNF").ComoInteiro(), 77);
}

// ---------------------------------------------------------------------------------
// LerAtributo

struct CasoAtributo {
  const char* nome;
  std::string grupo;
  // Searched as a plain piece of text after trimming, so the equals sign belongs in it, and a
  // longer name with the same ending can match first.
  std::string atributo;
  // Says where the search starts. When it is empty or not found, the search starts at the
  // beginning of the group.
  std::string tag;
  std::string esperado;
};

void PrintTo(const CasoAtributo& c, std::ostream* os) { *os << c.nome; }

class LerAtributo : public ::testing::TestWithParam<CasoAtributo> {};

TEST_P(LerAtributo, ReadsTheQuotedValue) {
  const CasoAtributo& c = GetParam();
  TLeitor leitor;
  leitor.DefinirArquivo(c.grupo);
  leitor.DefinirGrupo(leitor.Arquivo());
  EXPECT_EQ(leitor.LerAtributo(c.atributo, c.tag), c.esperado);
}

// The first quote mark after the name decides which one closes the value, so the other kind may
// appear inside it. A missing opening or closing quote gives an empty text and no error. If the
// tag is found, attributes before it are out of reach: versao in a is not returned when asking
// from b. Looking for Id= in a tag that has xId="9" before Id="1" returns 9, because the match
// ignores where a name begins.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerAtributo,
    ::testing::Values(
        CasoAtributo{"VersionOfTheTagNotOfTheRoot",
                     "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\">",
                     "versao=", "infNFe", "3.10"},
        CasoAtributo{"WithoutTagTheFirstOne",
                     "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\">",
                     "versao=", "", "4.00"},
        CasoAtributo{"TagAbsentGivesTheFirstOne", "<a versao=\"1\"><b versao=\"2\">",
                     "versao=", "zzz", "1"},
        CasoAtributo{"AttributeOnlyBeforeTheTag", "<a versao=\"1\"><b>", "versao=", "<b", ""},
        CasoAtributo{"SingleQuotes", "<infNFe Id='NFe35' versao='4.00'>", "Id=", "", "NFe35"},
        CasoAtributo{"SingleQuoteBeforeDouble", "<x Id='a\"b'>", "Id=", "", "a\"b"},
        CasoAtributo{"DoubleQuoteBeforeSingle", "<x Id=\"a'b\">", "Id=", "", "a'b"},
        CasoAtributo{"EmptyValue", "<infNFe Id=\"\" versao=\"4.00\">", "Id=", "", ""},
        CasoAtributo{"Absent", "<infNFe versao=\"4.00\">", "Id=", "", ""},
        CasoAtributo{"NoQuotes", "<x Id=12>", "Id=", "", ""},
        CasoAtributo{"NoClosingQuote", "<x Id=\"12>", "Id=", "", ""},
        CasoAtributo{"BlanksAroundTrimmed", "<x Id = \"  N 1 \">", " Id ", "", "N 1"},
        CasoAtributo{"ValueDecoded", "<x a=\"R&amp;D &#x41;\">", "a=", "", "R&D A"},
        CasoAtributo{"PlainSubstringMatchesInsideOtherNames", "<x xId=\"9\" Id=\"1\">", "Id=", "",
                     "9"},
        CasoAtributo{"CaseSensitive", "<x ID=\"9\">", "Id=", "", ""},
        CasoAtributo{"EmptyName", "<x Id=\"9\">", "  ", "", ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---------------------------------------------------------------------------------
// LerCNPJouCPF

struct CasoDocumento {
  const char* nome;
  std::string grupo;
  std::string parada;
  std::string esperado;
};

void PrintTo(const CasoDocumento& c, std::ostream* os) { *os << c.nome; }

class LerCNPJouCPF : public ::testing::TestWithParam<CasoDocumento> {};

// Expects the CNPJ whenever it has content and the CPF otherwise, with both reads held to the same
// stop tag.
TEST_P(LerCNPJouCPF, PrefersTheCNPJ) {
  const CasoDocumento& c = GetParam();
  TLeitor leitor;
  leitor.DefinirArquivo(c.grupo);
  leitor.DefinirGrupo(leitor.Arquivo());
  EXPECT_EQ(leitor.LerCNPJouCPF(c.parada), c.esperado);
}

// A CNPJ element that is present but empty or blank counts as missing. With entrega as the stop
// tag, the CNPJ 222 inside it is out of range and the CPF 111 before it is returned.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerCNPJouCPF,
    ::testing::Values(
        CasoDocumento{"Cnpj", "<CNPJ>12345678000195</CNPJ><CPF>1</CPF>", "", "12345678000195"},
        CasoDocumento{"EmptyCnpjThenCpf", "<CNPJ></CNPJ><CPF>12345678909</CPF>", "", "12345678909"},
        CasoDocumento{"BlankCnpjThenCpf", "<CNPJ>  </CNPJ><CPF>12345678909</CPF>", "",
                      "12345678909"},
        CasoDocumento{"Neither", "<xNome>A</xNome>", "", ""},
        CasoDocumento{"OnlyBeforeTheStopTag", "<CPF>111</CPF><entrega><CNPJ>222</CNPJ></entrega>",
                      "entrega", "111"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// ---------------------------------------------------------------------------------
// LerDoArquivo

struct CasoArquivo {
  const char* nome;
  std::string bytes;
  std::string esperado;
};

void PrintTo(const CasoArquivo& c, std::ostream* os) { *os << c.nome; }

class LerDoArquivo : public ::testing::TestWithParam<CasoArquivo> {};

TEST_P(LerDoArquivo, EndsEveryLineWithCrLf) {
  const CasoArquivo& c = GetParam();
  // The case name goes into the file name, so no two cases write the same file.
  const std::filesystem::path caminho =
      std::filesystem::path(::testing::TempDir()) / (std::string("leitor_") + c.nome + ".xml");
  {
    // Binary mode keeps the stream from translating line ends, which are what is being tested. The
    // enclosing braces close the file and so flush it before the reader opens it.
    std::ofstream f(caminho, std::ios::binary);
    f << c.bytes;
  }
  TLeitor leitor;
  EXPECT_TRUE(leitor.LerDoArquivo(caminho.string()));
  EXPECT_EQ(leitor.Arquivo(), c.esperado);
  std::filesystem::remove(caminho);
}

// CR, LF and CR LF each end one line and come out as CR LF, and a last line without an end gets
// one. In LF followed by CR they count as two ends, so an empty line appears between a and b. A
// file without bytes has no line and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerDoArquivo,
    ::testing::Values(CasoArquivo{"Lf", "<a>\n<b/>\n", "<a>\r\n<b/>\r\n"},
                      CasoArquivo{"CrLf", "<a>\r\n<b/>\r\n", "<a>\r\n<b/>\r\n"},
                      CasoArquivo{"Cr", "<a>\r<b/>", "<a>\r\n<b/>\r\n"},
                      CasoArquivo{"LastLineWithoutEnd", "<a/>", "<a/>\r\n"},
                      CasoArquivo{"LfThenCrAreTwoEnds", "a\n\rb", "a\r\n\r\nb\r\n"},
                      CasoArquivo{"EmptyLines", "\n\n", "\r\n\r\n"}, CasoArquivo{"Empty", "", ""}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LerDoArquivoFalha, MissingFileRaisesAndKeepsTheDocument) {
  TLeitor leitor;
  leitor.DefinirArquivo("<a/>");
  EXPECT_THROW(leitor.LerDoArquivo("/nonexistent/folder/nota-nfe.xml"), std::system_error);
  // The failed read must leave the earlier document in place, so a caller that catches the error
  // can go on using it.
  EXPECT_EQ(leitor.Arquivo(), "<a/>");
}

}  // namespace
}  // namespace nfe
