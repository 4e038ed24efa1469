/*
 * Checks how Prepare turns one Report, or several, into a PreparedDocument: which page a band
 * lands on, at what height, and what is drawn there. A test builds bands and controls, sets the
 * event callbacks, calls Prepare, then reads the pages back through Find, Vezes, Textos,
 * AcharTexto or the draw operations. Bands are recognised by address, so the report has to outlive
 * the checks made on its document. The expected positions are worked out from the heights in
 * RelatorioTeste, so changing one of those shifts the results of many cases.
 */
#include "danfe/motor/preparation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "danfe/motor/units.h"
#include "danfe/motor/motor_teste.h"

namespace danfe::motor {
namespace {

using teste::AcharTexto;
using teste::Textos;
using teste::Vezes;

// A report shaped like an invoice: page header, optional title, column header, one
// detail band per item and a footer at the page bottom on the first page only. No
// margins, so every height below is plain arithmetic on a 1123-unit page.
struct RelatorioTeste {
  // Declared first because the references below are bound by calling AddBand and AddSubDetail on
  // it, and members are initialized in declaration order.
  Report report;
  Band& cabecalho = report.AddBand(BandKind::PageHeader, 50);
  Band& colunas = report.AddBand(BandKind::ColumnHeader, 20);
  Band& rodape = report.AddBand(BandKind::PageFooterAtBottom, 169);
  SubDetail& itens = report.AddSubDetail();
  Band& item;
  Label* textoItem;
  int quantidade = 0;

  // The callback set below captures this, and the references lead into report, so an instance has
  // to stay where it was built.
  explicit RelatorioTeste(double alturaItem, int itensNaNota) : item(itens.AddBand(alturaItem)),
                                                               quantidade(itensNaNota) {
    report.marginsMm = QMarginsF(0, 0, 0, 0);
    cabecalho.Add<Label>(QRectF(0, 0, 200, 13), QStringLiteral("CABECALHO"));
    colunas.Add<Label>(QRectF(0, 0, 200, 13), QStringLiteral("COLUNAS"));
    rodape.Add<Label>(QRectF(0, 0, 200, 13), QStringLiteral("RODAPE"));
    rodape.beforePrint = [](Band&, PrintEvent& event) { event.print = event.pageNumber == 1; };
    textoItem = item.Add<Label>(QRectF(0, 0, 200, 13), QString());
    // record counts from 0, the printed number from 1. The text is set before the end test, so the
    // call that returns false changes it too: with 5 items, record 5 writes "item 6" and ends the
    // list, and that text must not reach a page.
    itens.onRecord = [this](int record) {
      textoItem->text = QStringLiteral("item %1").arg(record + 1);
      return record < quantidade;
    };
  }

