// The blocks of page 1: their geometry by the invoice and the row height, and the
// contents whose rules are easy to get wrong (volumes, ISSQN, additional data,
// footers, stub and logo).
#include <QBuffer>
#include <QTemporaryDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>

#include "danfe/retrato/retrato_teste.h"
#include "nfe/gerador_nfe.h"

namespace danfe::teste {
namespace {

// n duplicatas numbered from 1, after prefixo in three digits when there is one.
std::string Duplicatas(int n, const std::string& prefixo = "") {
  std::string cobr = "<cobr><fat><nFat>1</nFat><vOrig>14.00</vOrig><vDesc>0.00</vDesc><vLiq>14.00</vLiq></fat>";
  for (int i = 1; i <= n; ++i) {
    // Adding 1000 and dropping the first digit pads to three digits: i = 7 gives "1007", then
    // "007", so the prefix DP makes DP007. This holds up to i = 999.
    const std::string numero = prefixo.empty() ? std::to_string(i) : prefixo + std::to_string(1000 + i).substr(1);
    cobr += "<dup><nDup>" + numero + "</nDup><dVenc>2020-02-01</dVenc><vDup>1.00</vDup></dup>";
  }
  return cobr + "</cobr>";
}

// The group goes right before <pag>, and the tag is written back after it because the replacement
// takes the tag away.
std::string ComCobranca(int n, const std::string& prefixo = "") {
  return Trocar(XmlBase(), "<pag>", Duplicatas(n, prefixo) + "<pag>");
}

// Volume 2 has quantity 0 and net weight 0.000, to check that zeros print as blanks. The others
// follow their index: volume 3 has quantity 3, brand M3 and number 103.
std::string ComVolumes(int n) {
  std::string vol;
  for (int i = 1; i <= n; ++i)
    vol += "<vol><qVol>" + std::to_string(i == 2 ? 0 : i) + "</qVol><esp>CAIXA</esp><marca>M" + std::to_string(i) +
           "</marca><nVol>" + std::to_string(100 + i) + "</nVol><pesoL>" + (i == 2 ? "0.000" : "1.500") +
           "</pesoL><pesoB>2.250</pesoB></vol>";
  return Trocar(XmlBase(), "<modFrete>9</modFrete>", "<modFrete>9</modFrete>" + vol);
}

// The text searched for runs over the line break and the indentation up to </ICMSTot>, which ties
// it to the vTotTrib that closes the totals. It therefore depends on the exact white space of the
// base invoice. The value above zero is what gives the tax block its extra column.
std::string ComTributos() {
  return Trocar(XmlBase(), "<vTotTrib>0.00</vTotTrib>\n            </ICMSTot>",
                "<vTotTrib>3.10</vTotTrib>\n            </ICMSTot>");
}

// One measure of the form. The invoice is a function and not a string, so it is built while the
// case runs and not during the static initialisation of the table below.
struct Geometria {
  const char* nome;
  std::function<std::string()> xml;
  int altLinha;
  // Gets the form and page 1: positions and frame sizes come from the form, printed band heights
  // from the page.
  std::function<double(TfrlDANFeRLRetrato&, const motor::PreparedPage&)> medida;
  double esperado;
};
// GoogleTest finds PrintTo by argument-dependent lookup and shows the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const Geometria& g, std::ostream* os) { *os << g.nome; }

double X(const motor::Line* l) { return l->p1.x(); }
// The height band printed at on page 1.
double Impressa(const motor::PreparedPage& pagina, const motor::Band* band) {
  // Find gives null for a band that is not on the page. The -1 returned then matches no expected
  // height, so a missing band fails its case without a null access.
  const motor::BandPlacement* colocada = pagina.Find(band);
  return colocada ? colocada->rect.height() : -1;
}

// The figures hang together. Without tributes the tax dividers stand 144 apart (141, 285, 429),
// with them 116 apart (112, 228, 344, 460). A row of four duplicatas adds 13 to the frame: 5 take
// two rows and 40, 61 take sixteen rows and 40 + 14 * 13 = 222, and the band is 17 higher than its
// frame. Row height 40 instead of 30 adds 10 a row, so the issuer band grows by 20 and the
// recipient frame by 30. A further volume adds 14.
const Geometria kGeometrias[] = {
    {"TaxDivider1WithoutTributes", XmlBase, 30, [](auto& f, auto&) { return X(f.divisoresImposto[0]); }, 141},
    {"TaxDivider2WithoutTributes", XmlBase, 30, [](auto& f, auto&) { return X(f.divisoresImposto[1]); }, 285},
    {"TaxDivider3WithoutTributes", XmlBase, 30, [](auto& f, auto&) { return X(f.divisoresImposto[2]); }, 429},
    {"TaxDivider1WithTributes", ComTributos, 30, [](auto& f, auto&) { return X(f.divisoresImposto[0]); }, 112},
    {"TaxDivider2WithTributes", ComTributos, 30, [](auto& f, auto&) { return X(f.divisoresImposto[1]); }, 228},
    {"TaxDivider3WithTributes", ComTributos, 30, [](auto& f, auto&) { return X(f.divisoresImposto[2]); }, 344},
    {"TaxDivider4WithTributes", ComTributos, 30, [](auto& f, auto&) { return X(f.divisoresImposto[3]); }, 460},
    {"TributesValueWidth", ComTributos, 30, [](auto& f, auto&) { return f.rllTotalTributos->rect.width(); }, 103},
    {"DuplicatesFrame61", [] { return ComCobranca(61); }, 30, [](auto& f, auto&) { return f.duplicatas.frame->rect.height(); },
     222},
    {"DuplicatesBand61", [] { return ComCobranca(61); }, 30, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbFatura); }, 239},
    {"DuplicatesDivider61", [] { return ComCobranca(61); }, 30,
     [](auto& f, auto&) { return f.duplicatas.divisores[0]->rect.height(); }, 222},
    {"DuplicatesFrame5", [] { return ComCobranca(5); }, 30, [](auto& f, auto&) { return f.duplicatas.frame->rect.height(); },
     40},
    {"DuplicatesBand5", [] { return ComCobranca(5); }, 30, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbFatura); }, 57},
    {"IssuerBand", XmlBase, 30, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbEmitente); }, 180},
    {"IssuerBandRows40", XmlBase, 40, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbEmitente); }, 200},
    {"IssuerRowLineRows40", XmlBase, 40, [](auto& f, auto&) { return f.gradeEmitente.separadores[0]->p1.y(); }, 156},
    {"RecipientFrame", XmlBase, 30, [](auto& f, auto&) { return f.gradeDestinatario.frame->rect.height(); }, 92},
    {"RecipientFrameRows40", XmlBase, 40, [](auto& f, auto&) { return f.gradeDestinatario.frame->rect.height(); }, 122},
    {"RecipientBandRows40", XmlBase, 40, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbDestinatario); }, 135},
    {"RecipientLongDividerRows40", XmlBase, 40,
     [](auto& f, auto&) { return f.gradeDestinatario.divisores.back().linha->rect.height(); }, 121},
    {"TaxFrameRows40", XmlBase, 40, [](auto& f, auto&) { return f.gradeImposto.frame->rect.height(); }, 81},
    {"TaxBandRows40", XmlBase, 40, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbImposto); }, 95},
    {"NoteTotalBackgroundRows40", XmlBase, 40, [](auto& f, auto&) { return f.fundoTotalNF->rect.height(); }, 39},
    {"TransportFrame", XmlBase, 30, [](auto& f, auto&) { return f.gradeTransp.frame->rect.height(); }, 91},
    {"TransportFrameThreeVolumes", [] { return ComVolumes(3); }, 30,
     [](auto& f, auto&) { return f.gradeTransp.frame->rect.height(); }, 91 + 28},
    {"TransportBandThreeVolumes", [] { return ComVolumes(3); }, 30, [](auto& f, auto& pagina) { return Impressa(pagina, f.rlbTransp); },
     12 + 119 + 2},
    {"FaturaFrameRows40", [] { return ComCobranca(1); }, 40, [](auto& f, auto&) { return f.rliFatura->rect.height(); },
     41},
};

