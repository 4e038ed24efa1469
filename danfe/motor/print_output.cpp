#include "danfe/motor/print_output.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "danfe/motor/painter.h"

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
  // Called for the preview and again by the dialog's own print button.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&document](QPrinter* target) { Paint(document, *target); });
  dialog.exec();
}

bool QtPrintOutput::Print(const PreparedDocument& document, const PrintSettings& settings) {
  QPrinter printer(QPrinter::HighResolution);
  Configure(printer, document, settings);
  if (settings.showPrintDialog) {
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  if (!Paint(document, printer))
    throw std::runtime_error(("the printer " + printer.printerName() + " refused the job").toStdString());
  return true;
}

}  // namespace danfe::motor
