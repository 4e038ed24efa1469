/*
 * Exercises the invoice list of TVexaNFe from raw text to printing. Text or a file goes in, is cut
 * into pieces at the closing tags, and each piece becomes an item holding both the stored XML and
 * the model read from it. Further tests cover the presets of new items, the two-way link between
 * component and DANFE printer, and the 36-character contingency data. The small builders at the
 * top make the XML, and DanfeFalso stands in for a printer. Each test owns its component, and a
 * printer must be linked before printing.
 */
#include "nfe/notas/notas_fiscais.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "nfe/base/data_hora.h"
#include "nfe/base/erros.h"
#include "nfe/notas/componente_nfe.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// TextoXML is expected to start with exactly these bytes, whatever declaration the input had.
constexpr char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A bare invoice whose number is nNF.
std::string NFe(int nNF, const std::string& extra = "") {
  // extra lands after ide and inside infNFe, so a test can add an issuer, padding or a signature
  // without touching the number.
  return "<NFe><infNFe versao=\"4.00\" Id=\"NFe3518000000000000000000000000000000000000" +
         std::to_string(nNF) + "\"><ide><nNF>" + std::to_string(nNF) + "</nNF></ide>" + extra +
         "</infNFe></NFe>";
}

// Contains both </NFe> and </nfeProc>, which is what makes the choice of cutting point matter in
// the splitting tests.
std::string Processada(int nNF) {
  return "<nfeProc versao=\"4.00\">" + NFe(nNF) + "<protNFe><infProt><cStat>100</cStat></infProt>" +
         "</protNFe></nfeProc>";
}

// Records the pointers it is asked to print instead of raising as the base class does. It doesn't
// own them, and a null is recorded like any other.
class DanfeFalso : public TVexaNFeDANFEClass {
 public:
  void Imprimir(const TNFe* nfe) override { impressos.push_back(nfe); }
  TvxTipoImpressao TipoDANFE() const override { return tipo; }

  // Differs from the base class's tiSemGeracao, so a test can tell that the value came from the
  // linked printer.
  TvxTipoImpressao tipo = TvxTipoImpressao::tiPaisagem;
  std::vector<const TNFe*> impressos;
};