class Geometrias : public ::testing::TestWithParam<Geometria> {};

TEST_P(Geometrias, MeasureAsDesigned) {
  const Geometria& g = GetParam();
  Notas notas(g.xml());
  // The row height has to be set before Preparar, which lays out the form by these settings; the
  // measure then reads the finished layout.
  notas.danfe.AltLinhaComun = g.altLinha;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  // Pagina counts from 0, so Pagina(0) is page 1, unlike the words read back from a PDF further
  // down, whose pages count from 1.
  EXPECT_DOUBLE_EQ(g.medida(*p.form, p.Pagina(0)), g.esperado);
}

// The name given here becomes part of the test's name, so nome must be unique within the table and
// made of plain letters and digits. The same goes for the other tables in this file.
INSTANTIATE_TEST_SUITE_P(Casos, Geometrias, ::testing::ValuesIn(kGeometrias),
                         [](const ::testing::TestParamInfo<Geometria>& g) { return std::string(g.param.nome); });

// An invoice and what its billing block should show. Where visivel is false the block's texts are
// not compared, so pagamento stays empty.
struct CasoFatura {
  const char* nome;
  const char* versao;
  int indPag;  // -1: the tag is left out
  bool nFat, visivel;
  const char* pagamento;
};
void PrintTo(const CasoFatura& c, std::ostream* os) { *os << c.nome; }

