/*
 * Checks how a prepared document leaves the engine: by printer, on the preview screen or as a PDF
 * file. The small rules, printer name, copy count and window geometry, are checked as plain
 * function calls. The other tests build reports, run them through Prepare and hand the resulting
 * pages to a real preview dialog or a real QPrinter. The dialog blocks its caller, so a timer
 * inspects and closes it from inside. The PDF test needs a small disk it can fill, and is skipped
 * where that cannot be mounted.
 */
#include "danfe/motor/print_output.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <string>

#include "danfe/motor/preparation.h"
#include "danfe/motor/motor_teste.h"
#include "nfe/base/disco_pequeno.h"

namespace danfe::motor {
namespace {

// One name lookup: the name asked for and the installed name expected back. An empty expected name
// means that no printer matched.
struct CasoImpressora {
  const char* nome;
  QString pedida;
  QString escolhida;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasoImpressora& caso, std::ostream* os) { *os << caso.nome; }

class EscolhaDaImpressora : public ::testing::TestWithParam<CasoImpressora> {};

INSTANTIATE_TEST_SUITE_P(
    Casos, EscolhaDaImpressora,
    ::testing::Values(CasoImpressora{"mesmo_nome", QStringLiteral("Laser_Fiscal"), QStringLiteral("Laser_Fiscal")},
                      CasoImpressora{"sem_diferenca_de_caixa", QStringLiteral("laser_FISCAL"),
                                     QStringLiteral("Laser_Fiscal")},
                      CasoImpressora{"desconhecida_e_ignorada", QStringLiteral("Matricial"), QString()},
                      CasoImpressora{"parte_do_nome_nao_basta", QStringLiteral("Laser"), QString()},
                      CasoImpressora{"vazia_fica_a_padrao", QString(), QString()}),
    [](const ::testing::TestParamInfo<CasoImpressora>& caso) { return std::string(caso.param.nome); });

TEST_P(EscolhaDaImpressora, NameMatchesRegardlessOfCase) {
  // "Laser" begins two of these names and must still match neither, while "laser_FISCAL" must come
  // back in the installed spelling, "Laser_Fiscal".
  const QStringList instaladas{QStringLiteral("PDF"), QStringLiteral("Laser_Fiscal"),
                               QStringLiteral("Laser_Fiscal_2")};
  EXPECT_EQ(MatchPrinterName(GetParam().pedida, instaladas), GetParam().escolhida);
}

TEST(Copias, BelowOneMeansOne) {
  EXPECT_EQ(EffectiveCopies(-3), 1);
  EXPECT_EQ(EffectiveCopies(0), 1);
  EXPECT_EQ(EffectiveCopies(1), 1);
  EXPECT_EQ(EffectiveCopies(3), 3);
}

// The real dialog, once: it shows the prepared pages of a composite job, with the
// caller's title, above other windows, and returns when it is closed.
TEST(Visualizacao, PreviewDialogShowsEveryPreparedPage) {
  Report a, b;
  for (Report* report : {&a, &b}) {
    Band& cabecalho = report->AddBand(BandKind::PageHeader, 40);
    cabecalho.Add<Label>(QRectF(0, 0, 100, 16), QStringLiteral("FL. {page}/{pages}"));
    SubDetail& itens = report->AddSubDetail();
    itens.AddBand(400);
    const int quantidade = report == &a ? 5 : 1;  // 3 pages and 1
    // Captured by value, because the loop's local is gone by the time Prepare asks for records.
    // Records count from 0, so a quantity of 5 accepts 0 to 4.
    itens.onRecord = [quantidade](int record) { return record < quantidade; };
  }
  Report* const reports[] = {&a, &b};
  const PreparedDocument document = Prepare(reports);
  ASSERT_EQ(document.pages.size(), 4u);

  QString titulo;
  bool noTopo = false;
  // The starting values of the title, flag, count and zoom differ from the expected ones, so the
  // test fails if the timer finds no dialog.
  int paginas = -1;
  QRect geometria, livre;
  QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
  // Queued before Preview is called, since Preview returns only after the dialog closes; the timer
  // fires in the dialog's own event loop. The locals captured by reference are still alive then.
  QTimer::singleShot(0, [&] {
    for (QWidget* janela : QApplication::topLevelWidgets()) {
      auto* dialogo = qobject_cast<QPrintPreviewDialog*>(janela);
      if (!dialogo) continue;
      titulo = dialogo->windowTitle();
      noTopo = dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      geometria = dialogo->geometry();
      livre = dialogo->screen()->availableGeometry();
      if (auto* widget = dialogo->findChild<QPrintPreviewWidget*>()) {
        // Pages are generated here, so that the count read next does not depend on whether the
        // widget has painted yet.
        widget->updatePreview();
        paginas = widget->pageCount();
        zoom = widget->zoomMode();
      }
      // Ends the dialog's loop; without it Preview would never return and the test would hang.
      dialogo->reject();
    }
  });
  PrintSettings settings;
  // Zero copies and an unknown printer must not keep the preview from opening.
  settings.copies = 0;
  settings.printerName = QStringLiteral("nenhuma impressora com este nome");
  QtPrintOutput().Preview(document, settings);

  EXPECT_EQ(titulo, QStringLiteral("DANFe"));
  EXPECT_TRUE(noTopo);
  EXPECT_EQ(paginas, 4);
  // A page to read by: the screen's height, the page's width fitted.
  // (The platform may add a pixel or two of frame.)
  const QRect esperada = PreviewGeometry(livre);
  EXPECT_NEAR(geometria.height(), esperada.height(), 4);
  EXPECT_NEAR(geometria.width(), esperada.width(), 4);
  EXPECT_NEAR(geometria.top(), esperada.top(), 4);
  EXPECT_EQ(zoom, QPrintPreviewWidget::FitToWidth);
}

// A printer the print dialog set to print into a PDF file: the file is whole, or, on a
// full disk, not there at all, and the error names it.
TEST(ImpressaoEmArquivo, ThePdfFileIsWholeOrNotThereAndAFullDiskIsSaid) {
  ::teste::DiscoPequeno disco(64 * 1024);
  if (!disco.Montado()) GTEST_SKIP() << disco.Motivo();
  Report relatorio;
  relatorio.AddBand(BandKind::PageHeader, 40).Add<Label>(QRectF(0, 0, 300, 16), QStringLiteral("DANFE em arquivo"));
  Report* const relatorios[] = {&relatorio};
  const PreparedDocument documento = Prepare(relatorios);
  const QString arquivo = QString::fromStdString((disco.Pasta() / "danfe.pdf").string());
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setOutputFormat(QPrinter::PdfFormat);
  impressora.setOutputFileName(arquivo);

  ASSERT_TRUE(PrintTo(documento, impressora));
  QFile pdf(arquivo);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.endsWith("%%EOF\n"));
  pdf.close();
  // The first PDF has to go, or the listing at the end could not tell it from remains of the
  // second print.
  ASSERT_TRUE(QFile::remove(arquivo));

