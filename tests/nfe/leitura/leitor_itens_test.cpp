/*
 * Checks how the det items of an invoice XML are read into the model, on real invoices from a
 * fixture folder and on small texts built in place. Most tests go through one path: a text is
 * handed to a TLeitor, LerItens walks its items, and the assertions look at the TNFe it filled and
 * often at the text the reader holds afterwards. The version and the invoice direction are set on
 * the model before reading, because some item fields depend on them. The cutting of items out of
 * the text is also tested alone, by comparing CortadorItens with a slower reference written here.
 */
#include "nfe/leitura/leitor_itens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/json/json_modelo.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/modelo/modelo.h"

namespace nfe {
namespace {

using std::string;
using std::string_view;

// Binary mode keeps CR LF pairs as they are on disk, which matters because the tests compare the
// reader's text with the file byte for byte. A file that can't be opened gives an empty string,
// not an error, so a caller that needs the file has to check for that.
string LerArquivo(const std::filesystem::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  return conteudo.str();
}

// QUELTRA_FIXTURES_DIR has to come from the build as a path string; the real invoices sit in its
// nfe subfolder.
std::filesystem::path PastaNotas() { return std::filesystem::path(QUELTRA_FIXTURES_DIR) / "nfe"; }

// A det element with the given inner text.
string Det(string_view numero, string_view conteudo, char aspas = '"') {
  // The same quote character goes on both sides of the number, and the number is copied as given,
  // so a test can write values such as "02", " 3" or "x1".
  string det = "<det nItem=";
  det += aspas;
  det += numero;
  det += aspas;
  det += '>';
  det += conteudo;
  det += "</det>";
  return det;
}

// An invoice around the given items, with the totals after them and something after
// the totals, as real invoices have.
string Nota(string_view itens, string_view depoisDoTotal = {}) {
  // The tpNF written here is fixed at 1 and doesn't steer the tests: the direction they rely on is
  // the one set in nfe.Ide before reading.
  string nota =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000474281920007498\">"
      "<ide><tpNF>1</tpNF></ide><emit><xNome>EMITENTE</xNome></emit>\n";
  nota += itens;
  nota += "\n<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
  // Text placed here comes after the total group, so a det passed in this argument must not be
  // read as an item.
  nota += depoisDoTotal;
  nota += "<infAdic><infCpl>fim</infCpl></infAdic></infNFe></NFe>";
  return nota;
}

// Base fixture of the reading tests. GoogleTest builds a new object for each test and for each
// parameter, so the reader and the model start fresh every time and nothing leaks from one case to
// the next.
class LerItensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LerItens reads the items only, so the header values it depends on are put in by hand. Tests
    // that need another version or direction overwrite these before calling Ler, since a later
    // change would have no effect on items already read.
    nfe.infNFe.DefinirVersao(4.0);
    nfe.Ide.tpNF = TvxTipoNFe::tnSaida;
  }

  // Loads the text and then reads its items into nfe, in that order. It may be called more than
  // once in a test: the second call replaces the items of the first. The quote given here is the
  // one the reader looks for around the item number, and it may differ on purpose from the one in
  // the text.
  void Ler(string texto, char aspas = '"') {
    leitor.DefinirArquivo(std::move(texto));
    LerItens(leitor, nfe, aspas);
  }

  // The index starts at zero, while nItem starts at one, so Item(0) is the item with nItem 1.
  const TDetCollectionItem& Item(int i) const { return nfe.Det.Items(i); }

  TLeitor leitor;
  TNFe nfe;
};

// ------------------------------------------------------------------ real invoices

struct CasoNotaReal {
  // One item picked out of one real invoice. quantidade is the number of items in the whole file
  // and indice is the zero-based position of the item checked, so indice 15 of 16 is the last one
  // and must have nItem 16.
  const char* arquivo;
  int quantidade;
  int indice;
  const char* cProd;
  double qCom;
  double vUnCom;
  double vProd;
  const char* CFOP;
  TvxCSTIcms cstIcms;
  TvxCstPis cstPis;
  TvxCstIpi cstIpi;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name the failing
// case; without it the parameter would be printed as raw bytes. It must stay in the same namespace
// as the struct.
void PrintTo(const CasoNotaReal& c, std::ostream* os) { *os << c.arquivo << " item " << c.indice; }

// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// ::testing::Test through LerItensTest, and that base may come in only once.
class NotasReais : public LerItensTest, public ::testing::WithParamInterface<CasoNotaReal> {};

TEST_P(NotasReais, ItemReadAsWrittenInTheXml) {
  const CasoNotaReal& c = GetParam();
  const string texto = LerArquivo(PastaNotas() / c.arquivo);
  // LerArquivo returns an empty string for a missing file, so this separates a fixture that isn't
  // there from a reading error.
  ASSERT_FALSE(texto.empty()) << c.arquivo;
  Ler(texto);

  ASSERT_EQ(nfe.Det.Count(), c.quantidade);
  const TDetCollectionItem& d = Item(c.indice);
  EXPECT_EQ(d.Prod.nItem, c.indice + 1);
  EXPECT_EQ(d.Prod.cProd, c.cProd);
  // Amounts are compared as cur values, built from the expected double, and must match exactly.
  // The unit price is a plain double in the model, so it gets the few-ULP tolerance of
  // EXPECT_DOUBLE_EQ.
  EXPECT_EQ(d.Prod.qCom, cur(c.qCom));
  EXPECT_DOUBLE_EQ(d.Prod.vUnCom, c.vUnCom);
  EXPECT_EQ(d.Prod.vProd, cur(c.vProd));
  EXPECT_EQ(d.Prod.CFOP, c.CFOP);
  EXPECT_EQ(d.Imposto.ICMS.CST, c.cstIcms);
  EXPECT_EQ(d.Imposto.PIS.CST, c.cstPis);
  EXPECT_EQ(d.Imposto.IPI.CST, c.cstIpi);
  // Reading works on the reader's own text, so after a successful run the reader must hold the
  // full document again, unchanged.
  EXPECT_EQ(leitor.Arquivo(), texto);
}

// Most cases take the last item of their file (2 of 3, 15 of 16, 40 of 41, 1 of 2, counted from
// zero), which is reached only if the ones before it were cut correctly. Together they cover
// several CST values for ICMS, PIS and IPI.
INSTANTIATE_TEST_SUITE_P(
    Amostras, NotasReais,
    ::testing::Values(
        CasoNotaReal{"26180875335849000115550010000016871192213331-nfe.xml", 3, 2, "880200", 4, 200,
                     800, "6102", TvxCSTIcms::cst40, TvxCstPis::pis06, TvxCstIpi::ipi51},
        CasoNotaReal{"35180834128745000152550010000476491552806942-nfe.xml", 16, 15, "1204", 3,
                     9.3562, 28.07, "6401", TvxCSTIcms::cst10, TvxCstPis::pis01, TvxCstIpi::ipi50},
        CasoNotaReal{"35180834128745000152550010000476861118934859-nfe.xml", 41, 40, "1146", 6,
                     6.72, 40.32, "5101", TvxCSTIcms::cst20, TvxCstPis::pis06, TvxCstIpi::ipi53},
        CasoNotaReal{"42210775277525000178550030000266631762885493-procNFe.xml", 3, 0, "0141400002",
                     700, 55.7455, 39021.85, "3101", TvxCSTIcms::cst00, TvxCstPis::pis02,
                     TvxCstIpi::ipi00},
        CasoNotaReal{"42220575277525000178550030000292481295366801-procNFe.xml", 2, 1, "TB3001207",
                     1, 32697.8914, 32697.89, "7101", TvxCSTIcms::cst41, TvxCstPis::pis08,
                     TvxCstIpi::ipi51},
        CasoNotaReal{"NFe35200159594315000157550010000000012062777161.xml", 1, 0, "E-COM11", 1, 14,
                     14, "5102", TvxCSTIcms::cst00, TvxCstPis::pis49, TvxCstIpi::ipi99}));

TEST_F(LerItensTest, EveryRealInvoiceGivesOneItemPerDetInOrderAndGetsItsTextBack) {
  int notas = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(PastaNotas())) {
    if (entrada.path().extension() != ".xml") continue;
    ++notas;
    const string texto = LerArquivo(entrada.path());
    int dets = 0;
    // Counts start tags by plain search, independent of the reader. The blank and nItem= in the
    // pattern keep other tags that begin with det, such as detExport, out of the count.
    for (size_t p = texto.find("<det nItem="); p != string::npos;
         p = texto.find("<det nItem=", p + 1)) {
      ++dets;
    }
    // Each file gets its own reader and model, so a count can't be helped or spoiled by items of
    // the previous file.
    TLeitor outro;
    TNFe modelo;
    modelo.infNFe.DefinirVersao(4.0);
    outro.DefinirArquivo(texto);
    LerItens(outro, modelo, '"');
    ASSERT_EQ(modelo.Det.Count(), dets) << entrada.path();
    for (int i = 0; i < dets; ++i) {
      EXPECT_EQ(modelo.Det.Items(i).Prod.nItem, i + 1) << entrada.path();
      EXPECT_FALSE(modelo.Det.Items(i).Prod.cProd.empty()) << entrada.path() << " item " << i;
    }
    EXPECT_EQ(outro.Arquivo(), texto) << entrada.path();
  }
  // The loop would pass without checking anything if the folder held no XML, so at least eleven
  // invoices must have been seen.
  EXPECT_GT(notas, 10);
}