class Fatura : public ::testing::TestWithParam<CasoFatura> {};

TEST_P(Fatura, ShowsByLayoutVersionAndPaymentIndicator) {
  const CasoFatura& c = GetParam();
  std::string xml = c.nFat ? ComCobranca(1) : XmlBase();
  // The base invoice is already layout 4.00 and has no indPag put into it. An older version is
  // written over the attribute and gets the indicator after natOp, so the -1 of the 4.00 cases
  // never reaches the XML.
  if (std::string(c.versao) != "4.00") {
    xml = Trocar(xml, "<infNFe versao=\"4.00\"", std::string("<infNFe versao=\"") + c.versao + "\"");
    xml = Trocar(xml, "<natOp>Venda</natOp>", "<natOp>Venda</natOp><indPag>" + std::to_string(c.indPag) + "</indPag>");
  }
  Notas notas(xml);
  notas.danfe.ExibeCampoFatura = true;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  // An assertion and not an expectation: the texts below are worth comparing only once the block
  // is known to be on the page.
  ASSERT_EQ(p.Pagina(0).Find(p.form->rlbFaturaReal) != nullptr, c.visivel);
  if (c.visivel) {
    EXPECT_EQ(p.form->valoresFatura[0]->text.toStdString(), c.pagamento);
    // This value comes from the fat group. A cash sale without that group still prints its payment
    // text, but leaves the value blank.
    EXPECT_EQ(p.form->valoresFatura[2]->text.toStdString(), c.nFat ? "14,00" : "");
  }
}