  disco.Encher();
  try {
    // Same document and same printer as before, so only the full disk can make the difference.
    PrintTo(documento, impressora);
    ADD_FAILURE() << "a PDF was printed into a full disk";
  } catch (const std::runtime_error& erro) {
    EXPECT_EQ(std::string(erro.what()), arquivo.toStdString() + ": sem espaço no disco");
  }
  // Hidden files are listed too, so a leftover under a dotted name would also fail. Only the file
  // that fills the disk may remain.
  EXPECT_EQ(QDir(QString::fromStdString(disco.Pasta().string())).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("enchimento")});
}

TEST(Visualizacao, OpensAtTheScreensHeightAsWideAsAPageNeeds) {
  const QRect largo = PreviewGeometry(QRect(0, 0, 1920, 1040));
  EXPECT_EQ(largo.top(), 0);
  EXPECT_EQ(largo.height(), 1040);
  // For a height of 1040 this is 950 * 210 / 297 + 50, about 722, centred on the 1920 width. A
  // height of 1500 would ask for about 1047, more than the 600 available below, so the width stops
  // at 600.
  EXPECT_NEAR(largo.width(), (1040 - 90) * 210.0 / 297.0 + 50, 1);
  EXPECT_NEAR(largo.center().x(), 960, 1);
  // A screen in portrait, narrower than a page would need, gives all its width.
  EXPECT_EQ(PreviewGeometry(QRect(100, 30, 600, 1500)), QRect(100, 30, 600, 1500));
}

}  // namespace
}  // namespace danfe::motor