// Items are read in place through the document's tag index unless CR LF pairs must
// be dropped first; then each is read from a copy of its own. With a CR LF after every
// tag of the items both roads see the same item texts and must fill the same model.
TEST_F(LerItensTest, ItemsReadInPlaceEqualTheItemsReadFromTheirOwnCopies) {
  for (const auto& entrada : std::filesystem::directory_iterator(PastaNotas())) {
    if (entrada.path().extension() != ".xml") continue;
    const string texto = LerArquivo(entrada.path());
    const size_t inicio = texto.find("<det nItem=");
    const size_t total = texto.find("<total");
    // When no det is found, inicio is npos, the largest size_t, and the check fails before the
    // text is split at that position.
    ASSERT_LT(inicio, total) << entrada.path();
    string comQuebras = texto.substr(0, inicio);
    // Only the stretch from the first det up to the total group gets line breaks. They're added,
    // never replacing anything, so dropping the pairs again gives each item the text it had
    // before.
    for (size_t i = inicio; i < total; ++i) {
      comQuebras += texto[i];
      if (texto[i] == '>') comQuebras += "\r\n";
    }
    comQuebras += texto.substr(total);

    // Reads one document with a fresh reader and model and returns the model as JSON, so that a
    // single string comparison covers all the fields the JSON holds. The check inside is an EXPECT
    // because ASSERT macros need a function returning void.
    const auto itens = [](const string& documento) {
      TLeitor leitorDoTexto;
      TNFe modelo;
      modelo.infNFe.DefinirVersao(4.0);
      leitorDoTexto.DefinirArquivo(documento);
      LerItens(leitorDoTexto, modelo, '"');
      EXPECT_EQ(leitorDoTexto.Arquivo(), documento);
      return ModeloParaJson(modelo);
    };
    const string emLugar = itens(texto);
    // Two empty models would also compare equal, so this first makes sure that at least one
    // product was read.
    EXPECT_NE(emLugar.find("\"cProd\":\""), string::npos) << entrada.path();
    EXPECT_EQ(emLugar, itens(comQuebras)) << entrada.path();
  }
}

// Follows one imported item through its nested groups: the product holds a DI, the DI holds an
// adi, and the taxes sit beside them.
TEST_F(LerItensTest, ImportItemReadsDeclarationTaxesAndRates) {
  Ler(LerArquivo(PastaNotas() / "42210775277525000178550030000266631762885493-procNFe.xml"));
  ASSERT_EQ(nfe.Det.Count(), 3);
  const TProd& p = Item(0).Prod;
  EXPECT_EQ(p.vOutro, cur(89.06));
  EXPECT_EQ(p.IndTot, TvxIndicadorTotal::itSomaTotalNFe);
  ASSERT_EQ(p.DI.Count(), 1);
  const TDICollectionItem& di = p.DI.Items(0);
  // The tags and the model differ in spelling here: the texts in this file write nDI and nSeqAdic,
  // while the model fields are nDi and nSeqAdi.
  EXPECT_EQ(di.nDi, "21/1302780-0");
  EXPECT_EQ(di.dDi, CodificarData(2021, 7, 9));
  EXPECT_EQ(di.dDesemb, CodificarData(2021, 7, 9));
  EXPECT_EQ(di.xLocDesemb, "ITAJAI");
  EXPECT_EQ(di.tpViaTransp, TvxTipoViaTransp::tvAerea);
  EXPECT_EQ(di.tpIntermedio, TvxTipoIntermedio::tiContaPropria);
  EXPECT_EQ(di.CNPJ, "75277525000178");
  EXPECT_EQ(di.cExportador, "3771");
  ASSERT_EQ(di.adi.Count(), 1);
  EXPECT_EQ(di.adi.Items(0).nAdicao, 1);
  EXPECT_EQ(di.adi.Items(0).nSeqAdi, 1);
  EXPECT_EQ(di.adi.Items(0).cFabricante, "3771");

  const TImposto& imp = Item(0).Imposto;
  EXPECT_EQ(imp.ICMS.orig, TvxOrigemMercadoria::oeEstrangeiraAdquiridaBrasil);
  EXPECT_EQ(imp.ICMS.vBC, cur(45265.35));
  EXPECT_EQ(imp.ICMS.pICMS, cur(17));
  EXPECT_EQ(imp.ICMS.vICMS, cur(7695.11));
  EXPECT_EQ(imp.IPI.cEnq, "999");
  EXPECT_EQ(imp.IPI.vBC, cur(45265.35));
  EXPECT_EQ(imp.IPI.pIPI, cur(10));
  // Ten percent of 45265.35 is 4526.535, while 4526.53 is expected, so a reader that recomputed
  // the tax and rounded halves up would fail here.
  EXPECT_EQ(imp.IPI.vIPI, cur(4526.53));
  EXPECT_EQ(imp.II.vBc, cur(39021.85));
  EXPECT_EQ(imp.II.vII, cur(6243.50));
  EXPECT_EQ(imp.PIS.pPIS, cur(2.1));
  EXPECT_EQ(imp.PIS.vPIS, cur(819.46));
  EXPECT_EQ(imp.COFINS.CST, TvxCstCofins::cof02);
  EXPECT_EQ(imp.COFINS.pCOFINS, cur(9.65));
  EXPECT_EQ(imp.COFINS.vCOFINS, cur(3765.61));
}

