// Item lines: their columns by the settings, the description with its specific
// details, alternate colours, and how items flow over pages.
#include <QTemporaryDir>
#include <iostream>

#include "danfe/retrato/retrato_teste.h"
#include "danfe/retrato/textos_retrato.h"

namespace danfe::teste {
namespace {

// The tag after which ComProduto puts a product's specific group; the tag itself is written back
// in front of it.
const char kFimProd[] = "<indTot>1</indTot>";

std::string ComProduto(const std::string& grupo) { return Trocar(XmlBase(), kFimProd, std::string(kFimProd) + grupo); }

// The group has more fields than the description shows. The chassis, colour name, serial number,
// fuel, engine number, model year and year of manufacture print; power, weights and the rest must
// not, which the exact line count in the test enforces.
const char kVeiculo[] =
    "<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>1</cCor><xCor>PRATA</xCor><pot>100</pot>"
    "<cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1100</pesoB><nSerie>S123</nSerie><tpComb>02</tpComb>"
    "<nMotor>MOT1</nMotor><CMT>1.5</CMT><dist>2.5</dist><anoMod>2020</anoMod><anoFab>2019</anoFab><tpPint>M</tpPint>"
    "<tpVeic>6</tpVeic><espVeic>1</espVeic><VIN>N</VIN><condVeic>1</condVeic><cMod>123456</cMod>"
    "<cCorDENATRAN>02</cCorDENATRAN><lota>5</lota><tpRest>0</tpRest></veicProd>";
const char kMedicamento[] = "<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>12.50</vPMC></med>";
// The ANP description is given but not expected among the printed lines. The formats differ by
// field: quantities and the rate print with four decimals, the CIDE value with two and the pump
// readings with three.
const char kCombustivel[] =
    "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><CODIF>C77</CODIF><qTemp>10.5</qTemp>"
    "<UFCons>SP</UFCons><CIDE><qBCProd>100</qBCProd><vAliqProd>0.1</vAliqProd><vCIDE>10.00</vCIDE></CIDE>"
    "<encerrante><nBico>1</nBico><nBomba>2</nBomba><nTanque>3</nTanque><vEncIni>100.000</vEncIni>"
    "<vEncFin>200.000</vEncFin></encerrante></comb>";

const char kLote[] =
    "<rastro><nLote>L1</nLote><qLote>10.000</qLote><dFab>2020-01-01</dFab><dVal>2022-01-01</dVal></"
    "rastro>";
// The second lot alone has an aggregation code, which shows that the code is left out lot by lot
// and not for the whole item.
const char kLotes[] =
    "<rastro><nLote>L1</nLote><qLote>10.000</qLote><dFab>2020-01-01</dFab><dVal>2022-01-01</dVal></"
    "rastro>"
    "<rastro><nLote>L2</nLote><qLote>2.500</qLote><dFab>2020-02-01</dFab><dVal>2022-02-01</dVal>"
    "<cAgreg>7891234</cAgreg></rastro>";

// A product group, the separator setting and the description they should give. With quebraLinha
// false one line is expected, with the details joined by " - ".
struct CasoDescricao {
  const char* nome;
  const char* grupo;
  bool quebraLinha;
  std::vector<std::string> linhas;  // the description's lines, in order
};
void PrintTo(const CasoDescricao& c, std::ostream* os) { *os << c.nome; }

// The base item's code in brackets and its name. Every description starts with it, before any
// detail.
const char kProduto[] = "[E-COM11] Cabinet with Doors";

const CasoDescricao kDescricoes[] = {
    {"VehicleOneDetailPerLine",
     kVeiculo,
     true,
     {kProduto, "CHASSI: 9BWZZZ377VT004251", "NOME DA COR: PRATA", "NÚMERO DE SÉRIE: S123",
      "*COMBUSTÍVEL: ", "NÚMERO DO MOTOR: MOT1", "ANO DO MODELO: 2020", "ANO DE FABRICAÇÃO: 2019"}},
    {"VehicleOnOneLine",
     kVeiculo,
     false,
     {std::string(kProduto) +
      " - CHASSI: 9BWZZZ377VT004251 - NOME DA COR: PRATA - NÚMERO DE SÉRIE: S123 - *"}},
    {"MedicineOfLayout4",
     kMedicamento,
     true,
     {kProduto, "C.P. ANVISA 1234567890123", "PMC: R$12,50"}},
    {"MedicineOnOneLine",
     kMedicamento,
     false,
     {std::string(kProduto) + " - C.P. ANVISA 1234567890123 - PMC: R$12,50"}},
    // A lot's data share one line; the aggregation code only where the lot has one.
    {"LotWithoutAggregationCode",
     kLote,
     true,
     {kProduto, "LOTE:\u00A0L1 - QTD:\u00A010,00 - FAB:\u00A001/01/2020 - VAL:\u00A001/01/2022"}},
    {"TwoLots",
     kLotes,
     true,
     {kProduto, "LOTE:\u00A0L1 - QTD:\u00A010,00 - FAB:\u00A001/01/2020 - VAL:\u00A001/01/2022",
      "LOTE:\u00A0L2 - QTD:\u00A02,50 - FAB:\u00A001/02/2020 - VAL:\u00A001/02/2022 - "
      "C.AGREGAÇÃO:\u00A07891234"}},
    {"LotOnOneLine",
     kLote,
     false,
     {std::string(kProduto) +
      " - LOTE:\u00A0L1 - QTD:\u00A010,00 - FAB:\u00A001/01/2020 - VAL:\u00A001/01/2022"}},
    {"Fuel",
     kCombustivel,
     true,
     {kProduto, "CÓD. PRODUTO ANP: 210203001", "AUTORIZAÇÃO/CODIF: C77",
      "QTD. FATURADA TEMP. AMBIENTE: 10,5000", "UF DE CONSUMO: SP",
      "BASE DE CÁLCULO CIDE: 100,0000", "ALÍQUOTA CIDE: 0,1000", "VALOR CIDE: 10,00", "ENCERRANTE",
      "BICO: 1", "BOMBA: 2", "TANQUE: 3", "NO INÍCIO: 100,000", "NO FINAL: 200,000"}},
};

class Descricao : public ::testing::TestWithParam<CasoDescricao> {};

TEST_P(Descricao, ListsTheChosenDetailsWithTheChosenSeparator) {
  const CasoDescricao& c = GetParam();
  Notas notas(ComProduto(c.grupo));
  notas.danfe.QuebraLinhaEmDetalhamentoEspecifico = c.quebraLinha;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  // The description breaks its lines with "\r\n", the separator of the line break setting. With
  // the setting off nothing is split and a single line remains.
  const QStringList linhas = Q(p.form->DescricaoProduto(0)).split(QStringLiteral("\r\n"));
  // Has to stop the test when the counts differ, since the loop reads linhas by the indexes of the
  // expected lines.
  ASSERT_EQ(static_cast<size_t>(linhas.size()), c.linhas.size()) << p.form->DescricaoProduto(0);
  for (size_t i = 0; i < c.linhas.size(); ++i) {
    const std::string& esperada = c.linhas[i];
    const std::string linha = linhas[static_cast<qsizetype>(i)].toStdString();
    if (esperada.find('*') != std::string::npos)  // a printed code text: only its start is pinned
      EXPECT_EQ(linha.substr(0, esperada.find('*')), esperada.substr(0, esperada.find('*')));
    else
      EXPECT_EQ(linha, esperada);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, Descricao, ::testing::ValuesIn(kDescricoes),
                         [](const ::testing::TestParamInfo<CasoDescricao>& c) { return std::string(c.param.nome); });

// The information prints in one place or the other: its own band leaves the description bare, and
// without the band the text follows the description on new lines. Its semicolon becomes a line
// break either way.
TEST(InformacaoAdicionalDoItem, PrintsInItsOwnBandOrAfterTheDescriptionWithSemicolonsAsLineBreaks) {
  const std::string xml = Trocar(XmlBase(), "</imposto>", "</imposto><infAdProd>LOTE A;VALIDADE 2021</infAdProd>");
  Notas notas(xml);
  notas.danfe.ExibirBandInforAdicProduto = true;
  Preparado banda = Preparar(notas.danfe, notas.NFe());
  EXPECT_NE(banda.Pagina(0).Find(banda.form->RLBandInfAd), nullptr);
  EXPECT_EQ(banda.form->RLMemoInfAd->text, QStringLiteral("LOTE A\r\nVALIDADE 2021"));
  EXPECT_EQ(banda.form->rlmDescricao->text, Q(kProduto));

  notas.danfe.ExibirBandInforAdicProduto = false;
  Preparado descricao = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(descricao.Pagina(0).Find(descricao.form->RLBandInfAd), nullptr);
  EXPECT_EQ(descricao.form->rlmDescricao->text.toStdString(), std::string(kProduto) + "\r\nLOTE A\r\nVALIDADE 2021");
}

// The first text searched for runs on to <cEANTrib>, which makes it the item's vProd and not the
// one in the totals. A gross value of 200 with a discount of 10 keeps the three results apart: 10,
// 5 % and a net 190.
std::string ComDesconto() {
  std::string xml = Trocar(XmlBase(), "<vProd>14.00</vProd>\n                <cEANTrib>",
                           "<vProd>200.00</vProd>\n                <cEANTrib>");
  return Trocar(xml, "</vUnTrib>", "</vUnTrib><vDesc>10.00</vDesc>");
}

// legenda2 joins the texts of the two discount title labels with a slash, since they are separate
// labels on the form.
struct CasoValores {
  const char* nome;
  bool descPorc, totalLiquido;
  const char* legenda1;
  const char* legenda2;
  const char* valor1;
  const char* valor2;
};
void PrintTo(const CasoValores& c, std::ostream* os) { *os << c.nome; }

class ColunasDeValor : public ::testing::TestWithParam<CasoValores> {};

TEST_P(ColunasDeValor, FollowTheDiscountSettings) {
  const CasoValores& c = GetParam();
  Notas notas(ComDesconto());
  notas.danfe.ImprimirDescPorc = c.descPorc;
  notas.danfe.ImprimirTotalLiquido = c.totalLiquido;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  EXPECT_EQ(f.lblValorTotal->text.toStdString(), c.legenda1);
  EXPECT_EQ(f.lblPercValorDesc->text.toStdString() + "/" + f.lblPercValorDesc1->text.toStdString(), c.legenda2);
  EXPECT_EQ(f.txtValorTotal->text.toStdString(), c.valor1);
  EXPECT_EQ(f.txtValorDesconto->text.toStdString(), c.valor2);
}

// With both settings on the percentage wins: the total stays at 200,00 and 10 of 200 prints as
// 5,00. The net setting alone shifts the columns, with the discount under the total's place and
// 200 - 10 = 190,00 in the next one.
const CasoValores kValores[] = {
    {"Plain", false, false, "TOTAL", "VALOR/DESCONTO", "200,00", "10,00"},
    {"DiscountPercentage", true, true, "TOTAL", "PERC.(%)/DESCONTO", "200,00", "5,00"},
    {"NetValue", false, true, "DESCONTO", "VALOR/LÍQUIDO", "10,00", "190,00"},
};
INSTANTIATE_TEST_SUITE_P(Casos, ColunasDeValor, ::testing::ValuesIn(kValores),
                         [](const ::testing::TestParamInfo<CasoValores>& c) { return std::string(c.param.nome); });

// The changed taxable data still make the same amount, 2.5 * 5.6 = 14, so the invoice stays
// consistent while unit, quantity and price all differ from the commercial ones.
TEST(Unidades, CommercialAndTaxableUnitsThatDifferPrintOnTwoLines) {
  std::string xml = Trocar(XmlBase(), "<uTrib>UNID</uTrib>", "<uTrib>KG</uTrib>");
  xml = Trocar(xml, "<qTrib>1.0000</qTrib>", "<qTrib>2.5000</qTrib>");
  xml = Trocar(xml, "<vUnTrib>14.0000000000</vUnTrib>", "<vUnTrib>5.6000000000</vUnTrib>");
  Notas notas(xml);
  notas.danfe.ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercialETributavel;
  Preparado ambas = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(ambas.form->txtUnidade->text.split('\n').size(), 2);
  EXPECT_TRUE(ambas.form->txtUnidade->text.startsWith(QStringLiteral("UNID")));
  EXPECT_TRUE(ambas.form->txtUnidade->text.endsWith(QStringLiteral("KG")));
  EXPECT_EQ(ambas.form->txtQuantidade->text.split('\n').size(), 2);
  EXPECT_EQ(ambas.form->txtValorUnitario->text.split('\n').size(), 2);
  // The item band has to grow with its texts, or the second line would be cut off.
  EXPECT_GT(ambas.Pagina(0).Find(ambas.form->rlbItens)->rect.height(), 12);

  // With the taxable unit alone the fields go back to one line, and the quantity and price print
  // with four decimals.
  notas.danfe.ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuTributavel;
  Preparado tributavel = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(tributavel.form->txtUnidade->text, QStringLiteral("KG"));
  EXPECT_EQ(tributavel.form->txtQuantidade->text, QStringLiteral("2,5000"));
  EXPECT_EQ(tributavel.form->txtValorUnitario->text, QStringLiteral("5,6000"));
}

// The setting is a preference and not a guarantee: an item with no GTIN falls back to its cProd.
TEST(Codigo, SemGtinPrintsTheProductCodeEvenWhenEanIsAskedFor) {
  Notas notas(XmlBase());
  notas.danfe.UsaCodigoEanImpressao = true;
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(p.form->txtCodigo->text, QStringLiteral("E-COM11"));
}

// Items numbered IT0001, IT0002 ... so that their order can be read back.
std::string NotaDeItens(int quantidade) {
  std::string xml = bench::GeradorNFe(XmlBase()).ComItens(quantidade);
  size_t posicao = 0;
  for (int i = 1; i <= quantidade; ++i) {
    // The search goes on from the last item changed. Its code no longer matches, so the next hit
    // is the following item and the numbers rise in document order.
    posicao = xml.find("<cProd>E-COM11</cProd>", posicao);
    char codigo[16];
    // Always four digits up to 9999, the form that the pagination test's pattern looks for.
    std::snprintf(codigo, sizeof codigo, "IT%04d", i);
    // 22 is the length of "<cProd>E-COM11</cProd>": 7 for the tag, 7 for the code and 8 for the
    // closing tag. It must change with the text searched for above.
    xml.replace(posicao, 22, std::string("<cProd>") + codigo + "</cProd>");
  }
  return xml;
}

TEST(CoresAlternadas, EvenItemsPrintOnTheHighlightColour) {
  Notas notas(NotaDeItens(6));
  notas.danfe.AlternaCoresProdutos = true;
  notas.danfe.CorDestaqueProdutos = QColor(200, 230, 255);
  Preparado p = Preparar(notas.danfe, notas.NFe());
  int item = 0;
  for (const motor::BandPlacement& banda : p.Pagina(0).bands) {
    // Only item bands are counted, so item is the item's number on the page, from 1.
    if (banda.band != p.form->rlbItens) continue;
    ++item;
    bool colorido = false;
    for (const motor::DrawOp& op : p.Pagina(0).ops)
      if (const auto* r = std::get_if<motor::RectOp>(&op))
        colorido = colorido || (r->fill == notas.danfe.CorDestaqueProdutos && banda.rect.contains(r->rect.center()));
    // Items 2, 4 and 6 need a rectangle in the highlight colour whose centre lies in their band,
    // and the odd ones must have none.
    EXPECT_EQ(colorido, item % 2 == 0) << "item " << item;
  }
  // Makes sure that the loop met all six items; with fewer, the checks above would pass without
  // having tested them.
  EXPECT_EQ(item, 6);
}

// A lot's data share lines: eleven items with a lot each fit on page 1 of this
// invoice, as its items without lots do (a lot a field a line let only five). Issued
// in production: a homologation invoice gives a strip of every sheet to its notice.
TEST(Lotes, ElevenItemsWithALotEachFitOnOnePage) {
  Notas notas(bench::GeradorNFe(Trocar(ComProduto(kLote), "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>")).ComItens(11));
  // Confirms that the generator really made eleven items, so that the single page below is not
  // owed to a shorter invoice.
  ASSERT_EQ(notas.NFe().Det.Count(), 11);
  Preparado p = Preparar(notas.danfe, notas.NFe());
  EXPECT_EQ(p.documento.pages.size(), 1u);
}

class Paginacao : public ::testing::TestWithParam<int> {};

TEST_P(Paginacao, EveryItemPrintsOnceInOrderAndLaterPagesCarryOnlyTheIssuerAndItems) {
  const int quantidade = GetParam();
  // 30 * 81 = 2430 letters with no space or semicolon are more than the block on page 1 holds,
  // which forces the continuation checked at the end.
  Notas notas(Trocar(NotaDeItens(quantidade), "<infAdFisco>Documento emitido por: Marc Demo</infAdFisco>",
                     "<infCpl>" + std::string(30 * 81, 'X') + "</infCpl>"));
  QTemporaryDir pasta;
  // The folder is set and the layout registered before printing; the path of the finished file is
  // asked for afterwards.
  notas.danfe.DefinirPathPDF(pasta.path().toStdString());
  RegistrarLayoutRetrato();
  notas.danfe.ImprimirDANFEPDF(&notas.NFe());
  const QString pdf = QString::fromStdString(notas.danfe.ArquivoPDF());
  const int paginas = PaginasPDF(pdf);
  std::cout << quantidade << " items print on " << paginas << " pages\n";
  ASSERT_GE(paginas, 2);

  std::vector<int> lidos;
  // The word boundaries and the four digits keep other texts that contain "IT" from being read as
  // item codes.
  const QRegularExpression codigo(QStringLiteral("\\bIT(\\d{4})\\b"));
  for (int k = 1; k <= paginas; ++k) {
    const std::string texto = TextoPDF(pdf, k);
    for (const QRegularExpressionMatch& m : codigo.globalMatch(QString::fromStdString(texto)))
      lidos.push_back(m.captured(1).toInt());
    // The sheet number has to agree with the page it stands on and with the total, so the total
    // must be known when page 1 is printed.
    EXPECT_TRUE(Contem(texto, PadraoFolha(k, paginas))) << "page " << k;
  }
  // The numbers 1 to quantidade in order: comparing the whole lists catches an item that is
  // missing, printed twice or out of place.
  std::vector<int> esperados(static_cast<size_t>(quantidade));
  for (int i = 0; i < quantidade; ++i) esperados[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(lidos, esperados);

  Preparado p = Preparar(notas.danfe, notas.NFe());
  TfrlDANFeRLRetrato& f = *p.form;
  // Ties the two halves of the test together: the bands examined below stand for the PDF's pages
  // only if both have the same number of them.
  ASSERT_EQ(static_cast<int>(p.documento.pages.size()), paginas);
  EXPECT_NE(p.Pagina(0).Find(f.rlbDadosAdicionais), nullptr);
  EXPECT_NE(p.Pagina(0).Find(f.rlbDestinatario), nullptr);
  // Starts at index 1, the second page, since page 1 alone carries the recipient, tax, transport
  // and additional data blocks.
  for (size_t k = 1; k < p.documento.pages.size(); ++k) {
    const motor::PreparedPage& pagina = p.Pagina(k);
    EXPECT_NE(pagina.Find(f.rlbEmitente), nullptr) << "page " << k + 1;
    // The item titles only over items: not on a page of the continuation alone.
    const bool itens = pagina.Find(f.rlbItens) != nullptr || pagina.Find(f.RLBandInfAd) != nullptr;
    EXPECT_EQ(motor::teste::AcharTexto(pagina, QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")) != nullptr,
              itens)
        << "page " << k + 1;
    for (const motor::Band* ausente : {f.rlbDestinatario, f.rlbImposto, f.rlbTransp, f.rlbDadosAdicionais, f.rlbISSQN})
      EXPECT_EQ(pagina.Find(ausente), nullptr) << "page " << k + 1;
  }
  // The continuation of the additional information follows the last item.
  const motor::PreparedPage& ultima = p.documento.pages.back();
  const motor::BandPlacement* continuacao = ultima.Find(f.rlbContinuacaoInformacoesComplementares);
  ASSERT_NE(continuacao, nullptr);
  // Ends as the bottom of the last item band on this page. It stays 0 when the items ended
  // earlier, and the comparison then holds wherever the continuation stands.
  double fimItens = 0;
  for (const motor::BandPlacement& banda : ultima.bands)
    if (banda.band == f.rlbItens) fimItens = banda.rect.bottom();
  EXPECT_GE(continuacao->rect.top(), fimItens);
}

// 990 is the most items that an NF-e may have; 200 covers a shorter run of pages.
INSTANTIATE_TEST_SUITE_P(Itens, Paginacao, ::testing::Values(200, 990));

}  // namespace
}  // namespace danfe::teste
