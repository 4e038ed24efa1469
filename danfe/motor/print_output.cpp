#include "danfe/motor/print_output.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "danfe/motor/painter.h"
#include "danfe/motor/pdf_export.h"
#include "nfe/base/gravacao_arquivo.h"
#include "nfe/base/plataforma.h"

namespace danfe::motor {

namespace {

// A printer set up for settings, drawing from the paper's corner in A4 portrait.
void Configure(QPrinter& printer, const PreparedDocument& document, const PrintSettings& settings) {
  const QString name = MatchPrinterName(settings.printerName, QPrinterInfo::availablePrinterNames());
  if (!name.isEmpty()) printer.setPrinterName(name);
  printer.setCopyCount(EffectiveCopies(settings.copies));
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  printer.setDocName(settings.jobName.isEmpty() ? document.title : settings.jobName);
}

}  // namespace

bool PrintTo(const PreparedDocument& document, QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
    return Paint(document, printer);
  PdfInfo info;
  info.title = printer.docName().isEmpty() ? document.title : printer.docName();
  const QByteArray pdf = RenderPdf(document, info);
  nfe::GravarNoLugar(nfe::CaminhoDoTexto(printer.outputFileName().toStdString()),
                     std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  return true;
}

QString MatchPrinterName(const QString& requested, const QStringList& available) {
  if (requested.isEmpty()) return {};
  for (const QString& name : available)
    if (name.compare(requested, Qt::CaseInsensitive) == 0) return name;
  return {};
}

QRect PreviewGeometry(const QRect& available) {
  // The dialog's toolbar and title bar above the page, and the page's margin and the
  // scroll bar beside it, in pixels.
  constexpr int kAbove = 90;
  constexpr int kBeside = 50;
  constexpr double kA4HeightByWidth = 297.0 / 210.0;
  const int height = available.height();
  const int pageWidth = static_cast<int>(std::lround((height - kAbove) / kA4HeightByWidth));
  const int width = std::min(available.width(), pageWidth + kBeside);
  return QRect(available.left() + (available.width() - width) / 2, available.top(), width, height);
}

void QtPrintOutput::Preview(const PreparedDocument& document, const PrintSettings& settings) {
  QPrinter printer(QPrinter::HighResolution);
  Configure(printer, document, settings);
  QPrintPreviewDialog dialog(&printer);
  dialog.setWindowTitle(settings.previewTitle);
  // Opens at a size to read a page by, not as a small box at a third of its size.
  if (const QScreen* screen = dialog.screen()) dialog.setGeometry(PreviewGeometry(screen->availableGeometry()));
  if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
  if (settings.previewOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Called for the preview and again by the dialog's own print button; a failure to
  // write the PDF file the user chose is said here, where the dialog's loop runs.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document, &dialog](QPrinter* target) {
    try {
      PrintTo(document, *target);
    } catch (const std::exception& error) {
      QMessageBox::critical(&dialog, dialog.windowTitle(),
                            QStringLiteral("O PDF não foi gravado: ") + QString::fromStdString(error.what()));
    }
  });
  dialog.exec();
}

bool QtPrintOutput::Print(const PreparedDocument& document, const PrintSettings& settings) {
  QPrinter printer(QPrinter::HighResolution);
  Configure(printer, document, settings);
  if (settings.showPrintDialog) {
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  if (!PrintTo(document, printer))
    throw std::runtime_error(("the printer " + printer.printerName() + " refused the job").toStdString());
  return true;
}

}  // namespace danfe::motor