  // How many items each page holds.
  static std::vector<int> ItensPorPagina(const PreparedDocument& document) {
    std::vector<int> contagem;
    // An item has a single label in its top 13 units, so an item cut over two pages is counted
    // only where it starts.
    for (const PreparedPage& page : document.pages)
      contagem.push_back(static_cast<int>(Textos(page).filter(QStringLiteral("item ")).size()));
    return contagem;
  }
};

struct CasoPaginas {
  const char* nome;
  double alturaItem;
  int itens;
  double alturaTitulo;  // 0: no title band
  // One entry per expected page, so the length checks the page count as well; 0 is a page on which
  // no item starts.
  std::vector<int> itensPorPagina;
};

// gtest prints the case by this name in a failure message, instead of dumping the bytes of the
// struct.
void PrintTo(const CasoPaginas& caso, std::ostream* os) { *os << caso.nome; }

class ItensEmPaginas : public ::testing::TestWithParam<CasoPaginas> {};

// Page 1 holds 1123 - 50 - 20 - 169 = 884 units of items (less the title), later pages
// 1123 - 70 = 1053, since the footer prints on the first page only.
INSTANTIATE_TEST_SUITE_P(
    Casos, ItensEmPaginas,
    ::testing::Values(
        CasoPaginas{"cabem_numa_pagina", 100, 5, 0, {5}},
        CasoPaginas{"sem_itens", 100, 0, 0, {0}},
        CasoPaginas{"pagina_1_guarda_o_rodape", 100, 20, 0, {8, 10, 2}},
        CasoPaginas{"titulo_so_na_primeira", 100, 20, 100, {7, 10, 3}},
        CasoPaginas{"item_que_enche_a_pagina_exatamente", 221, 9, 0, {4, 4, 1}},
        // Split where it reaches the page's limit: item 2 starts under item 1's tail.
        CasoPaginas{"item_maior_que_a_pagina_continua_na_seguinte", 1200, 2, 0, {1, 1, 0}}),
    [](const ::testing::TestParamInfo<CasoPaginas>& caso) { return std::string(caso.param.nome); });

// With 100-unit items, 8 fit in 884 and 10 in 1053, so 20 items fall 8, 10, 2; a title of 100
// leaves 784 and gives 7, 10, 3. Four items of 221 make exactly 884, which still fits. An item of
// 1200 puts 884 units on page 1 and 316 on page 2; item 2 then starts at 386, has 737 units of
// room and leaves 463 for page 3, which therefore shows no label.
TEST_P(ItensEmPaginas, ItemsFlowInOrderWithHeadersOnEveryPageAndTheFooterOnTheFirst) {
  const CasoPaginas& caso = GetParam();
  RelatorioTeste relatorio(caso.alturaItem, caso.itens);
  // Stays null when the case has no title, which turns off the title check in the loop.
  Band* titulo = nullptr;
  if (caso.alturaTitulo > 0) titulo = &relatorio.report.AddBand(BandKind::Title, caso.alturaTitulo);

  const PreparedDocument document = Prepare(relatorio.report);

  EXPECT_EQ(RelatorioTeste::ItensPorPagina(document), caso.itensPorPagina);
  // Runs on from page to page, so a lost, repeated or swapped item breaks the comparison at the
  // place where it happens.
  int proximo = 1;
  for (const PreparedPage& page : document.pages) {
    SCOPED_TRACE(page.pageNumber);
    EXPECT_EQ(page.pageCount, static_cast<int>(document.pages.size()));
    EXPECT_EQ(Vezes(page, &relatorio.cabecalho), 1);
    EXPECT_EQ(Vezes(page, &relatorio.colunas), 1);
    EXPECT_EQ(Vezes(page, &relatorio.rodape), page.pageNumber == 1 ? 1 : 0);
    if (titulo) {
      EXPECT_EQ(Vezes(page, titulo), page.pageNumber == 1 ? 1 : 0);
    }
    EXPECT_EQ(page.bands.front().band, &relatorio.cabecalho);
    EXPECT_DOUBLE_EQ(page.bands.front().rect.top(), 0);
    // The footer takes the last 169 units of page 1, so items there must end by 954. The 1e-9
    // below allows for rounding in the sums.
    const double limite = page.pageNumber == 1 ? 1123 - 169 : 1123;
    for (const BandPlacement& placement : page.bands) {
      if (placement.band != &relatorio.item) continue;
      EXPECT_LE(placement.rect.bottom(), limite + 1e-9);
    }
    for (const QString& texto : Textos(page).filter(QStringLiteral("item ")))
      EXPECT_EQ(texto, QStringLiteral("item %1").arg(proximo++));
    // Find gives null for a band that is not on the page, so the position is checked on page 1
    // alone.
    if (const BandPlacement* rodape = page.Find(&relatorio.rodape)) {
      EXPECT_DOUBLE_EQ(rodape->rect.bottom(), 1123);
    }
  }
  // One past the last item seen. This catches items missing at the end, which the loop cannot
  // notice; without items it is still 1.
  EXPECT_EQ(proximo, caso.itens + 1);
}

// A band taller than a page (a long continuation text, a carrier of many volumes)
// goes on over the next pages, cut between lines, its frame closed on every page.
TEST(Preparacao, BandTallerThanAPageContinuesOnTheNextPagesCutBetweenLines) {
  // Three items of 12 end at 106 on page 1, so there is content ahead of the long band.
  RelatorioTeste relatorio(12, 3);
  Band& longa = relatorio.report.AddBand(BandKind::Summary, 40);
  Memo* memo = longa.Add<Memo>(QRectF(10, 10, 600, 12), QString());
  memo->grows = true;
  QStringList linhas;
  for (int i = 1; i <= 150; ++i) linhas.append(QStringLiteral("linha %1").arg(i));
  // The text decides the height: the memo is designed for 12 units and grows with its 150 lines,
  // and the band grows with it.
  memo->text = linhas.join(QLatin1Char('\n'));
  // Stretch ties the frame to both ends of the band, so it follows the growth and has to be cut
  // wherever the band is cut.
  Frame* moldura = longa.Add<Frame>(QRectF(0, 5, 700, 30));
  moldura->anchor = VerticalAnchor::Stretch;

  const PreparedDocument document = Prepare(relatorio.report);

  // The exact number of pages depends on the font's line height, so only a lower bound is
  // asserted.
  ASSERT_GE(document.pages.size(), 2u);
  int proxima = 1;
  for (const PreparedPage& page : document.pages) {
    SCOPED_TRACE(page.pageNumber);
    const double limite = page.pageNumber == 1 ? 1123 - 169 : 1123;
    for (const DrawOp& op : page.ops) {
      if (const auto* texto = std::get_if<TextOp>(&op)) {
        // Headers and items put their own texts on these pages; the prefix keeps them out of the
        // line count.
        if (texto->text.startsWith(QStringLiteral("linha "))) {
          EXPECT_LE(texto->rect.bottom(), limite + 1e-9) << texto->text.toStdString();
          // Each line must arrive as a text operation of its own. A line drawn on both sides of a
          // cut, or dropped at one, would break the numbering.
          EXPECT_EQ(texto->text, QStringLiteral("linha %1").arg(proxima++));
        }
      }
      if (const auto* caixa = std::get_if<RectOp>(&op)) {
        EXPECT_EQ(caixa->sides, Frame::All);
        EXPECT_LE(caixa->rect.bottom(), limite + 1e-9);
      }
    }
    const BandPlacement* parte = page.Find(&longa);
    if (parte) {
      EXPECT_LE(parte->rect.bottom(), limite + 1e-9);
    }
  }
  EXPECT_EQ(proxima, 151);
}

TEST(Preparacao, FooterAtTheBottomKeepsToTheBottomMargin) {
  // The fixture sets zero margins, so the checks below hold only if the callback runs before the
  // layout reads them. QMarginsF takes left, top, right, bottom: the 10 is the bottom margin,
  // which tells it apart from the other three.
  RelatorioTeste relatorio(100, 3);
  // Margins come from settings when preparation starts.
  relatorio.report.beforePrepare = [](Report& report) { report.marginsMm = QMarginsF(7, 7, 7, 10); };
  const PreparedDocument document = Prepare(relatorio.report);
  const BandPlacement* rodape = document.pages.at(0).Find(&relatorio.rodape);
  ASSERT_NE(rodape, nullptr);
  EXPECT_NEAR(rodape->rect.bottom(), kPageHeight - MillimetresToUnits(10), 1e-9);
  EXPECT_NEAR(rodape->rect.left(), MillimetresToUnits(7), 1e-9);
  EXPECT_NEAR(rodape->rect.width(), kPageWidth - 2 * MillimetresToUnits(7), 1e-9);
  EXPECT_NEAR(document.pages.at(0).bands.front().rect.top(), MillimetresToUnits(7), 1e-9);
}

TEST(Preparacao, GrowingMemoMovesItsWholeBandToTheNextPage) {
  // Eight 100-unit items fill page 1 to 870 of its 954; the memo band of the eighth
  // grows to seven lines, past the limit, though its designed height (20) would fit.
  RelatorioTeste relatorio(100, 10);
  // A second band in the same sub-detail: for a given record it comes after the item band.
  Band& memoBand = relatorio.itens.AddBand(20);
  Memo* memo = memoBand.Add<Memo>(QRectF(0, 2, 300, 14), QString());
  memo->grows = true;
  Line* fundo = memoBand.Add<Line>(QPointF(0, 19), QPointF(300, 19));
  // The line is drawn at 19 in a band of 20, and the Bottom anchor keeps that distance of 1 to the
  // band's end when the band grows.
  fundo->anchor = VerticalAnchor::Bottom;
  Line* lado = memoBand.Add<Line>(QPointF(0, 0), QPointF(0, 20));
  lado->anchor = VerticalAnchor::Stretch;
  // record counts from 0, so 7 is the eighth item; for the other records event.print keeps the
  // band off the page. The memo has no text until this event has run, so the band's height can be
  // known only afterwards.
  memoBand.beforePrint = [&](Band&, PrintEvent& event) {
    event.print = event.record == 7;
    memo->text = QStringLiteral("primeira linha\nsegunda\nterceira\nquarta\nquinta\nsexta\nsetima");
  };

  const PreparedDocument document = Prepare(relatorio.report);
  ASSERT_EQ(document.pages.size(), 2u);
  // The band moves whole: neither a placement nor its first line may stay behind in the 84 units
  // left on page 1.
  EXPECT_EQ(Vezes(document.pages[0], &memoBand), 0);
  EXPECT_EQ(AcharTexto(document.pages[0], QStringLiteral("primeira linha")), nullptr);
  const BandPlacement* colocada = document.pages[1].Find(&memoBand);
  ASSERT_NE(colocada, nullptr);
  EXPECT_DOUBLE_EQ(colocada->rect.top(), 70);  // right under page 2's headers
  const double linha = FontBook::Instance().Get(memo->font).lineHeight;
  // The band grows by what the text needs beyond the memo's designed 14 units. With a line height
  // of 12, for example, that is 20 + 84 - 14 = 90, more than the 84 units left on page 1.
  EXPECT_NEAR(colocada->rect.height(), 20 + 7 * linha - 14, 1e-9);
  for (const char* texto : {"primeira linha", "segunda", "terceira", "quarta", "quinta", "sexta", "setima"})
    EXPECT_NE(AcharTexto(document.pages[1], QString::fromUtf8(texto)), nullptr) << texto;
  // The frame lines follow the growth: the bottom line 1 unit above the band's end,
  // the side line from the top to the end.
  std::vector<QLineF> linhas;
  // The operations come in the order the controls were added, so index 0 is fundo and index 1 is
  // lado.
  for (const DrawOp& op : document.pages[1].ops)
    if (const auto* line = std::get_if<LineOp>(&op)) linhas.push_back(line->line);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_NEAR(linhas[0].y1(), colocada->rect.bottom() - 1, 1e-9);
  EXPECT_NEAR(linhas[1].y1(), colocada->rect.top(), 1e-9);
  EXPECT_NEAR(linhas[1].y2(), colocada->rect.bottom(), 1e-9);
  // Items 9 and 10 follow the memo band on page 2.
  EXPECT_EQ(RelatorioTeste::ItensPorPagina(document), (std::vector<int>{8, 2}));
}

TEST(Preparacao, FootersFollowTheContentOrStackAtTheFootInTheirOrder) {
  RelatorioTeste relatorio(100, 2);
  Band& segue = relatorio.report.AddBand(BandKind::PageFooter, 30);
  Band& depois = relatorio.report.AddBand(BandKind::PageFooter, 40);
  // Added after the bottom footer (rodape) in the report's order, so it sits under it.
  const PreparedDocument document = Prepare(relatorio.report);
  ASSERT_EQ(document.pages.size(), 1u);
  const PreparedPage& page = document.pages[0];
  const BandPlacement* rodape = page.Find(&relatorio.rodape);
  const BandPlacement* seguinte = page.Find(&segue);
  const BandPlacement* ultima = page.Find(&depois);
  ASSERT_TRUE(rodape && seguinte && ultima);
  // From the foot upwards: depois takes 1083 to 1123, segue 1053 to 1083, and rodape is pushed up
  // to 884 to 1053.
  EXPECT_DOUBLE_EQ(ultima->rect.bottom(), 1123);
  EXPECT_DOUBLE_EQ(seguinte->rect.bottom(), ultima->rect.top());
  EXPECT_DOUBLE_EQ(rodape->rect.bottom(), seguinte->rect.top());
}

TEST(Preparacao, FooterBeforeTheBottomOneFollowsTheLastBand) {
  Report report;
  report.marginsMm = QMarginsF(0, 0, 0, 0);
  Band& titulo = report.AddBand(BandKind::Title, 300);
  // Added ahead of the bottom footer, so it follows the content, from 300 to 352, and leaves a gap
  // down to 954, where the bottom footer starts. The same kind added after a bottom footer stacks
  // at the foot instead.
  Band& issqn = report.AddBand(BandKind::PageFooter, 52);
  Band& dados = report.AddBand(BandKind::PageFooterAtBottom, 169);
  const PreparedDocument document = Prepare(report);
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_DOUBLE_EQ(document.pages[0].Find(&titulo)->rect.bottom(), 300);
  EXPECT_DOUBLE_EQ(document.pages[0].Find(&issqn)->rect.top(), 300);
  EXPECT_DOUBLE_EQ(document.pages[0].Find(&dados)->rect.bottom(), 1123);
}

struct CasoResumo {
  const char* nome;
  int itens;
  double alturaResumo;
  size_t paginaDoResumo;  // 0-based
  double topoDoResumo;
};

void PrintTo(const CasoResumo& caso, std::ostream* os) { *os << caso.nome; }

class Resumo : public ::testing::TestWithParam<CasoResumo> {};

// Page 1 has items from 70 to 954; 8 items end at 870.
INSTANTIATE_TEST_SUITE_P(
    Casos, Resumo,
    ::testing::Values(CasoResumo{"cabe_depois_do_ultimo_item", 8, 84, 0, 870},
                      CasoResumo{"nao_cabe_vai_para_pagina_nova", 8, 85, 1, 70},
                      CasoResumo{"sem_itens_fica_sob_as_colunas", 0, 41, 0, 70}),
    [](const ::testing::TestParamInfo<CasoResumo>& caso) { return std::string(caso.param.nome); });

// Eight items leave 954 - 870 = 84 units. A summary of 84 still fits there; one of 85 goes to page
// 2 and starts at 70, under the repeated headers.
TEST_P(Resumo, SummaryPrintsOnceAfterTheLastItem) {
  const CasoResumo& caso = GetParam();
  RelatorioTeste relatorio(100, caso.itens);
  Band& resumo = relatorio.report.AddBand(BandKind::Summary, caso.alturaResumo);
  const PreparedDocument document = Prepare(relatorio.report);
  // The summary closes the report, so it is on the last page and its 0-based index plus one is the
  // page count.
  ASSERT_EQ(document.pages.size(), caso.paginaDoResumo + 1);
  for (size_t i = 0; i < document.pages.size(); ++i)
    EXPECT_EQ(Vezes(document.pages[i], &resumo), i == caso.paginaDoResumo ? 1 : 0);
  const PreparedPage& page = document.pages[caso.paginaDoResumo];
  EXPECT_DOUBLE_EQ(page.Find(&resumo)->rect.top(), caso.topoDoResumo);
  EXPECT_EQ(page.bands.front().band, &relatorio.cabecalho);
  EXPECT_EQ(Vezes(page, &relatorio.colunas), 1);
}

TEST(Preparacao, CompositeJobNumbersThePagesOfEachReportFromOne) {
  // Page 1 takes two items of 300 (600 of 884) and later pages three (900 of 1053), so 7 items
  // fall 2, 3, 2 and 4 items fall 2, 2.
  RelatorioTeste a(300, 7), b(100, 1), c(300, 4);  // 3, 1 and 2 pages
  std::vector<std::pair<int, int>> vistos;  // (report, page number) seen by the header
  int indice = 0;
  for (RelatorioTeste* relatorio : {&a, &b, &c}) {
    // indice is captured by value because it changes with each pass of the loop, while the
    // callback runs later, in Prepare; vistos is shared by reference to collect the calls of the
    // three reports.
    relatorio->cabecalho.beforePrint = [&vistos, indice](Band&, PrintEvent& event) {
      vistos.emplace_back(indice, event.pageNumber);
    };
    ++indice;
  }
  a.report.title = QStringLiteral("primeira");
  b.report.title = QStringLiteral("segunda");
  Report* const reports[] = {&a.report, &b.report, &c.report};
  const PreparedDocument document = Prepare(reports);
  // The job takes the title of its first report; the second one's must not replace it.
  EXPECT_EQ(document.title, QStringLiteral("primeira"));

  std::vector<std::tuple<int, int, int>> paginas;  // report, number, count
  for (const PreparedPage& page : document.pages)
    paginas.emplace_back(page.report, page.pageNumber, page.pageCount);
  EXPECT_EQ(paginas, (std::vector<std::tuple<int, int, int>>{
                         {0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 1, 1}, {2, 1, 2}, {2, 2, 2}}));
  // One entry per page: the header event runs once for each, so finding the page counts must not
  // run the callbacks a second time.
  EXPECT_EQ(vistos, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 1}, {2, 1}, {2, 2}}));
  // Index 3 comes right after the three pages of a, and index 4 after the single page of b.
  EXPECT_EQ(Vezes(document.pages[3], &b.rodape), 1);  // each report's first page has its footer
  EXPECT_EQ(Vezes(document.pages[4], &c.rodape), 1);
  EXPECT_NE(AcharTexto(document.pages[4], QStringLiteral("item 1")), nullptr);
}