TEST_F(LerItensTest, SubstitutionItemReadsTheStFieldsAndItsAdditionalInformation) {
  Ler(LerArquivo(PastaNotas() / "35180834128745000152550010000476491552806942-nfe.xml"));
  // This reference points into nfe, which the second Ler below fills again, so all checks on it
  // have to come before that call.
  const TICMS& icms = Item(15).Imposto.ICMS;
  EXPECT_EQ(icms.modBCST, TvxDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
  EXPECT_EQ(icms.pMVAST, cur(40.49));
  EXPECT_EQ(icms.vBCST, cur(41.40));
  EXPECT_EQ(icms.pICMSST, cur(18));
  EXPECT_EQ(icms.vICMSST, cur(6.33));

  Ler(LerArquivo(PastaNotas() / "nfe_reforma_tributaria.xml"));
  // The invoice read before this one has sixteen items; a count of one shows that the second
  // reading replaced them and didn't append.
  ASSERT_EQ(nfe.Det.Count(), 1);
  // rfind with position 0 can only match at the very start, so a result of 0 means "begins with"
  // this text. The full content is printed if it doesn't.
  EXPECT_EQ(Item(0).infAdProd.rfind("Venda com ICMS-ST, conforme De", 0), 0u) << Item(0).infAdProd;
}

// ------------------------------------------------------------------ item isolation

TEST_F(LerItensTest, ItemsArePositionalAndOnlyThoseBeforeTheTotals) {
  // An item already in the model must disappear when reading starts; if it stayed, the count below
  // would be four and "A" would not be first.
  nfe.Det.Add().Prod.cProd = "left over";
  // The written numbers 5, 7 and 9 are deliberately not 1, 2 and 3: nItem has to come from the
  // position, so they're stored as 1, 2 and 3. Product D stands after the total group and must not
  // appear.
  Ler(Nota(Det("5", "<prod><cProd>A</cProd></prod>") + "\n" +
               Det("7", "<prod><cProd>B</cProd></prod>") + "\n" +
               Det("9", "<prod><cProd>C</cProd></prod>"),
           Det("10", "<prod><cProd>D</cProd></prod>")));
  ASSERT_EQ(nfe.Det.Count(), 3);
  const char* esperados[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i).Prod.nItem, i + 1);
    EXPECT_EQ(Item(i).Prod.cProd, esperados[i]);
  }
}

// The total group marks where the items end. Without it the det in the text isn't read, yet the
// item that was in the model beforehand is still cleared and the document stays as it was.
TEST_F(LerItensTest, WithoutTotalsThereAreNoItems) {
  nfe.Det.Add();
  const string texto = "<NFe>" + Det("1", "<prod><cProd>A</cProd></prod>") + "</NFe>";
  Ler(texto);
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(leitor.Arquivo(), texto);
}

TEST_F(LerItensTest, CrLfPairsAreDroppedFromItemsButTheDocumentComesBackWhole) {
  const string texto = Nota(Det("1",
                                "\r\n<prod>\r\n<cProd>A</cProd>\r\n</prod>"
                                "<infAdProd>linha 1\r\nlinha 2</infAdProd>\r\n") +
                            "\r\n" + Det("2", "<prod><cProd>B</cProd></prod>"));
  Ler(texto);
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(Item(0).Prod.cProd, "A");
  // The CR LF inside the text is removed and nothing takes its place, so "linha 1" and "linha 2"
  // are joined without a blank. The pairs are still in the reader's document afterwards.
  EXPECT_EQ(Item(0).infAdProd, "linha 1linha 2");
  EXPECT_EQ(Item(1).Prod.cProd, "B");
  EXPECT_EQ(leitor.Arquivo(), texto);
}

// The quote argument concerns the item number only: the infNFe attributes in the surrounding text
// keep double quotes and the items are still found. infAdProd is checked as well because it lies
// outside the prod group.
TEST_F(LerItensTest, SingleQuotedItemsReadWithTheSingleQuote) {
  Ler(Nota(Det("1", "<prod><cProd>A</cProd></prod><infAdProd>um</infAdProd>", '\'') +
           Det("2", "<prod><cProd>B</cProd></prod><infAdProd>dois</infAdProd>", '\'')),
      '\'');
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(Item(0).Prod.cProd, "A");
  EXPECT_EQ(Item(0).infAdProd, "um");
  EXPECT_EQ(Item(1).Prod.cProd, "B");
  EXPECT_EQ(Item(1).infAdProd, "dois");
}

// An attribute written with leading zeros or blanks is not found again by its
// number; the item must still read its own det group, never the previous item's.
TEST_F(LerItensTest, ItemNumberWrittenOtherwiseStillReadsItsOwnGroup) {
  Ler(Nota(Det("1", "<prod><cProd>A</cProd></prod><infAdProd>um</infAdProd>") +
           Det("02", "<prod><cProd>B</cProd></prod><infAdProd>dois</infAdProd>") + "\n" +
           Det(" 3", "<prod><cProd>C</cProd></prod><infAdProd>tres</infAdProd>")));
  ASSERT_EQ(nfe.Det.Count(), 3);
  // Each item has its own product and its own remark, so reading the previous group by mistake
  // would show up as a repeated "A" or "um". The remark tests the det level and the product code
  // the prod level below it.
  const char* produtos[] = {"A", "B", "C"};
  const char* observacoes[] = {"um", "dois", "tres"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i).Prod.nItem, i + 1);
    EXPECT_EQ(Item(i).Prod.cProd, produtos[i]);
    EXPECT_EQ(Item(i).infAdProd, observacoes[i]);
  }
}

// det is the complete item text, aspas is the quote the reader is told to use, which may differ
// from the one in det, and mensagem is the exact text of the conversion error.
struct CasoNumeroInvalido {
  const char* descricao;
  string det;
  char aspas;
  const char* mensagem;
};

void PrintTo(const CasoNumeroInvalido& c, std::ostream* os) { *os << c.descricao; }

class NumeroItemInvalido : public LerItensTest,
                           public ::testing::WithParamInterface<CasoNumeroInvalido> {};

// A number that can't be converted stops the reading with EConvertError. Another kind of exception
// isn't caught here, so GoogleTest reports it as a failure of the case.
TEST_P(NumeroItemInvalido, RaisesTheIntegerErrorAndKeepsTheItemText) {
  const CasoNumeroInvalido& c = GetParam();
  try {
    Ler(Nota(c.det), c.aspas);
    FAIL() << c.descricao << ": no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), c.mensagem) << c.descricao;
  }
  // After the error the reader holds "Item " followed by the offending det, not the whole
  // document. This is the opposite of a successful run, and it lets a caller show which item
  // failed.
  EXPECT_EQ(leitor.Arquivo(), "Item " + c.det) << c.descricao;
}