std::string GravarTemporario(const std::string& nome, const std::string& conteudo) {
  const std::string caminho = ::testing::TempDir() + nome;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // test opens the path. Binary mode stops line-ending translation.
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

// ---------------------------------------------------------------- splitting

struct CasoDivisao {
  const char* nome;
  std::string texto;
  // Must have as many entries as finais, because the test indexes both with the same i; empty
  // means the load returns false.
  std::vector<int> numeros;         // nNF of each item, in order
  std::vector<std::string> finais;  // how each item's TextoXML ends
};

void PrintTo(const CasoDivisao& c, std::ostream* os) { *os << c.nome; }

class Divisao : public ::testing::TestWithParam<CasoDivisao> {};

// The count is asserted before the loop so that a wrong split stops the test instead of indexing
// past the expected vectors.
TEST_P(Divisao, OneItemPerPiece) {
  const CasoDivisao& caso = GetParam();
  TVexaNFe vexa;
  EXPECT_EQ(vexa.Notas.CarregarDeTexto(caso.texto), !caso.numeros.empty());
  ASSERT_EQ(vexa.Notas.Count(), static_cast<int>(caso.numeros.size()));
  for (int i = 0; i < vexa.Notas.Count(); ++i) {
    const NotaFiscal& nota = vexa.Notas.Items(i);
    EXPECT_EQ(nota.NFe.Ide.nNF, caso.numeros[i]) << i;
    EXPECT_THAT(nota.TextoXML(), StartsWith(kDeclaracao)) << i;
    EXPECT_THAT(nota.TextoXML(), ::testing::EndsWith(caso.finais[i])) << i;
    EXPECT_TRUE(nota.ArquivoOrigem.empty());
  }
}

// Whitespace between pieces is dropped: DoisNFe has "\r\n  " between its invoices, yet the second
// text starts with <NFe> right after the declaration. Only a line break behind a piece's own
// declaration stays, as DeclaracaoNaSegunda shows. The closing tag is matched by case, so </nfe>
// yields no item.
INSTANTIATE_TEST_SUITE_P(
    Casos, Divisao,
    ::testing::Values(
        CasoDivisao{"UmProcessado", Processada(7) + "\n", {7}, {"</protNFe></nfeProc>"}},
        CasoDivisao{"DoisNFe",
                    NFe(1) + "\r\n  " + NFe(2),
                    {1, 2},
                    {std::string(kDeclaracao) + NFe(1), std::string(kDeclaracao) + NFe(2)}},
        // The first </nfeProc> anywhere in the rest ends the first piece.
        CasoDivisao{"NFeSeguidaDeProcessado", NFe(3) + Processada(4), {3}, {"</nfeProc>"}},
        CasoDivisao{"ProcessadosEmSequencia",
                    Processada(5) + " " + Processada(6) + Processada(8),
                    {5, 6, 8},
                    {"</nfeProc>", "</nfeProc>", "</nfeProc>"}},
        CasoDivisao{"FechamentoEmOutraCaixa",
                    "<nfe><infNFe versao=\"4.00\" Id=\"NFe35\"></infNFe></nfe>",
                    {},
                    {}},
        // The text's declaration goes before splitting; a piece's own gives way to the
        // fixed one, also in a long text.
        CasoDivisao{"DeclaracaoNaSegunda",
                    "<?xml version=\"1.0\"?>" + NFe(1, std::string(200, ' ')) +
                        "\n<?xml version=\"1.0\"?>\n" + NFe(2, std::string(200, ' ')),
                    {1, 2},
                    {std::string(kDeclaracao) + NFe(1, std::string(200, ' ')),
                     std::string(kDeclaracao) + "\n" + NFe(2, std::string(200, ' '))}},
        CasoDivisao{"TextoVazio", "", {}, {}},
        CasoDivisao{"SemNFe", "<?xml version=\"1.0\"?><outro/>", {}, {}}),
    [](const ::testing::TestParamInfo<CasoDivisao>& caso) { return std::string(caso.param.nome); });

// Repeats the mixed split at length: the text is NFe 1, nfeProc 2, NFe 3 and so on, so 300
// invoices give 150 pieces.
TEST(NotasFiscais, ManyInvoicesKeepTheirOrder) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  for (int i = 1; i <= 300; ++i) texto += (i % 2 ? NFe(i) : Processada(i)) + "\n";
  TVexaNFe vexa;
  ASSERT_TRUE(vexa.Notas.CarregarDeTexto(texto));
  // Odd NFe then even nfeProc: each NFe is glued to the processed one after it.
  ASSERT_EQ(vexa.Notas.Count(), 150);
  // The reader takes the first invoice of each glued piece, so item 0 has number 1 and item 149
  // has number 299.
  for (int i = 0; i < 150; ++i) EXPECT_EQ(vexa.Notas.Items(i).NFe.Ide.nNF, 2 * i + 1);
}

// The result tells whether the list holds items afterwards, not whether this text added one; with
// an empty list the same kind of text gives false.
TEST(NotasFiscais, TextWithoutInvoiceKeepsEarlierItems) {
  TVexaNFe vexa;
  vexa.Notas.Add();
  EXPECT_TRUE(vexa.Notas.CarregarDeTexto("<nada/>"));
  EXPECT_EQ(vexa.Notas.Count(), 1);
}

// An item keeps two views of the invoice: the text with its entities untouched, needed byte for
// byte, and the model with them decoded. The whitespace around the second invoice belongs to
// neither piece.
TEST(NotasFiscais, SecondPieceIsTheFileBytesAfterTheFirst) {
  const std::string segunda = NFe(2, "<emit><xNome>A&amp;B &#xE9;</xNome></emit>");
  TVexaNFe vexa;
  ASSERT_TRUE(vexa.Notas.CarregarDeTexto(NFe(1) + "\n\t " + segunda + "\n"));
  ASSERT_EQ(vexa.Notas.Count(), 2);
  EXPECT_EQ(vexa.Notas.Items(1).TextoXML(), kDeclaracao + segunda);  // entities kept
  EXPECT_EQ(vexa.Notas.Items(1).NFe.Emit.xNome, "A&B é");            // and decoded for reading
}