TEST(Preparacao, HiddenBandsPrintNowhereAndRunNoEvents) {
  RelatorioTeste relatorio(100, 4);
  bool chamado = false;
  Band& oculta = relatorio.report.AddBand(BandKind::Title, 100);
  // A hidden band cannot bring itself back, since its own beforePrint is not called. event.print,
  // used further down, skips a single print instead.
  oculta.visible = false;
  oculta.beforePrint = [&](Band&, PrintEvent&) { chamado = true; };
  Label* invisivel = relatorio.colunas.Add<Label>(QRectF(300, 0, 100, 13), QStringLiteral("OCULTO"));
  invisivel->visible = false;
  // Skipping one print: items 2 and 4 do not print, their records still advance.
  relatorio.item.beforePrint = [](Band&, PrintEvent& event) { event.print = event.record % 2 == 0; };

  const PreparedDocument document = Prepare(relatorio.report);
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_FALSE(chamado);
  EXPECT_EQ(Vezes(document.pages[0], &oculta), 0);
  EXPECT_EQ(AcharTexto(document.pages[0], QStringLiteral("OCULTO")), nullptr);
  // Records 0 and 2 print. The second text is "item 3" and not "item 2", so a skipped print leaves
  // the record numbering alone.
  EXPECT_EQ(Textos(document.pages[0]).filter(QStringLiteral("item ")),
            (QStringList{QStringLiteral("item 1"), QStringLiteral("item 3")}));
  // 50 + 20 = 70: the hidden title, 100 units high, took no room above the end of the column
  // header.
  EXPECT_DOUBLE_EQ(document.pages[0].Find(&relatorio.colunas)->rect.bottom(), 70);
}

