// The two roads of prepared pages to paper: a preview window and a printer. Code that
// prints talks to PrintOutput, so it can be tested with a recording double instead of
// dialogs; QtPrintOutput is the real one (needs a QApplication: it shows widgets).
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include "danfe/motor/draw_list.h"

class QPrinter;

namespace danfe::motor {

struct PrintSettings {
  QString printerName;  // empty: the default printer; unknown names are ignored
  int copies = 1;       // below 1 prints one copy
  bool showPrintDialog = false;  // direct printing only
  QString jobName;               // the print job's name; empty: the document's title
  QString previewTitle = QStringLiteral("DANFe");
  bool previewOnTop = true;      // keep the preview above other windows
};

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  // Shows the pages in a modal preview that can print them; returns when it closes.
  virtual void Preview(const PreparedDocument& document, const PrintSettings& settings) = 0;
  // Prints the pages. False when the user cancelled the print dialog.
  // Throws std::runtime_error when the printer refuses the job.
  virtual bool Print(const PreparedDocument& document, const PrintSettings& settings) = 0;
};

class QtPrintOutput : public PrintOutput {
 public:
  void Preview(const PreparedDocument& document, const PrintSettings& settings) override;
  bool Print(const PreparedDocument& document, const PrintSettings& settings) override;
};

// Prints document on printer as the print dialog left it. A printer set to print into
// a PDF file (the dialog's "print to file") gets the program's own PDF of the pages,
// written whole or not at all (nfe/base/gravacao_arquivo.h): Qt's PDF engine writes
// the file in place and a failed write (a full disk) goes unseen. Throws
// std::runtime_error "<file>: <reason>" when that file cannot be written; false when
// painting on the printer could not start.
bool PrintTo(const PreparedDocument& document, QPrinter& printer);

// The installed printer whose name equals requested regardless of case, or an empty
// text when none does (requested empty included).
QString MatchPrinterName(const QString& requested, const QStringList& available);

// Where the preview opens on a screen whose free area is available: its full height,
// as wide as a page fitted to that height needs (less when the screen is narrower),
// centred across.
QRect PreviewGeometry(const QRect& available);

// copies, or 1 when copies is below 1.
constexpr int EffectiveCopies(int copies) { return copies < 1 ? 1 : copies; }

}  // namespace danfe::motor