// Layout 4.00 goes by the fat group alone: with it the block prints, without it not. In 3.10 the
// payment indicator counts too: 0 brings the block up even with no fat group, while 2 without one
// does not.
const CasoFatura kFaturas[] = {
    {"Layout4WithInvoice", "4.00", -1, true, true, "DADOS DA FATURA"},
    {"Layout4WithoutInvoice", "4.00", -1, false, false, ""},
    {"Layout3CashWithoutInvoice", "3.10", 0, false, true, "PAGAMENTO À VISTA"},
    {"Layout3Instalments", "3.10", 1, true, true, "PAGAMENTO A PRAZO"},
    {"Layout3OtherWithoutInvoice", "3.10", 2, false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Casos, Fatura, ::testing::ValuesIn(kFaturas),
                         [](const ::testing::TestParamInfo<CasoFatura>& c) { return std::string(c.param.nome); });

// The schema allows 120 duplicatas: page 1's block prints those that leave room for the
// blocks under it, the rest go on in their own block after the items, both in rows of
// four, none left out and in their order.
TEST(Duplicatas, EveryDuplicateUpToTheSchemasHundredAndTwentyPrintsInRowsOfFour) {
  // The counts sit at the edges of the rows of four: 5 starts a second row, 60 fills fifteen, 61
  // puts a single duplicata in a sixteenth, and 120 fills thirty.
  for (const int quantas : {5, 60, 61, 120}) {
    SCOPED_TRACE(quantas);
    Notas notas(ComCobranca(quantas));
    Preparado p = Preparar(notas.danfe, notas.NFe());
    const TfrlDANFeRLRetrato& f = *p.form;
    QStringList numeros;
    // Page 1's block is read before the continuation, so numeros becomes one list in reading order
    // and a duplicata lost or doubled between the two blocks shows up in the comparison with
    // esperados.
    for (const TfrlDANFeRLRetrato::BlocoDuplicatas* bloco : {&f.duplicatas, &f.continuacaoDuplicatas}) {
      for (size_t k = 0; k < bloco->numeros.size(); ++k) {
        const motor::Label* numero = bloco->numeros[k];
        // Labels with no duplicata stay in the grid with an empty text and do not count.
        if (numero->text.isEmpty()) continue;
        numeros.append(numero->text);
        // The integer division gives the row: labels 0 to 3 stand at 26, label 5 at 26 + 13 = 39.
        // In the continuation the index starts again at 0, so its first row is at 26 as well.
        EXPECT_EQ(numero->rect.top(), 26 + 13 * static_cast<double>(k / 4)) << numero->text.toStdString();
        EXPECT_LE(numero->rect.bottom(), bloco->frame->rect.bottom());
        // Both blocks must use the font of the first label, so a long list may not be made to fit
        // by printing it smaller.
        EXPECT_EQ(numero->font, f.duplicatas.numeros[0]->font);
        EXPECT_EQ(bloco->datas[k]->text, QStringLiteral("01/02/2020"));
        EXPECT_EQ(bloco->valores[k]->text, QStringLiteral("1,00"));
      }
    }
    QStringList esperados;
    for (int i = 1; i <= quantas; ++i) esperados.append(QString::number(i));
    EXPECT_EQ(numeros, esperados);
    std::string texto;
    // The line break after each page closes that page's last text, which the search below needs.
    for (size_t pagina = 0; pagina < p.documento.pages.size(); ++pagina) texto += p.Texto(pagina) + "\n";
    // The line breaks on both sides ask for the number as a text of its own; a bare "5" would also
    // be found inside dates and amounts.
    EXPECT_NE(texto.find("\n" + std::to_string(quantas) + "\n"), std::string::npos);
  }
}

// However many duplicatas there are, page 1 keeps the form's blocks in the form's
// order with at least its first item above the additional data; the duplicatas that
// did not fit continue in their own block after the last item.
TEST(Duplicatas, ManyLeaveTheBlocksInTheFormsOrderOnPageOneAndContinueAfterTheItems) {
  // Comes before ImprimirPDF, which prints through the component; the tests here that only call
  // Preparar do not make this call.
  RegistrarLayoutRetrato();
  // In rows of four these take 12, 16, 23 and 30 rows, and 90 leaves its last row half filled.
  for (const int quantas : {48, 64, 90, 120}) {
    SCOPED_TRACE(quantas);
    // The DP prefix tells the duplicatas apart from the other numbers once the PDF is read back as
    // loose words.
    std::string xml = bench::GeradorNFe(ComCobranca(quantas, "DP")).ComItens(3);
    Notas notas(xml);
    notas.danfe.ExibeCampoFatura = true;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = ImprimirPDF(notas, pasta.path(), QStringLiteral("duplicatas_%1").arg(quantas));
    // The same invoice and settings are laid out a second time, because the PDF gives the words on
    // the paper but not the bands they belong to.
    Preparado p = Preparar(notas.danfe, notas.NFe());
    const TfrlDANFeRLRetrato& f = *p.form;
    const motor::PreparedPage& pagina1 = p.Pagina(0);
    // Holds the bottom of the block before. The list below is in the form's order, so a block that
    // starts higher than this is either out of order or overlaps its neighbour.
    double acima = 0;
    for (const motor::Band* bloco : {f.rlbDestinatario, f.rlbFaturaReal, f.rlbFatura, f.rlbImposto, f.rlbTransp,
                                     f.rlbCabecalhoItens, f.rlbItens, f.rlbDadosAdicionais}) {
      const motor::BandPlacement* lugar = pagina1.Find(bloco);
      ASSERT_NE(lugar, nullptr) << "a block of page 1 is not on page 1";
      EXPECT_GE(lugar->rect.top(), acima);
      acima = lugar->rect.bottom();
    }

    // As the paper reads: the carrier block and the first item's code above the
    // additional data on page 1, and every duplicata once, in order, over the pages.
    double largura = 0, altura = 0;
    const std::vector<Palavra> palavras = Palavras(pdf, largura, altura);
    // Gives the top of the first word on the page that equals texto, or -1 when there is none. The
    // checks below therefore ask for a value above 0 before comparing: -1 alone would pass as
    // being above the additional data.
    auto topo = [&](const QString& texto, int pagina) {
      for (const Palavra& w : palavras)
        if (w.pagina == pagina && w.texto == texto) return w.caixa.top();
      return -1.0;
    };
    // Words are compared whole, so one word of the block's title stands for the title. Pages count
    // from 1 here.
    const double dados = topo(QStringLiteral("ADICIONAIS"), 1);
    ASSERT_GT(dados, 0);
    EXPECT_GT(topo(QStringLiteral("TRANSPORTADOR"), 1), 0);
    EXPECT_LT(topo(QStringLiteral("TRANSPORTADOR"), 1), dados);
    EXPECT_GT(topo(QStringLiteral("E-COM11"), 1), 0);
    EXPECT_LT(topo(QStringLiteral("E-COM11"), 1), dados);
    // Read as rows, left to right, page after page (pdftotext gives a grid by columns).
    std::vector<Palavra> emLinhas = palavras;
    std::stable_sort(emLinhas.begin(), emLinhas.end(), [](const Palavra& a, const Palavra& b) {
      if (a.pagina != b.pagina) return a.pagina < b.pagina;
      if (std::abs(a.caixa.top() - b.caixa.top()) > 2) return a.caixa.top() < b.caixa.top();
      return a.caixa.left() < b.caixa.left();
    });
    QStringList lidas;
    // The anchors accept a whole word of DP and three digits and nothing longer.
    const QRegularExpression numero(QStringLiteral("^DP\\d{3}$"));
    for (const Palavra& w : emLinhas)
      if (numero.match(w.texto).hasMatch()) lidas.append(w.texto);
    QStringList esperadas;
    // Pads with zeros to three digits, as Duplicatas does when it writes the XML: 7 becomes DP007.
    for (int i = 1; i <= quantas; ++i) esperadas.append(QStringLiteral("DP%1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(lidas, esperadas);

    // Read from the form and not fixed for each count, so the number that fits on page 1 may
    // change without touching this test. That none is lost has been settled by the words above.
    const bool continua = f.rlbContinuacaoDuplicatas->visible;
    const motor::PreparedPage& ultima = p.documento.pages.back();
    if (continua) {
      // The continuation has to be on the last page, after whatever items are printed there.
      const motor::BandPlacement* continuacao = ultima.Find(f.rlbContinuacaoDuplicatas);
      ASSERT_NE(continuacao, nullptr);
      // Checks each item band of the last page against the continuation; when the items ended on
      // an earlier page there is nothing to compare.
      for (const motor::BandPlacement& banda : ultima.bands)
        if (banda.band == f.rlbItens) {
          EXPECT_LE(banda.rect.bottom(), continuacao->rect.top());
        }
    }
  }
}

TEST(Volumes, EachVolumePrintsOnItsOwnLineAndZeroQuantitiesStayEmpty) {
  Notas notas(ComVolumes(3));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  // The first volume uses the form's own row, volumes, and volumesSeguintes holds a row for each
  // further one, so three volumes give two.
  ASSERT_EQ(f.volumesSeguintes.size(), 2u);
  const auto& segundo = f.volumesSeguintes[0];
  const auto& terceiro = f.volumesSeguintes[1];
  // Rows are 14 apart, which puts the third 28 below the first: the same 28 that the transport
  // frame grows by in the geometry table. The bottom check further down makes sure that the frame
  // really encloses that row.
  EXPECT_DOUBLE_EQ(segundo[1]->rect.top() - f.volumes[1]->rect.top(), 14);
  EXPECT_DOUBLE_EQ(terceiro[1]->rect.top() - f.volumes[1]->rect.top(), 28);
  EXPECT_LE(terceiro[1]->rect.bottom(), f.gradeTransp.frame->rect.bottom());
  // Within a row index 0 is the quantity, 2 the brand, 3 the number, 4 the gross weight and 5 the
  // net weight. The first volume's number is 100 + 1.
  EXPECT_EQ(f.volumes[3]->text, QStringLiteral("101"));
  EXPECT_EQ(segundo[0]->text, QString());  // qVol 0
  EXPECT_EQ(segundo[5]->text, QString());  // pesoL 0
  EXPECT_EQ(segundo[4]->text, QStringLiteral("2,250"));
  EXPECT_EQ(terceiro[2]->text, QStringLiteral("M3"));
  EXPECT_EQ(terceiro[5]->text, QStringLiteral("1,500"));
}

// valores adds the ISSQNtot group, inscricao the issuer's municipal registration, and mostrar is
// the setting that forces the block.
struct CasoISSQN {
  const char* nome;
  bool valores, inscricao, mostrar, visivel;
};
void PrintTo(const CasoISSQN& c, std::ostream* os) { *os << c.nome; }

class ISSQN : public ::testing::TestWithParam<CasoISSQN> {};

TEST_P(ISSQN, ShowsWhenThereIsSomethingToShow) {
  const CasoISSQN& c = GetParam();
  std::string xml = XmlBase();
  if (c.valores)
    xml = Trocar(xml, "</ICMSTot>", "</ICMSTot><ISSQNtot><vServ>100.00</vServ><vBC>100.00</vBC><vISS>5.00</vISS></ISSQNtot>");
  if (c.inscricao) xml = Trocar(xml, "<CRT>1</CRT>", "<IM>12345</IM><CRT>1</CRT>");
  Notas notas(xml);
  notas.danfe.MostraDadosISSQN = c.mostrar;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(p.Pagina(0).Find(p.form->rlbISSQN) != nullptr, c.visivel);
  // The forced block has no amounts, so the vISS of 5.00 is looked for only where the totals group
  // was put in.
  if (c.visivel && c.valores) {
    EXPECT_NE(motor::teste::AcharTexto(p.Pagina(0), QStringLiteral("5,00")), nullptr);
  }
}

// The service totals bring the block up with or without a registration, and the setting does so
// with neither. With none of the three the block stays off the page.
const CasoISSQN kISSQN[] = {{"ValuesAndMunicipalRegistration", true, true, false, true},
                            {"ValuesWithoutRegistration", true, false, false, true},
                            {"NothingButForced", false, false, true, true},
                            {"Nothing", false, false, false, false}};
INSTANTIATE_TEST_SUITE_P(Casos, ISSQN, ::testing::ValuesIn(kISSQN),
                         [](const ::testing::TestParamInfo<CasoISSQN>& c) { return std::string(c.param.nome); });

// Replaces the whole infAdic group of the base invoice, so what prints comes from grupo alone.
std::string ComInfAdic(const std::string& grupo) {
  const std::string xml = XmlBase();
  const auto inicio = xml.find("<infAdic>");
  // 10 is the length of "</infAdic>", which puts fim just behind the closing tag. The base invoice
  // must contain the group for both positions to be valid.
  const auto fim = xml.find("</infAdic>") + 10;
  return xml.substr(0, inicio) + "<infAdic>" + grupo + "</infAdic>" + xml.substr(fim);
}

// The semicolon goes before each line but the first, so n = 3 gives "LINHA 1;LINHA 2;LINHA 3" with
// no empty line at the end.
std::string Linhas(int n) {
  std::string texto;
  for (int i = 1; i <= n; ++i) texto += (i > 1 ? ";" : "") + std::string("LINHA ") + std::to_string(i);
  return texto;
}

// Ten lines are the most that page 1 takes here. The check on the ending shows that the tenth is
// whole, and the loop that no page has a continuation.
TEST(DadosAdicionais, TenLinesFitOnPageOneWithoutContinuation) {
  Notas notas(ComInfAdic("<infCpl>" + Linhas(10) + "</infCpl>"));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(p.form->rlmDadosAdicionais->text.split('\n').size(), 10);
  EXPECT_TRUE(p.form->rlmDadosAdicionais->text.endsWith(QStringLiteral("LINHA 10")));
  for (const motor::PreparedPage& pagina : p.documento.pages)
    EXPECT_EQ(pagina.Find(p.form->rlbContinuacaoInformacoesComplementares), nullptr);
}

TEST(DadosAdicionais, TheEleventhLineGoesToTheContinuationAfterTheItemsWithoutSemicolons) {
  Notas notas(ComInfAdic("<infCpl>" + Linhas(11) + "</infCpl>"));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  EXPECT_EQ(f.rlmDadosAdicionais->text.split('\n').size(), 10);
  EXPECT_EQ(f.rlmContinuacaoDadosAdicionais->text, QStringLiteral("LINHA 11"));
  const motor::PreparedPage& ultima = p.documento.pages.back();
  const motor::BandPlacement* continuacao = ultima.Find(f.rlbContinuacaoInformacoesComplementares);
  ASSERT_NE(continuacao, nullptr);
  EXPECT_GE(continuacao->rect.top(), ultima.Find(f.rlbItens)->rect.bottom());
  for (const motor::PreparedPage& pagina : p.documento.pages)
    for (const QString& texto : motor::teste::Textos(pagina)) EXPECT_FALSE(texto.contains(';')) << texto.toStdString();
}

// The order on paper is not that of the XML: infCpl comes first in the group, yet the observations
// print above it, each as its name, a colon and its text.
TEST(DadosAdicionais, ASemicolonBreaksTheLineAndObservationsPrintOnePerLine) {
  Notas notas(ComInfAdic("<infCpl>PRIMEIRA;SEGUNDA</infCpl><obsCont xCampo=\"Pedido\"><xTexto>123</xTexto></obsCont>"
                         "<obsCont xCampo=\"Vendedor\"><xTexto>Ana</xTexto></obsCont>"));
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(p.form->rlmDadosAdicionais->text.toStdString(), "Pedido: 123\nVendedor: Ana\nPRIMEIRA\nSEGUNDA");
}

TEST(DadosAdicionais, HomologationNoticeOnlyInTheHomologationEnvironment) {
  const QString aviso = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
  Notas homologacao(XmlBase());
  Preparado h = Preparar(homologacao.danfe, homologacao.NFe());
  EXPECT_NE(motor::teste::AcharTexto(h.Pagina(0), aviso), nullptr);
  // The base invoice has tpAmb 2, homologation, and so shows the notice as it is; 1 turns the same
  // invoice into a production one.
  Notas producao(Trocar(XmlBase(), "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"));
  Preparado r = Preparar(producao.danfe, producao.NFe());
  EXPECT_EQ(motor::teste::AcharTexto(r.Pagina(0), aviso), nullptr);
}

// Both layouts use the same settings object and differ in Usuario alone, so the date line can be
// put down to the user's name. The system's text prints without one.
TEST(Rodape, PrintFooterNamesTheUserOnlyWhenThereIsOne) {
  Notas notas(XmlBase());
  notas.danfe.Sistema = "QUELTRA www.exemplo.com.br";
  Preparado sem = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(sem.Texto(0).find("DATA / HORA DA IMPRESSÃO"), std::string::npos);
  EXPECT_NE(sem.Texto(0).find("QUELTRA www.exemplo.com.br"), std::string::npos);
  notas.danfe.Usuario = "maria";
  Preparado com = Preparar(notas.danfe, notas.NFe());
  // A pattern and not a fixed text, because the time of printing changes with each run.
  EXPECT_TRUE(Contem(com.Texto(0),
                     QStringLiteral("DATA / HORA DA IMPRESSÃO: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - maria")));
}

TEST(Canhoto, AtTheBottomItPrintsUnderTheAdditionalDataOnPageOneOnly) {
  // Eighty items push the invoice onto a second page, which the last check needs.
  Notas notas(bench::GeradorNFe(XmlBase()).ComItens(80));
  notas.danfe.PosCanhoto = nfe::TPosRecibo::prRodape;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  // Stops the test before Pagina(1) is read if there is no second page.
  ASSERT_GE(p.documento.pages.size(), 2u);
  const motor::BandPlacement* recibo = p.Pagina(0).Find(p.form->rlbReciboRodape);
  const motor::BandPlacement* dados = p.Pagina(0).Find(p.form->rlbDadosAdicionais);
  ASSERT_TRUE(recibo && dados);
  EXPECT_GE(recibo->rect.top(), dados->rect.bottom());
  // The receipt moves and is not doubled: with the stub at the bottom, the one at the head is
  // gone.
  EXPECT_EQ(p.Pagina(0).Find(p.form->rlbReciboHeader), nullptr);
  EXPECT_EQ(p.Pagina(1).Find(p.form->rlbReciboRodape), nullptr);
}

// The logo and the watermark both end up as an ImageOp, so this tells that some picture was drawn
// but not which. A test that uses it should set only one of them.
bool TemImagem(const motor::PreparedPage& pagina) {
  for (const motor::DrawOp& op : pagina.ops)
    if (std::holds_alternative<motor::ImageOp>(op)) return true;
  return false;
}

// Without a logo the address starts at 8 and is 258 wide; a real picture moves its start to 80,
// which leaves 72 for the logo. Bytes that do not decode draw no image, and preparing the form
// still succeeds.
TEST(Logo, EmptyLogoGivesTheAddressTheWholeBoxAndBytesThatAreNoPictureAreSkipped) {
  Notas notas(XmlBase());
  Preparado vazio = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(vazio.form->rlmEndereco->rect.left(), 8);
  EXPECT_EQ(vazio.form->rlmEndereco->rect.width(), 258);

  notas.danfe.Logo = "isto nao e uma imagem";
  Preparado lixo = Preparar(notas.danfe, notas.NFe());
  EXPECT_FALSE(TemImagem(lixo.Pagina(0)));

  QImage imagem(20, 10, QImage::Format_RGB32);
  imagem.fill(Qt::red);
  QByteArray png;
  // The PNG is written to memory, and the buffer has to be open for writing before the image is
  // saved into it.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "PNG");
  // Logo takes the bytes of the picture itself, zero bytes included, while MarcadAgua in the
  // watermark tests takes the path of a file.
  notas.danfe.Logo = png.toStdString();
  Preparado logo = Preparar(notas.danfe, notas.NFe());
  EXPECT_TRUE(TemImagem(logo.Pagina(0)));
  EXPECT_EQ(logo.form->rlmEndereco->rect.left(), 80);
}

}  // namespace
}  // namespace danfe::teste

namespace danfe::teste {
namespace {

TEST(DadosAdicionais, ContingencyProtocolAndSuframaComeFirstEachOnItsOwnLine) {
  std::string xml = Trocar(XmlBase(), "<tpEmis>1</tpEmis>", "<tpEmis>5</tpEmis>");
  xml = Trocar(xml, "<email>", "<ISUF>123456789</ISUF><email>");
  // The protocol group follows the NFe element as its sibling. Its receipt time
  // 2020-01-01T12:05:09-03:00 prints as 01/01/2020 12:05:09: the clock time as written, with no
  // shift for the offset.
  xml = Trocar(xml, "</NFe>",
               "</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>X</verAplic>"
               "<chNFe>35200159594315000157550010000000012062777161</chNFe>"
               "<dhRecbto>2020-01-01T12:05:09-03:00</dhRecbto><nProt>135200000000001</nProt>"
               "<digVal>a=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protNFe>");
  Notas notas(xml);
  Preparado p = Preparar(notas.danfe, notas.NFe());
  // The protocol comes first, then the SUFRAMA registration, and the text that the invoice already
  // had closes the block.
  EXPECT_EQ(p.form->rlmDadosAdicionais->text.toStdString(),
            "PROTOCOLO DE AUTORIZAÇÃO DE USO: 135200000000001 01/01/2020 12:05:09\n"
            "INSCRIÇÃO SUFRAMA: 123456789\nDocumento emitido por: Marc Demo");
}

TEST(MarcaDagua, CentredBetweenTheItemTitlesAndTheAdditionalDataOnPageOne) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.path() + QStringLiteral("/marca.png");
  QImage imagem(40, 30, QImage::Format_RGB32);
  imagem.fill(Qt::blue);
  ASSERT_TRUE(imagem.save(arquivo));
  Notas notas(XmlBase());
  notas.danfe.MarcadAgua = arquivo.toStdString();
  Preparado p = Preparar(notas.danfe, notas.NFe());
  const motor::PreparedPage& pagina = p.Pagina(0);
  const motor::ImageOp* marca = nullptr;
  // The base page draws no picture of its own, as the test after this one shows, so the image
  // found is the watermark.
  for (const motor::DrawOp& op : pagina.ops)
    if (const auto* imagemOp = std::get_if<motor::ImageOp>(&op)) marca = imagemOp;
  ASSERT_NE(marca, nullptr);
  // Placed rectangles count from the top of the sheet. Taking the content area's top away gives
  // offsets within the printable area, in which the centring is worked out.
  const double topoArea = p.form->Relatorio().ContentArea().top();
  const int titulos = static_cast<int>(pagina.Find(p.form->rlbCabecalhoItens)->rect.top() - topoArea);
  const int dados = static_cast<int>(pagina.Find(p.form->rlbDadosAdicionais)->rect.top() - topoArea);
  // The middle between the titles and the additional data, less half of 234, the height the mark
  // is centred with. With titles at 600 and additional data at 800 that is 600 + 100 - 117 = 583.
  // Both offsets are cut to whole numbers first, so an odd distance loses its half.
  EXPECT_DOUBLE_EQ(marca->clip.top() - topoArea, titulos + (dados - titulos) / 2 - 234 / 2);
}

// A path that cannot be read must neither stop the layout nor leave an image on the page.
TEST(MarcaDagua, AFileThatDoesNotExistIsIgnored) {
  Notas notas(XmlBase());
  notas.danfe.MarcadAgua = "/nao/existe/marca.png";
  Preparado p = Preparar(notas.danfe, notas.NFe());
  for (const motor::DrawOp& op : p.Pagina(0).ops) EXPECT_FALSE(std::holds_alternative<motor::ImageOp>(op));
}

}  // namespace
}  // namespace danfe::teste