// The messages show how the number is cut: one character after nItem= is skipped, and the value
// runs up to the next quote of the requested kind. In the second case that quote is the inch mark,
// so the value is 1'><prod><xProd>TV 12. In the first there's no double quote in the item and the
// value is empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroItemInvalido,
    ::testing::Values(CasoNumeroInvalido{"single quotes read with the double quote",
                                         Det("1", "<prod><cProd>A</cProd></prod>", '\''), '"',
                                         "'' is not a valid integer value"},
                      CasoNumeroInvalido{"a double quote later in the item",
                                         Det("1", "<prod><xProd>TV 12\" LED</xProd></prod>", '\''),
                                         '"',
                                         "'1'><prod><xProd>TV 12' is not a valid integer value"},
                      CasoNumeroInvalido{"not a number", Det("x1", "<prod><cProd>A</cProd></prod>"),
                                         '"', "'x1' is not a valid integer value"}));

TEST_F(LerItensTest, BadDateRaisesAndLeavesTheItemsReadSoFar) {
  // Month 13 and day 45 don't exist, so the date conversion fails inside the second item, after
  // the first was read completely.
  const string ruim =
      Det("2", "<prod><cProd>B</cProd><DI><nDI>1</nDI><dDI>2021-13-45</dDI></DI></prod>");
  EXPECT_THROW(Ler(Nota(Det("1", "<prod><cProd>A</cProd></prod>") + ruim)), EConvertError);
  EXPECT_EQ(leitor.Arquivo(), "Item " + ruim);
  // At least one item is asked for, not exactly one, so the test doesn't fix whether the half-read
  // second item is already in the collection. Only the first must be intact.
  ASSERT_GE(nfe.Det.Count(), 1);
  EXPECT_EQ(Item(0).Prod.cProd, "A");
}

TEST_F(LerItensTest, NineHundredNinetyItems) {
  string itens;
  // Product code and quantity both carry the item number, so an item that got its neighbour's data
  // can be told from the right one.
  for (int i = 1; i <= 990; ++i) {
    itens += Det(std::to_string(i), "<prod><cProd>P" + std::to_string(i) + "</cProd><qCom>" +
                                        std::to_string(i) + ".0000</qCom></prod>");
    itens += "\n      ";
  }
  const string texto = Nota(itens);
  Ler(texto);
  ASSERT_EQ(nfe.Det.Count(), 990);
  // Looks at the first two, one in the middle and the last two, so numbers of one digit and of
  // three digits are covered, along with both ends of the list.
  for (int i : {0, 1, 498, 988, 989}) {
    EXPECT_EQ(Item(i).Prod.nItem, i + 1);
    EXPECT_EQ(Item(i).Prod.cProd, "P" + std::to_string(i + 1));
    EXPECT_EQ(Item(i).Prod.qCom, cur(i + 1.0));
  }
  EXPECT_EQ(leitor.Arquivo(), texto);
}

// ------------------------------------------------------------------ item cutting

// The cut as a sequence of plain text edits, the slow way: the yardstick the
// one-pass cutter must match.
std::vector<string> CortarPeloTexto(string resto) {
  // Takes the first start tag and the first end tag of the whole text. If either is missing, or
  // the end tag comes first, there's no item and the result is empty. The 6 is the length of
  // "</det>", so the end tag is part of the cut.
  const auto cortar = [](const string& r) {
    const size_t p = r.find("<det nItem=");
    const size_t q = r.find("</det>");
    if (p == string::npos || q == string::npos || q < p) return string();
    return r.substr(p, q + 6 - p);
  };
  std::vector<string> itens;
  // An empty cut contains no start tag, which ends the loop. The search begins again at the start
  // of the text each time, because removing an item can create new tags from the pieces around it.
  for (string d = cortar(resto); d.find("<det nItem=") != string::npos; d = cortar(resto)) {
    itens.push_back(d);
    // d begins at the first start tag in the text, so find lands on the very item just cut, even
    // when an identical item follows. resto is taken by value because it's eaten up here.
    resto.erase(resto.find(d), d.size());
  }
  return itens;
}

// Runs the real cutter until it returns an empty view, which means no more items. Each view is
// copied into a string before the next call to Proximo, so the list doesn't depend on how long a
// view stays valid.
std::vector<string> CortarNumaPassada(const string& resto) {
  std::vector<string> itens;
  CortadorItens cortador(resto);
  for (string_view d = cortador.Proximo(); !d.empty(); d = cortador.Proximo()) {
    itens.emplace_back(d);
  }
  // Once the end is reached, a further call must also return nothing and not start again.
  EXPECT_TRUE(cortador.Proximo().empty());
  return itens;
}

// A text and the items expected from it, in order and with their start and end tags.
struct CasoCorte {
  const char* texto;
  std::vector<string> itens;
};

void PrintTo(const CasoCorte& c, std::ostream* os) { *os << c.texto; }

class CorteDeItens : public ::testing::TestWithParam<CasoCorte> {};

// The reference is checked against the written expectation too. Comparing only the two cutters
// would miss an error they had in common.
TEST_P(CorteDeItens, CutsLikeTheTextEdits) {
  const CasoCorte& c = GetParam();
  EXPECT_EQ(CortarPeloTexto(c.texto), c.itens);
  EXPECT_EQ(CortarNumaPassada(c.texto), c.itens);
}

// In the fifth case, taking out item 2 leaves "<de" next to "t nItem=3>", which form the start tag
// of a third item. In the last, "</d" and "et>" meet to form an end tag that stands before item 3,
// and an end tag ahead of the first start tag stops the cut.
INSTANTIATE_TEST_SUITE_P(
    Casos, CorteDeItens,
    ::testing::Values(
        CasoCorte{"", {}},
        CasoCorte{"<det nItem=1>a</det>\n <det nItem=2>b</det>",
                  {"<det nItem=1>a</det>", "<det nItem=2>b</det>"}},
        // A stray end tag between items stops the cut.
        CasoCorte{"<det nItem=1>a</det></det><det nItem=2>b</det>", {"<det nItem=1>a</det>"}},
        // An unterminated last item is not an item.
        CasoCorte{"<det nItem=1>a</det><det nItem=2>b", {"<det nItem=1>a</det>"}},
        // Removing an item joins the text around it into a start tag.
        CasoCorte{"<det nItem=1>a</det><de<det nItem=2>b</det>t nItem=3>c</det>",
                  {"<det nItem=1>a</det>", "<det nItem=2>b</det>", "<det nItem=3>c</det>"}},
        // ... or into an end tag that then stops the cut.
        CasoCorte{"<det nItem=1>a</det></d<det nItem=2>b</det>et><det nItem=3>c</det>",
                  {"<det nItem=1>a</det>", "<det nItem=2>b</det>"}}));

TEST(CortadorItensTest, MatchesTheTextEditsOnScrambledTexts) {
  // Besides whole tags, the list has halves such as "<de" with "t nItem=" and "</d" with "et>", so
  // random sequences often build tags only after an item between the halves has been removed.
  const string_view pedacos[] = {
      "<det nItem=\"1\">", "</det>", "<de", "t nItem=", "</d", "et>", "x", "\n", "<", "det"};
  // The fixed seed gives the same texts on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 sorteio(20240607);
  std::uniform_int_distribution<size_t> qual(0, std::size(pedacos) - 1);
  std::uniform_int_distribution<int> tamanho(0, 40);
  for (int rodada = 0; rodada < 3000; ++rodada) {
    string texto;
    // Joins 0 to 40 pieces, so the empty text is among the possible inputs.
    for (int n = tamanho(sorteio); n > 0; --n) texto += pedacos[qual(sorteio)];
    ASSERT_EQ(CortarNumaPassada(texto), CortarPeloTexto(texto)) << texto;
  }
}