TEST(Preparacao, HeaderEventHidingTheFooterFromPageTwoGivesItsRoomToItems) {
  // 25 items of 100: 8 on page 1, then 10 a page once the footer is gone.
  RelatorioTeste relatorio(100, 25);
  // Removes the fixture's page 1 rule, so that the visible flag alone hides the footer here.
  relatorio.rodape.beforePrint = nullptr;
  // This event has to run before the room for items is worked out. If the footer still held its
  // 169 units, each page would take 8 items and the result would be 8, 8, 8, 1. The flag is not
  // set back, so the footer stays hidden on later pages.
  relatorio.cabecalho.beforePrint = [&](Band&, PrintEvent& event) {
    if (event.pageNumber > 1) relatorio.rodape.visible = false;
  };
  const PreparedDocument document = Prepare(relatorio.report);
  EXPECT_EQ(RelatorioTeste::ItensPorPagina(document), (std::vector<int>{8, 10, 7}));
  EXPECT_EQ(Vezes(document.pages[2], &relatorio.rodape), 0);
}

TEST(Preparacao, PageControlsAreDrawnBehindAndThePageEventSeesWhereBandsLanded) {
  RelatorioTeste relatorio(100, 3);
  FilledRect* marca = relatorio.report.AddPageControl<FilledRect>(QRectF(10, 0, 50, 20), Qt::gray);
  // Runs once the page's bands are placed, so their positions can be read. Both lookups need their
  // band on the page: three items keep the report to one page, and the footer prints on that one.
  relatorio.report.pageFinished = [&](Report&, const PageEvent& event) {
    const double colunas = event.page.Find(&relatorio.colunas)->rect.top();
    const double rodape = event.page.Find(&relatorio.rodape)->rect.top();
    marca->rect.moveTop(colunas + (rodape - colunas) / 2);
  };
  const PreparedDocument document = Prepare(relatorio.report);
  // The mark gets its position last but has to be the first operation, because later operations
  // paint over earlier ones.
  const auto* fundo = std::get_if<RectOp>(&document.pages.at(0).ops.front());
  ASSERT_NE(fundo, nullptr);
  EXPECT_EQ(fundo->fill, QColor(Qt::gray));
  // Halfway between the column header's top at 50 and the footer's top at 954, which is 502.
  EXPECT_DOUBLE_EQ(fundo->rect.top(), 50 + (954 - 50) / 2.0);
}