namespace danfe::teste {
namespace {

// familiaValores and alturaValores are expected of a filled-in field, alturaConsulta of the access
// key consultation text, which keeps a height of its own.
struct CasoFonte {
  const char* nome;
  TNomeFonte fonte;
  bool negrito;
  const char* familiaValores;
  int alturaValores, alturaConsulta;
};
void PrintTo(const CasoFonte& c, std::ostream* os) { *os << c.nome; }

class Fontes : public ::testing::TestWithParam<CasoFonte> {};

// The font setting reaches the filled-in values and the consultation text. The item lines stay in
// Arial 8 and the additional data in Courier New whatever is chosen, which the last three checks
// hold fixed for each case.
TEST_P(Fontes, FollowTheFontSettingsByClassAndLeaveItemLinesAndAdditionalDataAlone) {
  const CasoFonte& c = GetParam();
  Notas notas(XmlBase());
  notas.danfe.Fonte.Nome = c.fonte;
  notas.danfe.Fonte.Negrito = c.negrito;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  EXPECT_EQ(f.rllNatOperacao->font.family.toStdString(), c.familiaValores);
  EXPECT_EQ(f.rllNatOperacao->font.height, c.alturaValores);
  EXPECT_EQ(f.rllNatOperacao->font.bold, c.negrito);
  EXPECT_EQ(f.rllDadosVariaveis1a->font.height, c.alturaConsulta);
  EXPECT_EQ(f.rlmDadosAdicionais->font.family, QStringLiteral("Courier New"));
  EXPECT_EQ(f.txtNCM->font.family, QStringLiteral("Arial"));
  EXPECT_EQ(f.txtNCM->font.height, 8);
}

// Courier New takes the values from 11 to 9 and the consultation text from 9 to 8. The other two
// share 11 and 9, and bold changes no height.
const CasoFonte kFontes[] = {
    {"TimesNewRoman", TNomeFonte::nfTimesNewRoman, false, "Times New Roman", 11, 9},
    {"CourierNewOnePointSmaller", TNomeFonte::nfCourierNew, false, "Courier New", 9, 8},
    {"ArialBold", TNomeFonte::nfArial, true, "Arial", 11, 9},
};
INSTANTIATE_TEST_SUITE_P(Casos, Fontes, ::testing::ValuesIn(kFontes),
                         [](const ::testing::TestParamInfo<CasoFonte>& c) { return std::string(c.param.nome); });

}  // namespace
}  // namespace danfe::teste