// An item joins the list before its XML is read, and loading isn't rolled back. February 30 can't
// be converted, so invoice 1 stays, invoice 2 stays half filled and invoice 3 is not reached. A
// caller that catches the error must expect the partial item.
TEST(NotasFiscais, ReaderFailureKeepsItemsAddedSoFar) {
  const std::string ruim =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe352\"><ide><nNF>2</nNF><dhEmi>2018-02-30T00:00:00"
      "</dhEmi></ide></infNFe></NFe>";
  TVexaNFe vexa;
  EXPECT_THROW(vexa.Notas.CarregarDeTexto(NFe(1) + ruim + NFe(3)), EConvertError);
  ASSERT_EQ(vexa.Notas.Count(), 2);
  EXPECT_EQ(vexa.Notas.Items(1).NFe.Ide.nNF, 2);  // filled up to the failing field
}

// The second argument asks for regeneration; the error comes before any splitting, so even a valid
// invoice leaves the list empty.
TEST(NotasFiscais, RegenerationIsRefusedBeforeLoading) {
  TVexaNFe vexa;
  EXPECT_THROW(vexa.Notas.CarregarDeTexto(NFe(1), true), EVexaNFeException);
  EXPECT_EQ(vexa.Notas.Count(), 0);
}

// ---------------------------------------------------------------- encoding and signature

TEST(NotasFiscais, Windows1252TextIsStoredAsUtf8) {
  // \xE3 is "ã" as a single byte in Windows-1252. The declared encoding has to be honoured on
  // input, since the stored text declares UTF-8 and must hold the two-byte form.
  const std::string ansi = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                           NFe(9, "<emit><xNome>S\xE3o Jo\xE3o</xNome></emit>");
  TVexaNFe vexa;
  ASSERT_TRUE(vexa.Notas.CarregarDeTexto(ansi));
  const NotaFiscal& nota = vexa.Notas.Items(0);
  EXPECT_EQ(nota.NFe.Emit.xNome, "São João");
  EXPECT_EQ(nota.TextoXML(), kDeclaracao + NFe(9, "<emit><xNome>São João</xNome></emit>"));
}

struct CasoAssinatura {
  const char* nome;
  std::string elemento;
  bool assinado;
};

void PrintTo(const CasoAssinatura& c, std::ostream* os) { *os << c.nome; }

class Assinatura : public ::testing::TestWithParam<CasoAssinatura> {};

// The signed text is either the whole stored text, declaration included, or empty; it is not a
// cut-out of the signature element.
TEST_P(Assinatura, SignedTextIsKeptApart) {
  TVexaNFe vexa;
  ASSERT_TRUE(vexa.Notas.CarregarDeTexto(NFe(1, GetParam().elemento)));
  const NotaFiscal& nota = vexa.Notas.Items(0);
  if (GetParam().assinado) {
    EXPECT_EQ(nota.TextoXMLAssinado(), nota.TextoXML());
  } else {
    EXPECT_TRUE(nota.TextoXMLAssinado().empty());
  }
}

// Detection ignores case but needs the name straight after "<", so <signature> counts and
// <ds:Signature> does not.
INSTANTIATE_TEST_SUITE_P(
    Casos, Assinatura,
    ::testing::Values(CasoAssinatura{"SemAssinatura", "", false},
                      CasoAssinatura{"Assinado", "<Signature xmlns=\"x\"></Signature>", true},
                      CasoAssinatura{"CaixaBaixa", "<signature></signature>", true},
                      CasoAssinatura{"ComPrefixo", "<ds:Signature></ds:Signature>", false}),
    [](const ::testing::TestParamInfo<CasoAssinatura>& caso) {
      return std::string(caso.param.nome);
    });

// Each call decides again whether the text is signed. Keeping the old value would pair the new XML
// with the signature of the previous one.
TEST(NotasFiscais, DefinirTextoXMLClearsAnOldSignature) {
  TVexaNFe vexa;
  NotaFiscal& nota = vexa.Notas.Add();
  nota.DefinirTextoXML("<NFe><Signature/></NFe>");
  EXPECT_FALSE(nota.TextoXMLAssinado().empty());
  nota.DefinirTextoXML("<NFe/>");
  EXPECT_EQ(nota.TextoXML(), std::string(kDeclaracao) + "<NFe/>");
  EXPECT_TRUE(nota.TextoXMLAssinado().empty());
}

