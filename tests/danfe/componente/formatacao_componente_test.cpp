// The component's formatting with the settings the program prints with (4 decimals for
// quantities and unit values) unless a case says otherwise.
#include <gtest/gtest.h>

#include <string>

#include "danfe/componente/componente_danfe.h"
#include "nfe/modelo/modelo.h"

namespace danfe {
namespace {

struct CasoQuantidade {
  double valor;
  // True keeps the decimals of a whole number: 3 prints as "3,0000" instead of "3". A value with a
  // fraction shows them either way.
  bool forcar;
  const char* esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case would be shown as raw bytes.
void PrintTo(const CasoQuantidade& caso, std::ostream* os) {
  *os << caso.valor << (caso.forcar ? " forced" : "");
}

class Quantidade : public ::testing::TestWithParam<CasoQuantidade> {};

TEST_P(Quantidade, WholeNumbersPrintBareUnlessForced) {
  const TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.FormatarQuantidade(GetParam().valor, GetParam().forcar), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Quantidade,
    ::testing::Values(CasoQuantidade{12, false, "12"}, CasoQuantidade{3, false, "3"},
                      CasoQuantidade{1234567, false, "1234567"},  // no grouping either
                      CasoQuantidade{3, true, "3,0000"}, CasoQuantidade{12.5, false, "12,5000"},
                      CasoQuantidade{1234.5, false, "1.234,5000"},
                      CasoQuantidade{-1.5, false, "-1,5000"}, CasoQuantidade{0, true, "0,0000"}));

TEST(FormatarQuantidade, MasksAndCountsComeFromCasasDecimais) {
  TVexaNFeDANFeRL danfe;
  danfe.CasasDecimais.Definir_qCom(0);
  EXPECT_EQ(danfe.FormatarQuantidade(2.5, false), "3");  // mask "0": rounded away
  // From here the mask decides instead of the count set above: "#0.000" gives 1234.5 three
  // decimals and, having no comma, asks for no grouping.
  danfe.CasasDecimais.Formato = nfe::TDetFormato::tdetMascara;
  danfe.CasasDecimais.Mask_qCom = "#0.000";
  EXPECT_EQ(danfe.FormatarQuantidade(1234.5, false), "1234,500");
  // The whole-number rule comes before the mask, so 7 does not become "7,000".
  EXPECT_EQ(danfe.FormatarQuantidade(7, false), "7");
}

TEST(FormatarValorUnitario, AlwaysPrintsItsDecimals) {
  TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.FormatarValorUnitario(1234.5), "1.234,5000");
  EXPECT_EQ(danfe.FormatarValorUnitario(3), "3,0000");
  danfe.CasasDecimais.Definir_vUnCom(10);
  EXPECT_EQ(danfe.FormatarValorUnitario(0.1234567891), "0,1234567891");
  danfe.CasasDecimais.Formato = nfe::TDetFormato::tdetMascara;
  // In a mask the comma asks for thousands grouping and the point marks the decimals; the output
  // swaps the two signs, so 1234.567 becomes "1.234,57".
  danfe.CasasDecimais.Mask_vUnCom = ",0.00";
  EXPECT_EQ(danfe.FormatarValorUnitario(1234.567), "1.234,57");
}

struct CasoCodigo {
  const char* ean;
  const char* codigo;
  bool usaEan;
  const char* esperado;
};

void PrintTo(const CasoCodigo& caso, std::ostream* os) {
  *os << "ean '" << caso.ean << "' code '" << caso.codigo << "'" << (caso.usaEan ? " EAN on" : "");
}

class Codigo : public ::testing::TestWithParam<CasoCodigo> {};

// With the flag on, the EAN wins unless, once trimmed, it is empty or reads SEM GTIN in upper,
// lower or mixed case; then the product code prints. Whichever is chosen loses its outer blanks,
// so " A-1 " gives "A-1".
TEST_P(Codigo, TheEANOnlyWhenAskedForAndReal) {
  TVexaNFeDANFeRL danfe;
  danfe.UsaCodigoEanImpressao = GetParam().usaEan;
  EXPECT_EQ(danfe.CodigoImpresso(GetParam().ean, GetParam().codigo), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Codigo,
                         ::testing::Values(CasoCodigo{"7891234567895", " A-1 ", true, "7891234567895"},
                                           CasoCodigo{" 7891234567895 ", "A-1", true, "7891234567895"},
                                           CasoCodigo{"7891234567895", " A-1 ", false, "A-1"},
                                           CasoCodigo{"", "A-1", true, "A-1"},
                                           CasoCodigo{"   ", "A-1", true, "A-1"},
                                           CasoCodigo{"SEM GTIN", "A-1", true, "A-1"},
                                           CasoCodigo{"  sem gtin ", "A-1", true, "A-1"},
                                           CasoCodigo{"Sem Gtin", "A-1", true, "A-1"}));

TEST(NomeImpresso, TheTradeNameWhenAskedForAndGiven) {
  TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.NomeImpresso("RAZÃO LTDA", "FANTASIA"), "RAZÃO LTDA");
  danfe.ImprimeNomeFantasia = true;
  EXPECT_EQ(danfe.NomeImpresso("RAZÃO LTDA", "FANTASIA"), "FANTASIA");
  // An empty trade name falls back to the legal name even with the flag on.
  EXPECT_EQ(danfe.NomeImpresso("RAZÃO LTDA", ""), "RAZÃO LTDA");
}

TEST(EmLinhas, TheSecondValueGoesOnALineOfItsOwnWhenThere) {
  const TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.QuantidadesEmLinhas(3, 0), "3,0000");
  EXPECT_EQ(danfe.QuantidadesEmLinhas(3, 1.5), "3,0000\r\n1,5000");
  // A negative second value counts as absent, just as zero does, so no second line is added.
  EXPECT_EQ(danfe.QuantidadesEmLinhas(3, -1), "3,0000");
  // The units are trimmed before the test for emptiness, so blanks alone add no line break.
  EXPECT_EQ(danfe.UnidadesEmLinhas(" UN ", "  "), "UN");
  EXPECT_EQ(danfe.UnidadesEmLinhas(" UN ", " CX "), "UN\r\nCX");
  EXPECT_EQ(danfe.ValoresUnitariosEmLinhas(10, 0), "10,0000");
  EXPECT_EQ(danfe.ValoresUnitariosEmLinhas(10, 2.5), "10,0000\r\n2,5000");
}

struct CasoRotulo {
  const char* chave;
  const char* rotulo;
};

void PrintTo(const CasoRotulo& caso, std::ostream* os) { *os << "'" << caso.chave << "'"; }

class Rotulo : public ::testing::TestWithParam<CasoRotulo> {};

// The model is read from the 21st and 22nd characters of the key, after the state, the year and
// month, and the CNPJ (2 + 4 + 14): 59 is a CFe-SAT, 65 an NFCe, and the other cases here get the
// NFe label.
TEST_P(Rotulo, TheModelInTheKeyNamesTheDocument) {
  EXPECT_EQ(TVexaNFeDANFeRL::RotuloDocumentoReferenciado(GetParam().chave), GetParam().rotulo);
}

// A key cut off right after the model is still recognised, but one digit of it is not enough.
// Short and empty keys must fall back to the NFe label without a read past their end.
INSTANTIATE_TEST_SUITE_P(
    Casos, Rotulo,
    ::testing::Values(CasoRotulo{"35180311222333000181590010000012341000001234", "CFe-SAT Ref.:"},
                      CasoRotulo{"35180311222333000181650010000012341000001234", "NFCe Ref.:"},
                      CasoRotulo{"35180311222333000181550010000012341000001234", "NFe Ref.:"},
                      CasoRotulo{"3518031122233300018165", "NFCe Ref.:"},
                      CasoRotulo{"351803112223330001816", "NFe Ref.:"},  // "6" alone
                      CasoRotulo{"35180311222333000181x5", "NFe Ref.:"},
                      CasoRotulo{"", "NFe Ref.:"}));

TEST(JuntarReferencia, ALabelIsWrittenOncePerRunOfItsKind) {
  std::string texto;
  texto = TVexaNFeDANFeRL::JuntarReferencia(false, texto, "NFe Ref.:", "a");
  EXPECT_EQ(texto, "");
  texto = TVexaNFeDANFeRL::JuntarReferencia(true, texto, "NFe Ref.:", "a");
  // The result is fed back in as the text so far. A second reference of the same kind adds only ",
  // (b)", because the label already stands before (a).
  texto = TVexaNFeDANFeRL::JuntarReferencia(true, texto, "NFe Ref.:", "b");
  texto = TVexaNFeDANFeRL::JuntarReferencia(true, texto, "CTe Ref.:", "c");
  texto = TVexaNFeDANFeRL::JuntarReferencia(true, texto, "NFe Ref.:", "d");
  EXPECT_EQ(texto, "NFe Ref.:(a), (b), CTe Ref.:(c), (d)");
}

TEST(TextoDocumentosReferenciados, EveryKindOfReferenceInEntryOrder) {
  nfe::TNFe nota;
  EXPECT_EQ(TVexaNFeDANFeRL::TextoDocumentosReferenciados(nota, true, "; "), "");
  // Each item is filled before the next Add, so the test does not rely on a reference surviving
  // later additions. This entry holds two keys and yields two references, NFe before CTe.
  nfe::TNFrefCollectionItem& chaves = nota.Ide.NFref.Add();
  chaves.refNFe = "35180311222333000181550010000012341000001234";
  chaves.refCTe = "35180311222333000181570010000000011000000011";
  nfe::TNFrefCollectionItem& ecf = nota.Ide.NFref.Add();
  ecf.RefECF.modelo = nfe::TvxECFModRef::ECFModRef2D;
  ecf.RefECF.nECF = "001";
  ecf.RefECF.nCOO = "000123";
  nfe::TNFrefCollectionItem& papel = nota.Ide.NFref.Add();
  papel.RefNF.CNPJ = "11222333000181";
  papel.RefNF.modelo = 1;
  papel.RefNF.serie = 2;
  papel.RefNF.nNF = 345;
  nfe::TNFrefCollectionItem& produtor = nota.Ide.NFref.Add();
  // State code 35 prints as its abbreviation, SP.
  produtor.RefNFP.cUF = 35;
  // Eleven digits select the CPF mask, 123.456.789-09; the fourteen of the RefNF entry above get
  // the CNPJ mask.
  produtor.RefNFP.CNPJCPF = "12345678909";
  produtor.RefNFP.IE = "ISENTO";
  produtor.RefNFP.modelo = "04";
  produtor.RefNFP.serie = 1;
  produtor.RefNFP.nNF = 77;
  nfe::TNFrefCollectionItem& outra = nota.Ide.NFref.Add();
  outra.refNFe = "35180311222333000181650010000012341000005678";

  EXPECT_EQ(TVexaNFeDANFeRL::TextoDocumentosReferenciados(nota, false, "; "), "");
  // The 44-digit keys print as eleven groups of four. References are joined by ", " and the given
  // separator closes the text once, at the end.
  EXPECT_EQ(TVexaNFeDANFeRL::TextoDocumentosReferenciados(nota, true, "; "),
            "NFe Ref.:(3518 0311 2223 3300 0181 5500 1000 0012 3410 0000 1234), "
            "CTe Ref.:(3518 0311 2223 3300 0181 5700 1000 0000 0110 0000 0011), "
            "ECF Ref.:(modelo: 2D ECF: 001 COO: 000123), "
            "NF Ref.:(série: 2 número: 345 emit: 11.222.333/0001-81 modelo: 1), "
            "NFP Ref.:(série: 1 número: 77 modelo: 04 emit: 123.456.789-09 IE: ISENTO UF: SP), "
            "NFCe Ref.:(3518 0311 2223 3300 0181 6500 1000 0012 3410 0000 5678); ");
}

}  // namespace
}  // namespace danfe