TEST(Preparacao, BandThatFitsItsContentTakesTheLowestControlsBottom) {
  RelatorioTeste relatorio(100, 1);
  relatorio.colunas.fitContent = true;
  relatorio.colunas.Add<Frame>(QRectF(0, 12, 740, 19));
  const PreparedDocument document = Prepare(relatorio.report);
  // The frame ends at 12 + 19 = 31 and the label at 13; the larger value replaces the designed
  // height of 20.
  EXPECT_DOUBLE_EQ(document.pages.at(0).Find(&relatorio.colunas)->rect.height(), 31);
}

TEST(Preparacao, ControlBroughtToFrontIsDrawnLast) {
  RelatorioTeste relatorio(100, 0);
  // Both labels cover the same rectangle and CODIGO is added first, so without BringToFront it
  // would be drawn under STATUS.
  Label* codigo = relatorio.cabecalho.Add<Label>(QRectF(0, 0, 50, 13), QStringLiteral("CODIGO"));
  relatorio.cabecalho.Add<Label>(QRectF(0, 0, 50, 13), QStringLiteral("STATUS"));
  relatorio.cabecalho.BringToFront(codigo);
  const QStringList textos = Textos(Prepare(relatorio.report).pages.at(0));
  EXPECT_GT(textos.indexOf(QStringLiteral("CODIGO")), textos.indexOf(QStringLiteral("STATUS")));
}

TEST(Preparacao, DetailBandsAreNotAcceptedOutsideASubDetail) {
  Report report;
  // Detail bands repeat with the records of a SubDetail and are made through its own AddBand; the
  // report refuses the kind with an exception.
  EXPECT_THROW(report.AddBand(BandKind::Detail, 10), std::invalid_argument);
}

}  // namespace
}  // namespace danfe::motor