// ---------------------------------------------------------------- files

TEST(NotasFiscais, FileMarksOnlyTheItemsItAdded) {
  // The item loaded from text beforehand must keep an empty origin, so marking has to start at the
  // count the list had before the file was read.
  const std::string caminho = GravarTemporario("notas_duas.xml", NFe(1) + NFe(2));
  TVexaNFe vexa;
  vexa.Notas.CarregarDeTexto(NFe(9));
  ASSERT_TRUE(vexa.Notas.CarregarDeArquivo(caminho));
  ASSERT_EQ(vexa.Notas.Count(), 3);
  EXPECT_TRUE(vexa.Notas.Items(0).ArquivoOrigem.empty());
  EXPECT_EQ(vexa.Notas.Items(1).ArquivoOrigem, caminho);
  EXPECT_EQ(vexa.Notas.Items(2).ArquivoOrigem, caminho);
}

// An empty file can be read, so it is reported by the return value and not by an exception.
TEST(NotasFiscais, FileWithoutInvoiceReturnsFalse) {
  const std::string caminho = GravarTemporario("notas_vazio.xml", "");
  TVexaNFe vexa;
  EXPECT_FALSE(vexa.Notas.CarregarDeArquivo(caminho));
  EXPECT_EQ(vexa.Notas.Count(), 0);
}

// Covers two ways of failing: a path that does not exist and a path that is a folder. Both must
// raise before the list is touched, so the item added earlier remains.
TEST(NotasFiscais, UnreadableFileRaisesAndLeavesTheList) {
  const std::string pasta = ::testing::TempDir() + "notas_uma_pasta";
  std::filesystem::create_directories(pasta);
  for (const std::string& caminho : {::testing::TempDir() + "nao_existe-nfe.xml", pasta}) {
    TVexaNFe vexa;
    vexa.Notas.Add();
    EXPECT_THROW(vexa.Notas.CarregarDeArquivo(caminho), std::system_error) << caminho;
    EXPECT_EQ(vexa.Notas.Count(), 1);
  }
}

// ---------------------------------------------------------------- the list itself