// ------------------------------------------------------------------ taxes

struct CasoCstIcms {
  // cst is the code written in the XML and campos are extra tags placed after it in the same
  // group. With versao they decide which model value is expected, since one code can stand for two
  // of them.
  const char* cst;
  const char* campos;
  double versao;
  TvxCSTIcms esperado;
};

void PrintTo(const CasoCstIcms& c, std::ostream* os) {
  *os << "CST " << c.cst << " " << c.campos << " versao " << c.versao;
}

class AjusteCstIcms : public LerItensTest, public ::testing::WithParamInterface<CasoCstIcms> {};

TEST_P(AjusteCstIcms, StoresTheModelsCst) {
  const CasoCstIcms& c = GetParam();
  nfe.infNFe.DefinirVersao(c.versao);
  // The group is called ICMSX, a name that matches no particular CST, so the result can only come
  // from the code, the extra fields and the version.
  Ler(Nota(
      Det("1", string("<prod><cProd>A</cProd></prod><imposto><ICMS><ICMSX><orig>0</orig><CST>") +
                   c.cst + "</CST>" + c.campos + "</ICMSX></ICMS></imposto>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  // Comparing the names instead of the enum values makes a failure readable.
  EXPECT_EQ(NomeEnumerado(Item(0).Imposto.ICMS.CST), NomeEnumerado(c.esperado))
      << "CST " << c.cst << " " << c.campos << " versao " << c.versao;
}

// UFST turns 10 and 90 into their cstPart values. For 41, a retained or destination ST amount
// above zero gives cstRep41, while 0.00 or -1.00 leaves cst41. For 60 the same kind of amount
// counts from version 4.0, where 0.01 is enough, but at 3.1 it stays cst60. Codes 00 and 20 aren't
// changed by such fields.
INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteCstIcms,
    ::testing::Values(
        CasoCstIcms{"10", "<UFST>SP</UFST>", 4.0, TvxCSTIcms::cstPart10},
        CasoCstIcms{"10", "<vBCST>10.00</vBCST>", 4.0, TvxCSTIcms::cst10},
        CasoCstIcms{"90", "<UFST>RS</UFST>", 3.1, TvxCSTIcms::cstPart90},
        CasoCstIcms{"90", "<vBCSTRet>10.00</vBCSTRet>", 4.0, TvxCSTIcms::cst90},
        CasoCstIcms{"41", "<vICMSSTRet>1.00</vICMSSTRet>", 3.1, TvxCSTIcms::cstRep41},
        CasoCstIcms{"41", "<vBCSTDest>5.00</vBCSTDest>", 4.0, TvxCSTIcms::cstRep41},
        CasoCstIcms{"41", "<vICMSSTRet>0.00</vICMSSTRet><UFST>SP</UFST>", 4.0, TvxCSTIcms::cst41},
        CasoCstIcms{"41", "<vBCSTRet>-1.00</vBCSTRet>", 4.0, TvxCSTIcms::cst41},
        CasoCstIcms{"60", "<vBCSTRet>10.00</vBCSTRet>", 4.0, TvxCSTIcms::cstRep60},
        CasoCstIcms{"60", "<vBCSTRet>10.00</vBCSTRet>", 3.1, TvxCSTIcms::cst60},
        CasoCstIcms{"60", "<vICMSSTDest>0.01</vICMSSTDest>", 4.0, TvxCSTIcms::cstRep60},
        CasoCstIcms{"60", "", 4.0, TvxCSTIcms::cst60},
        CasoCstIcms{"00", "<UFST>SP</UFST><vBCSTRet>1.00</vBCSTRet>", 4.0, TvxCSTIcms::cst00},
        CasoCstIcms{"20", "<vICMSSTDest>3.00</vICMSSTDest>", 4.0, TvxCSTIcms::cst20}));

struct CasoCstIpi {
  TvxTipoNFe tpNF;
  const char* ipi;
  TvxCstIpi esperado;
};

void PrintTo(const CasoCstIpi& c, std::ostream* os) {
  *os << NomeEnumerado(c.tpNF) << " " << c.ipi;
}

class CstIpi : public LerItensTest, public ::testing::WithParamInterface<CasoCstIpi> {};

TEST_P(CstIpi, DefaultsByDirectionUntilTheSubGroupSays) {
  const CasoCstIpi& c = GetParam();
  // Must be set before reading, because the IPI default is chosen from the model's direction. The
  // text itself says tpNF 1 in every case, also in those that expect the incoming default.
  nfe.Ide.tpNF = c.tpNF;
  Ler(Nota(Det("1", string("<prod><cProd>A</cProd></prod><imposto><IPI><cEnq>999</cEnq>") + c.ipi +
                        "</IPI></imposto>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(NomeEnumerado(Item(0).Imposto.IPI.CST), NomeEnumerado(c.esperado))
      << NomeEnumerado(c.tpNF) << " " << c.ipi;
  EXPECT_EQ(Item(0).Imposto.IPI.cEnq, "999");
}

// With no sub-group, an incoming invoice gets ipi53 and an outgoing one ipi03. The incoming IPINT
// case writes 53, the same as its default, so it's the outgoing one with 52 that shows the written
// code winning over the default.
INSTANTIATE_TEST_SUITE_P(
    Casos, CstIpi,
    ::testing::Values(
        CasoCstIpi{TvxTipoNFe::tnEntrada, "", TvxCstIpi::ipi53},
        CasoCstIpi{TvxTipoNFe::tnSaida, "", TvxCstIpi::ipi03},
        CasoCstIpi{TvxTipoNFe::tnEntrada, "<IPINT><CST>53</CST></IPINT>", TvxCstIpi::ipi53},
        CasoCstIpi{TvxTipoNFe::tnSaida, "<IPINT><CST>52</CST></IPINT>", TvxCstIpi::ipi52},
        CasoCstIpi{TvxTipoNFe::tnEntrada, "<IPITrib><CST>00</CST><vBC>10.00</vBC></IPITrib>",
                   TvxCstIpi::ipi00},
        CasoCstIpi{TvxTipoNFe::tnSaida, "<IPITrib><CST>99</CST><vBC>10.00</vBC></IPITrib>",
                   TvxCstIpi::ipi99}));

TEST_F(LerItensTest, IpiTribValuesAndNoIpiGroupKeepsTheDefault) {
  nfe.Ide.tpNF = TvxTipoNFe::tnEntrada;
  Ler(Nota(Det("1",
               "<prod><cProd>A</cProd></prod><imposto><IPI><clEnq>X</clEnq><CNPJProd>1</CNPJProd>"
               "<cSelo>S</cSelo><qSelo>3</qSelo><cEnq>999</cEnq><IPITrib><CST>50</CST>"
               "<vBC>100.00</vBC><qUnid>2.5000</qUnid><vUnid>1.2345</vUnid><pIPI>5.00</pIPI>"
               "<vIPI>5.00</vIPI></IPITrib></IPI></imposto>") +
           Det("2",
               "<prod><cProd>B</cProd></prod><imposto><PIS><PISNT><CST>07</CST></PISNT>"
               "</PIS></imposto>")));
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TIPI& ipi = Item(0).Imposto.IPI;
  EXPECT_EQ(ipi.clEnq, "X");
  EXPECT_EQ(ipi.CNPJProd, "1");
  EXPECT_EQ(ipi.cSelo, "S");
  EXPECT_EQ(ipi.qSelo, 3);
  EXPECT_EQ(ipi.CST, TvxCstIpi::ipi50);
  EXPECT_EQ(ipi.vBC, cur(100));
  EXPECT_EQ(ipi.qUnid, cur(2.5));
  EXPECT_EQ(ipi.vUnid, cur(1.2345));
  EXPECT_EQ(ipi.pIPI, cur(5));
  EXPECT_EQ(ipi.vIPI, cur(5));
  // The second item has no IPI group at all, so the default by direction isn't applied and the CST
  // stays as a new TIPI has it. Comparing with TIPI{} keeps the test right if that initial value
  // changes.
  EXPECT_EQ(Item(1).Imposto.IPI.CST, TIPI{}.CST);
  EXPECT_EQ(Item(1).Imposto.PIS.CST, TvxCstPis::pis07);
}

TEST_F(LerItensTest, ReturnedGoodsTaxData) {
  Ler(Nota(Det("1",
               "<prod><cProd>A</cProd></prod><imposto><IPI><cEnq>999</cEnq>"
               "<IPITrib><CST>50</CST><vIPI>7.00</vIPI></IPITrib></IPI></imposto>"
               "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>12.34</vIPIDevol>"
               "</IPI></impostoDevol>") +
           Det("2",
               "<prod><cProd>B</cProd></prod>"
               "<impostoDevol><pDevol>100.00</pDevol></impostoDevol>")));
  ASSERT_EQ(nfe.Det.Count(), 2);
  // The returned-goods group contains an IPI group of its own. Its 12.34 must go to vIPIDevol and
  // leave the 7.00 of the regular IPI alone, although both groups have the same tag name.
  EXPECT_EQ(Item(0).pDevol, cur(50));
  EXPECT_EQ(Item(0).vIPIDevol, cur(12.34));
  EXPECT_EQ(Item(0).Imposto.IPI.vIPI, cur(7));
  EXPECT_EQ(Item(1).pDevol, cur(100));
  // A returned-goods group without the inner IPI still gives its percentage, and the amount keeps
  // the value of an empty cur.
  EXPECT_EQ(Item(1).vIPIDevol, cur());
}

TEST_F(LerItensTest, OtherTaxGroups) {
  // Several groups share tag names such as vBC, vPIS and pCOFINS. Their values differ on purpose
  // (vBC is 20 in PISST, 30 in COFINS, 40 in COFINSST and 50 in ISSQN), so a value taken from the
  // wrong group is noticed.
  Ler(Nota(
      Det("1",
          "<prod><cProd>A</cProd></prod><imposto><vTotTrib>9.99</vTotTrib>"
          "<ICMS><ICMSSN201><orig>1</orig><CSOSN>201</CSOSN><pCredSN>1.25</pCredSN>"
          "<vCredICMSSN>2.50</vCredICMSSN><pFCPST>2.0000</pFCPST></ICMSSN201></ICMS>"
          "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pICMSInterPart>100.00</pICMSInterPart>"
          "<vICMSUFRemet>0.00</vICMSUFRemet><vICMSUFDest>6.00</vICMSUFDest></ICMSUFDest>"
          "<PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
          "<vPIS>5.00</vPIS></PISQtde></PIS>"
          "<PISST><vBC>20.00</vBC><pPIS>1.65</pPIS><vPIS>0.33</vPIS></PISST>"
          "<COFINS><COFINSOutr><CST>99</CST><vBC>30.00</vBC><pCOFINS>7.60</pCOFINS>"
          "<vCOFINS>2.28</vCOFINS></COFINSOutr></COFINS>"
          "<COFINSST><vBC>40.00</vBC><pCOFINS>3.00</pCOFINS><vCOFINS>1.20</vCOFINS></COFINSST>"
          "<ISSQN><vBC>50.00</vBC><vAliq>5.00</vAliq><vISSQN>2.50</vISSQN><cMunFG>3550308</cMunFG>"
          "<cListServ>14.01</cListServ><indISS>1</indISS><cPais>1058</cPais>"
          "<indIncentivo>2</indIncentivo></ISSQN></imposto>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TImposto& imp = Item(0).Imposto;
  EXPECT_EQ(imp.vTotTrib, cur(9.99));
  EXPECT_EQ(imp.ICMS.orig, TvxOrigemMercadoria::oeEstrangeiraImportacaoDireta);
  EXPECT_EQ(imp.ICMS.CSOSN, TvxCSOSNIcms::csosn201);
  EXPECT_EQ(imp.ICMS.pCredSN, cur(1.25));
  EXPECT_EQ(imp.ICMS.vCredICMSSN, cur(2.5));
  EXPECT_EQ(imp.ICMS.pFCPST, cur(2));
  EXPECT_EQ(imp.ICMSUFDest.vBCUFDest, cur(100));
  EXPECT_EQ(imp.ICMSUFDest.pICMSInterPart, cur(100));
  EXPECT_EQ(imp.ICMSUFDest.vICMSUFDest, cur(6));
  EXPECT_EQ(imp.PIS.CST, TvxCstPis::pis03);
  EXPECT_EQ(imp.PIS.qBCProd, cur(10));
  EXPECT_EQ(imp.PIS.vAliqProd, cur(0.5));
  EXPECT_EQ(imp.PIS.vPIS, cur(5));
  EXPECT_EQ(imp.PISST.vBc, cur(20));
  EXPECT_EQ(imp.PISST.pPis, cur(1.65));
  EXPECT_EQ(imp.PISST.vPIS, cur(0.33));
  EXPECT_EQ(imp.COFINS.CST, TvxCstCofins::cof99);
  EXPECT_EQ(imp.COFINS.vBC, cur(30));
  EXPECT_EQ(imp.COFINS.pCOFINS, cur(7.6));
  EXPECT_EQ(imp.COFINS.vCOFINS, cur(2.28));
  EXPECT_EQ(imp.COFINSST.vBC, cur(40));
  EXPECT_EQ(imp.COFINSST.vCOFINS, cur(1.2));
  EXPECT_EQ(imp.ISSQN.vBC, cur(50));
  EXPECT_EQ(imp.ISSQN.vAliq, cur(5));
  EXPECT_EQ(imp.ISSQN.vISSQN, cur(2.5));
  EXPECT_EQ(imp.ISSQN.cMunFG, 3550308);
  EXPECT_EQ(imp.ISSQN.cListServ, "14.01");
  EXPECT_EQ(imp.ISSQN.cPais, 1058);
  // The written code 2 stands for "no" here; the check goes by the enum's name.
  EXPECT_EQ(NomeEnumerado(imp.ISSQN.indIncentivo), "iiNao");
}

// ------------------------------------------------------------------ product

TEST_F(LerItensTest, RepeatedSubGroupsEachGetTheirOwnItems) {
  // Builds one product with two or more of most sub-groups, each with different contents. A search
  // that always started at the beginning of the item would return the first group twice and fail.
  Ler(Nota(Det("1",
               "<prod><cProd>A</cProd><NVE>AA0001</NVE><NVE>AB0002</NVE>"
               "<DI><nDI>DI-1</nDI><dDI>2020-01-02</dDI><tpViaTransp>1</tpViaTransp>"
               "<tpIntermedio>2</tpIntermedio><CPF>12345678901</CPF>"
               "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><vDescDI>1.50</vDescDI></adi>"
               "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><nDraw>D2</nDraw></adi></DI>"
               "<DI><nDI>DI-2</nDI><adi><nAdicao>7</nAdicao><nSeqAdic>1</nSeqAdic></adi></DI>"
               "<detExport><nDraw>20200001</nDraw></detExport>"
               "<detExport><nDraw>20200002</nDraw><exportInd><nRE>123</nRE><chNFe>3518</chNFe>"
               "<qExport>4.5000</qExport></exportInd></detExport>"
               "<rastro><nLote>L1</nLote><qLote>1.500</qLote><dFab>2020-03-04</dFab>"
               "<dVal>2022-03-04</dVal></rastro>"
               "<rastro><nLote>L2</nLote><qLote>2.000</qLote><dFab>2020-05-06</dFab>"
               "<dVal>2022-05-06</dVal><cAgreg>AG</cAgreg></rastro>"
               "<med><cProdANVISA>1234</cProdANVISA><vPMC>10.50</vPMC></med>"
               "<med><cProdANVISA>5678</cProdANVISA><vPMC>20.00</vPMC></med>"
               "<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>D</descr></arma>"
               "</prod>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TProd& p = Item(0).Prod;

  ASSERT_EQ(p.NVE.Count(), 2);
  EXPECT_EQ(p.NVE.Items(0).NVE, "AA0001");
  EXPECT_EQ(p.NVE.Items(1).NVE, "AB0002");

  ASSERT_EQ(p.DI.Count(), 2);
  const TDICollectionItem& di1 = p.DI.Items(0);
  EXPECT_EQ(di1.nDi, "DI-1");
  EXPECT_EQ(di1.dDi, CodificarData(2020, 1, 2));
  EXPECT_EQ(di1.tpViaTransp, TvxTipoViaTransp::tvMaritima);
  EXPECT_EQ(di1.tpIntermedio, TvxTipoIntermedio::tiContaOrdem);
  // The declaration carries a CPF tag and no CNPJ; the model has one field for both, so the CPF
  // ends up in CNPJ.
  EXPECT_EQ(di1.CNPJ, "12345678901");
  ASSERT_EQ(di1.adi.Count(), 2);
  EXPECT_EQ(di1.adi.Items(0).vDescDI, cur(1.5));
  EXPECT_EQ(di1.adi.Items(1).nSeqAdi, 2);
  EXPECT_EQ(di1.adi.Items(1).nDraw, "D2");
  // The second DI must have only its own addition, number 7. A count of three would mean that the
  // two additions of the first DI were picked up as well.
  ASSERT_EQ(p.DI.Items(1).adi.Count(), 1);
  EXPECT_EQ(p.DI.Items(1).nDi, "DI-2");
  EXPECT_EQ(p.DI.Items(1).adi.Items(0).nAdicao, 7);

  ASSERT_EQ(p.detExport.Count(), 2);
  EXPECT_EQ(p.detExport.Items(0).nDraw, "20200001");
  // Only the second detExport has an exportInd group. The first must keep an empty nRE and not
  // reach forward to the 123 of its neighbour.
  EXPECT_EQ(p.detExport.Items(0).nRE, "");
  EXPECT_EQ(p.detExport.Items(1).nDraw, "20200002");
  EXPECT_EQ(p.detExport.Items(1).nRE, "123");
  EXPECT_EQ(p.detExport.Items(1).chNFe, "3518");
  EXPECT_EQ(p.detExport.Items(1).qExport, cur(4.5));

  ASSERT_EQ(p.rastro.Count(), 2);
  EXPECT_EQ(p.rastro.Items(0).nLote, "L1");
  EXPECT_EQ(p.rastro.Items(0).qLote, cur(1.5));
  EXPECT_EQ(p.rastro.Items(0).dFab, CodificarData(2020, 3, 4));
  EXPECT_EQ(p.rastro.Items(1).nLote, "L2");
  EXPECT_EQ(p.rastro.Items(1).dVal, CodificarData(2022, 5, 6));
  EXPECT_EQ(p.rastro.Items(1).cAgreg, "AG");

  ASSERT_EQ(p.med.Count(), 2);
  EXPECT_EQ(p.med.Items(0).cProdANVISA, "1234");
  EXPECT_EQ(p.med.Items(1).vPMC, cur(20));

  ASSERT_EQ(p.arma.Count(), 1);
  EXPECT_EQ(p.arma.Items(0).tpArma, TvxTipoArma::taUsoRestrito);
  EXPECT_EQ(p.arma.Items(0).nSerie, "S1");
  EXPECT_EQ(p.arma.Items(0).descr, "D");
}

// The expected values of three product fields for one layout version; the XML is the same in both
// cases.
struct CasoVersaoProd {
  double versao;
  TvxIndEscala indEscala;
  const char* CNPJFab;
  const char* cBenef;
};

class LinhasQuatroMais : public LerItensTest,
                         public ::testing::WithParamInterface<CasoVersaoProd> {};

TEST_P(LinhasQuatroMais, ReadOnlyFromVersionFour) {
  const CasoVersaoProd& c = GetParam();
  nfe.infNFe.DefinirVersao(c.versao);
  Ler(Nota(Det("1",
               "<prod><cProd>A</cProd><indEscala>N</indEscala>"
               "<CNPJFab>11222333000181</CNPJFab><cBenef>SP123456</cBenef></prod>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(Item(0).Prod.indEscala, c.indEscala);
  EXPECT_EQ(Item(0).Prod.CNPJFab, c.CNPJFab);
  EXPECT_EQ(Item(0).Prod.cBenef, c.cBenef);
  EXPECT_EQ(Item(0).Prod.cProd, "A");
}

// At 4.0 the three fields are read. At 3.1 they're skipped even though the tags are there, so
// indEscala keeps what a new TProd has and the two strings stay empty. The product code is read in
// both versions.
INSTANTIATE_TEST_SUITE_P(Casos, LinhasQuatroMais,
                         ::testing::Values(CasoVersaoProd{4.0, TvxIndEscala::ieNaoRelevante,
                                                          "11222333000181", "SP123456"},
                                           CasoVersaoProd{3.1, TProd{}.indEscala, "", ""}));

TEST_F(LerItensTest, ProductRowsAndVehicle) {
  Ler(Nota(
      Det("1",
          "<prod><cProd>C1</cProd><cEAN>7891234567895</cEAN><xProd>CARRO</xProd>"
          "<NCM>87032100</NCM><CEST>0100100</CEST><EXTIPI>01</EXTIPI><CFOP> 5405 </CFOP>"
          "<uCom>UN</uCom><qCom>1.5000</qCom><vUnCom>12.3456789012</vUnCom><vProd>18.52</vProd>"
          "<cEANTrib>SEM GTIN</cEANTrib><uTrib>KG</uTrib><qTrib>3.0000</qTrib>"
          "<vUnTrib>6.1728394506</vUnTrib><vFrete>1.00</vFrete><vSeg>2.00</vSeg>"
          "<vDesc>3.00</vDesc><vOutro>4.00</vOutro><indTot>0</indTot><xPed>PED</xPed>"
          "<nItemPed>7</nItemPed><nFCI>FCI</nFCI>"
          "<veicProd><tpOp>2</tpOp><chassi>9BW</chassi><cilin>1000</cilin><anoMod>2020</anoMod>"
          "<anoFab>2019</anoFab><tpVeic>6</tpVeic><condVeic>3</condVeic><lota>5</lota>"
          "<tpRest>0</tpRest></veicProd></prod><infAdProd>obs</infAdProd>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TProd& p = Item(0).Prod;
  EXPECT_EQ(p.cProd, "C1");
  EXPECT_EQ(p.cEAN, "7891234567895");
  EXPECT_EQ(p.xProd, "CARRO");
  EXPECT_EQ(p.NCM, "87032100");
  EXPECT_EQ(p.CEST, "0100100");
  EXPECT_EQ(p.EXTIPI, "01");
  // The XML has a blank on each side of 5405, and the reader must remove them.
  EXPECT_EQ(p.CFOP, "5405");
  EXPECT_EQ(p.uCom, "UN");
  EXPECT_EQ(p.qCom, cur(1.5));
  // Ten decimals are written for the unit price and all of them have to survive, hence a double
  // and not an amount type.
  EXPECT_DOUBLE_EQ(p.vUnCom, 12.3456789012);
  EXPECT_EQ(p.vProd, cur(18.52));
  EXPECT_EQ(p.uTrib, "KG");
  EXPECT_EQ(p.qTrib, cur(3));
  EXPECT_DOUBLE_EQ(p.vUnTrib, 6.1728394506);
  EXPECT_EQ(p.vFrete, cur(1));
  EXPECT_EQ(p.vSeg, cur(2));
  EXPECT_EQ(p.vDesc, cur(3));
  EXPECT_EQ(p.vOutro, cur(4));
  EXPECT_EQ(p.IndTot, TvxIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_EQ(p.xPed, "PED");
  // Stored as text although the tag holds a number; the same is true of the engine size further
  // down.
  EXPECT_EQ(p.nItemPed, "7");
  EXPECT_EQ(p.nFCI, "FCI");
  EXPECT_EQ(Item(0).infAdProd, "obs");

  const TveicProd& v = p.veicProd;
  // The enum values follow the code in the XML and not the order of reading: tpOp 2 is direct
  // billing, and condVeic 3 below is the semi-finished vehicle.
  EXPECT_EQ(v.tpOP, TvxTipoOperacao::toFaturamentoDireto);
  EXPECT_EQ(v.chassi, "9BW");
  EXPECT_EQ(v.Cilin, "1000");
  EXPECT_EQ(v.anoMod, 2020);
  EXPECT_EQ(v.anoFab, 2019);
  EXPECT_EQ(v.tpVeic, 6);
  EXPECT_EQ(v.condVeic, TvxCondicaoVeiculo::cvSemiAcabado);
  EXPECT_EQ(v.lota, 5);
}

// comb is the inner text of the fuel group; the other two are the states expected in the fuel
// group itself and in its ICMSCons part.
struct CasoCombustivel {
  const char* comb;
  const char* UFcons;
  const char* UFconsICMSCons;
};

class Combustivel : public LerItensTest, public ::testing::WithParamInterface<CasoCombustivel> {};

TEST_P(Combustivel, ConsumptionStateGoesToBothFieldsUnlessICMSConsSaysOtherwise) {
  const CasoCombustivel& c = GetParam();
  Ler(Nota(Det("1", string("<prod><cProd>A</cProd><comb>") + c.comb + "</comb></prod>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(Item(0).Prod.comb.UFcons, c.UFcons);
  EXPECT_EQ(Item(0).Prod.comb.ICMSCons.UFcons, c.UFconsICMSCons);
}

// A single UFCons fills both fields with SP. When ICMSCons brings its own UFcons, spelled with a
// small c, that one wins there and the result is SP and MG. With neither tag both stay empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, Combustivel,
    ::testing::Values(
        CasoCombustivel{"<cProdANP>210203001</cProdANP><UFCons>SP</UFCons>", "SP", "SP"},
        CasoCombustivel{"<UFCons>SP</UFCons><ICMSCons><vBCICMSSTCons>1.00</vBCICMSSTCons>"
                        "<UFcons>MG</UFcons></ICMSCons>",
                        "SP", "MG"},
        CasoCombustivel{"<cProdANP>1</cProdANP>", "", ""}));

TEST_F(LerItensTest, FuelSubGroups) {
  Ler(Nota(Det("1",
               "<prod><cProd>A</cProd><comb><cProdANP>320102001</cProdANP><qMixGN>1.2500</qMixGN>"
               "<descANP>GASOLINA C</descANP><pGLP>10.0000</pGLP><vPart>3.50</vPart>"
               "<CODIF>ABC</CODIF><qTemp>20.0000</qTemp><UFCons>PR</UFCons>"
               "<CIDE><qBCProd>100.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
               "<vCIDE>10.00</vCIDE></CIDE>"
               "<encerrante><nBico>2</nBico><nBomba>1</nBomba><nTanque>3</nTanque>"
               "<vEncIni>100.000</vEncIni><vEncFin>150.500</vEncFin></encerrante>"
               "<ICMSComb><vBCICMS>11.00</vBCICMS><vICMS>1.10</vICMS><vBCICMSST>12.00</vBCICMSST>"
               "<vICMSST>1.20</vICMSST></ICMSComb>"
               "<ICMSInter><vBCICMSSTDest>13.00</vBCICMSSTDest><vICMSSTDest>1.30</vICMSSTDest>"
               "</ICMSInter></comb></prod>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TComb& c = Item(0).Prod.comb;
  EXPECT_EQ(c.cProdANP, 320102001);
  // The tag is qMixGN but the model field is pMixGN, so searching the code for one name doesn't
  // find the other.
  EXPECT_EQ(c.pMixGN, cur(1.25));
  EXPECT_EQ(c.descANP, "GASOLINA C");
  EXPECT_EQ(c.pGLP, cur(10));
  EXPECT_EQ(c.vPart, cur(3.5));
  EXPECT_EQ(c.CODIF, "ABC");
  EXPECT_EQ(c.qTemp, cur(20));
  EXPECT_EQ(c.CIDE.qBCProd, cur(100));
  EXPECT_EQ(c.CIDE.vAliqProd, cur(0.1));
  EXPECT_EQ(c.CIDE.vCIDE, cur(10));
  EXPECT_EQ(c.encerrante.nBico, 2);
  EXPECT_EQ(c.encerrante.nBomba, 1);
  EXPECT_EQ(c.encerrante.nTanque, 3);
  EXPECT_EQ(c.encerrante.vEncIni, cur(100));
  EXPECT_EQ(c.encerrante.vEncFin, cur(150.5));
  // The ICMSComb group of the XML is stored in the field ICMS of the fuel data, apart from the
  // item's own ICMS tax. The base amounts 11, 12 and 13 tell the ICMS, ST and interstate values
  // from one another.
  EXPECT_EQ(c.ICMS.vBCICMS, cur(11));
  EXPECT_EQ(c.ICMS.vICMS, cur(1.1));
  EXPECT_EQ(c.ICMS.vBCICMSST, cur(12));
  EXPECT_EQ(c.ICMS.vICMSST, cur(1.2));
  EXPECT_EQ(c.ICMSInter.vBCICMSSTDest, cur(13));
  EXPECT_EQ(c.ICMSInter.vICMSSTDest, cur(1.3));
}

}  // namespace
}  // namespace nfe