TEST(NotasFiscais, AddPresetsTheModelFromTheSettings) {
  TVexaNFe vexa;
  const TNFe& padrao = vexa.Notas.Add().NFe;
  EXPECT_EQ(padrao.Ide.modelo, 55);
  EXPECT_DOUBLE_EQ(padrao.infNFe.Versao(), 3.1);
  EXPECT_EQ(padrao.Ide.tpNF, TvxTipoNFe::tnSaida);
  EXPECT_EQ(padrao.Ide.indPag, TvxIndicadorPagamento::ipVista);
  EXPECT_EQ(padrao.Ide.verProc, "VexaNFe");
  EXPECT_EQ(padrao.Ide.tpAmb, TvxTipoAmbiente::taHomologacao);
  EXPECT_EQ(padrao.Ide.tpEmis, TvxTipoEmissao::teNormal);
  EXPECT_EQ(padrao.Ide.tpImp, TNFe().Ide.tpImp);  // no DANFE: the model's own default
  EXPECT_EQ(padrao.Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(padrao.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(padrao.Dest.EnderDest.xPais, "BRASIL");

  DanfeFalso danfe;
  vexa.DefinirDANFE(&danfe);
  vexa.Configuracoes.Geral.ModeloDF = TvxModeloDF::moNFCe;
  vexa.Configuracoes.Geral.VersaoDF = TvxVersaoDF::ve400;
  vexa.Configuracoes.Geral.FormaEmissao = TvxTipoEmissao::teSVCAN;
  vexa.Configuracoes.WebServices.Ambiente = TvxTipoAmbiente::taProducao;
  // Added only after the settings changed: moNFCe becomes model 65, ve400 becomes 4.0, and tpImp
  // comes from the linked printer's TipoDANFE.
  const TNFe& outra = vexa.Notas.Add().NFe;
  EXPECT_EQ(outra.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(outra.infNFe.Versao(), 4.0);
  EXPECT_EQ(outra.Ide.tpEmis, TvxTipoEmissao::teSVCAN);
  EXPECT_EQ(outra.Ide.tpAmb, TvxTipoAmbiente::taProducao);
  EXPECT_EQ(outra.Ide.tpImp, TvxTipoImpressao::tiPaisagem);
}

// Valid indexes run from 0 to Count() - 1. Clear leaves none, so even index 0 raises afterwards.
TEST(NotasFiscais, ItemsOutsideTheListRaise) {
  TVexaNFe vexa;
  vexa.Notas.Add();
  EXPECT_NO_THROW(vexa.Notas.Items(0));
  EXPECT_THROW(vexa.Notas.Items(1), EListError);
  EXPECT_THROW(vexa.Notas.Items(-1), EListError);
  vexa.Notas.Clear();
  EXPECT_EQ(vexa.Notas.Count(), 0);
  EXPECT_THROW(vexa.Notas.Items(0), EListError);
}

// The list can't exist without its component, so a null owner is refused in the constructor.
TEST(NotasFiscais, ListNeedsAnOwner) {
  try {
    TNotasFiscais notas(nullptr);
    FAIL() << "created without an owner";
  } catch (const EVexaNFeException& e) {
    EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TVexaNFe");
  }
}

// The same call is made before and after linking, which shows that the link alone decides whether
// it raises.
TEST(NotasFiscais, PrintingNeedsALinkedDanfe) {
  TVexaNFe vexa;
  vexa.Notas.CarregarDeTexto(NFe(1));
  try {
    vexa.Notas.Imprimir();
    FAIL() << "printed without a DANFE";
  } catch (const EVexaNFeException& e) {
    EXPECT_STREQ(e.what(), "Componente DANFE não associado.");
  }
  DanfeFalso danfe;
  vexa.DefinirDANFE(&danfe);
  EXPECT_NO_THROW(vexa.Notas.ConferirDANFE());
  vexa.Notas.Imprimir();
  // The list makes one call for the whole job, not one per invoice.
  ASSERT_EQ(danfe.impressos.size(), 1u);
  EXPECT_EQ(danfe.impressos[0], nullptr);  // every item of the list
}

// ---------------------------------------------------------------- the DANFE link

TEST(VexaNFe, LinkIsKeptOnBothSides) {
  TVexaNFe vexa;
  DanfeFalso primeiro;
  DanfeFalso segundo;
  EXPECT_EQ(vexa.About(), "VexaNFe Ver: 2.0.0a");

  vexa.DefinirDANFE(&primeiro);
  EXPECT_EQ(primeiro.VexaNFe(), &vexa);
  vexa.DefinirDANFE(&primeiro);  // the same value again changes nothing
  EXPECT_EQ(vexa.DANFE(), &primeiro);

  // Replaces a printer that was already linked, so primeiro has to lose its pointer to vexa.
  segundo.DefinirVexaNFe(&vexa);  // from the printer's side
  EXPECT_EQ(vexa.DANFE(), &segundo);
  EXPECT_EQ(primeiro.VexaNFe(), nullptr);

  TVexaNFe outro;
  // Takes the printer away from vexa without vexa being called.
  outro.DefinirDANFE(&segundo);  // a printer serves one component
  EXPECT_EQ(vexa.DANFE(), nullptr);
  EXPECT_EQ(segundo.VexaNFe(), &outro);

  outro.DefinirDANFE(nullptr);
  EXPECT_EQ(segundo.VexaNFe(), nullptr);
}

// Neither side owns the other, so the one destroyed first must clear the survivor's pointer;
// otherwise it would dangle. The inner blocks force each order of destruction in turn.
TEST(VexaNFe, DestroyingEitherSideClearsTheOther) {
  TVexaNFe vexa;
  {
    DanfeFalso danfe;
    vexa.DefinirDANFE(&danfe);
  }
  EXPECT_EQ(vexa.DANFE(), nullptr);

  DanfeFalso danfe;
  {
    TVexaNFe temporario;
    danfe.DefinirVexaNFe(&temporario);
    EXPECT_EQ(temporario.DANFE(), &danfe);
  }
  EXPECT_EQ(danfe.VexaNFe(), nullptr);
}

// ---------------------------------------------------------------- contingency data

struct CasoContingencia {
  const char* nome;
  const char* ufDest;
  // Chooses whose municipality code supplies the first two digits: the recipient's for tnSaida,
  // the issuer's for tnEntrada.
  TvxTipoNFe tpNF;
  std::int32_t cMunDest;
  std::int32_t cMunEmit;
  // Becomes the third digit: 5 for teFSDA, 7 for teSVCRS and 2 for teContingencia, while teNormal
  // and teSCAN give 0.
  TvxTipoEmissao tpEmis;
  const char* cnpjcpf;
  double vNF;
  // Only its being above zero matters: the digit is 1 for a value and 2 for none. vST follows the
  // same rule in the next position.
  double vICMS;
  double vST;
  int dia;
  const char* esperado;
};

void PrintTo(const CasoContingencia& c, std::ostream* os) { *os << c.nome; }

class Contingencia : public ::testing::TestWithParam<CasoContingencia> {};

// The parts have fixed widths: state 2, emission type 1, CNPJ or CPF 14, total in centavos 14,
// ICMS flag 1, ST flag 1, day 2 and check digit 1, which makes 36. Shorter numbers are filled with
// zeros on the left.
TEST_P(Contingencia, ThirtySixDigits) {
  const CasoContingencia& c = GetParam();
  TNFe nfe;
  nfe.Dest.EnderDest.UF = c.ufDest;
  nfe.Ide.tpNF = c.tpNF;
  nfe.Dest.EnderDest.cMun = c.cMunDest;
  nfe.Emit.EnderEmit.cMun = c.cMunEmit;
  nfe.Ide.tpEmis = c.tpEmis;
  nfe.Dest.CNPJCPF = c.cnpjcpf;
  nfe.Total.ICMSTot.vNF = cur(c.vNF);
  nfe.Total.ICMSTot.vICMS = cur(c.vICMS);
  nfe.Total.ICMSTot.vST = cur(c.vST);
  // One minute before midnight, so a shift in time would move the expected day.
  nfe.Ide.dEmi = CombinarDataHora(CodificarData(2018, 8, c.dia), CodificarHora(23, 59, 0));
  EXPECT_EQ(TVexaNFe().DadosContingencia(nfe), c.esperado);
}

using enum TvxTipoEmissao;
using enum TvxTipoNFe;

// SaidaFSDA splits into 35, 5, 12345678000195, 00000000123456, 1, 2, 07 and 1. The last digit is
// modulo 11 with weights 2 to 9 repeating from the right: the sum is 428, the remainder 10, and 11
// - 10 gives 1. RestoUmDaZero sums to 111, remainder 1; 10 does not fit in one digit, so it
// becomes 0. The spaces around the CNPJ are dropped, "ABC" leaves fourteen zeros, and a punctuated
// CPF keeps its punctuation but gets check digit 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, Contingencia,
    ::testing::Values(
        // Half a centavo rounds to the even one: 123456.5 gives 123456.
        CasoContingencia{"SaidaFSDA", "SP", tnSaida, 3550308, 4106902, teFSDA, " 12345678000195 ",
                         1234.565, 10, 0, 7, "355123456780001950000000012345612071"},
        CasoContingencia{"Exterior", "EX", tnSaida, 9999999, 4106902, teSVCRS, "ABC", 0.015, 0, 1,
                         31, "997000000000000000000000000000221317"},
        CasoContingencia{"EntradaUsaEmitente", "SP", tnEntrada, 3550308, 4106902, teNormal,
                         "12345678909", 12.345, 0, 0, 1, "410000123456789090000000000123422013"},
        CasoContingencia{"RestoUmDaZero", "SP", tnSaida, 3550308, 0, teSCAN, "191", 100, 0, 0, 13,
                         "350000000000001910000000001000022130"},
        CasoContingencia{"PontuacaoZeraDigito", "SP", tnSaida, 3550308, 0, teContingencia,
                         "123.456.789-09", 1, 0, 0, 2, "352123.456.789-090000000000010022020"},
        // A recipient CNPJ of 2026: its letters stay and count at ASCII code - 48.
        CasoContingencia{"CNPJAlfanumerico", "SP", tnSaida, 3550308, 4106902, teFSDA,
                         "XT9CDVWJ000172", 1234.565, 10, 0, 8,
                         "355XT9CDVWJ0001720000000012345612089"}),
    [](const ::testing::TestParamInfo<CasoContingencia>& caso) {
      return std::string(caso.param.nome);
    });

}  // namespace
}  // namespace nfe
