// Prepared pages: what preparing a report produces and what painting consumes. A page
// is a list of drawing operations in report units from the paper's top-left corner,
// in painting order (later ones in front), plus where each band landed, so that a
// preview, a printer and a PDF all draw exactly the same pages from one preparation.
#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace danfe::motor {

class Band;

// Text the painter replaces in a text operation, because the page count is known
// only once every page of the report has been prepared.
inline constexpr char16_t kPageNumberField[] = u"{page}";
inline constexpr char16_t kPageCountField[] = u"{pages}";

struct TextOp {
  QRectF rect;      // the line's box; the text is aligned in it by flags
  QPointF baseline; // where the text starts on its baseline, worked out from rect and flags
  QString text;     // one line
  int font;         // FontBook id
  QColor color;
  int flags;        // Qt alignment flags
  bool pageFields;  // text holds kPageNumberField or kPageCountField (baseline then
                    // holds for the text as it reads before they are filled in)
};

// The left edge of something width wide placed in [left, left + available) by the
// horizontal alignment in flags.
double AlignedLeft(int flags, double left, double available, double width);

// Where a text textWidth wide starts on its baseline inside rect by the alignment
// flags, its line centred vertically.
QPointF Baseline(const QRectF& rect, int flags, double textWidth, double ascent, double lineHeight);

struct LineOp {
  QLineF line;
  double width;
  QColor color;
  Qt::PenStyle style;
};

// A filled rectangle (fill valid) and/or a border on the sides set in sides.
struct RectOp {
  QRectF rect;
  QColor fill;    // invalid: no fill
  QColor border;  // invalid: no border
  double borderWidth;
  int sides;      // Side flags of the frame control
};

struct ImageOp {
  QRectF target;  // where the whole image goes (may reach outside clip)
  QRectF clip;    // the control's rectangle
  QImage image;
};

// The dark bars of a barcode, already scaled into place.
struct BarsOp {
  std::vector<QRectF> bars;
  QColor color;
};

using DrawOp = std::variant<TextOp, LineOp, RectOp, ImageOp, BarsOp>;

// Where a band was printed on a page (paper coordinates), in printing order.
struct BandPlacement {
  const Band* band;
  QRectF rect;
};

struct PreparedPage {
  int report = 0;      // index of the report in the job
  int pageNumber = 0;  // 1-based, restarting for each report
  int pageCount = 0;   // pages of that report
  std::vector<DrawOp> ops;
  std::vector<BandPlacement> bands;
  // What drawing this page changed from what its layout asked for, once each.
  QStringList warnings;

  // The placement of band on this page, or null when it did not print here.
  const BandPlacement* Find(const Band* band) const {
    for (const BandPlacement& placement : bands)
      if (placement.band == band) return &placement;
    return nullptr;
  }
};

struct PreparedDocument {
  std::vector<PreparedPage> pages;
  QString title;  // the first report's title: the print job's name

  // The warnings of the pages of report (index in the job), each once, in page order.
  QStringList Warnings(int report) const {
    QStringList warnings;
    for (const PreparedPage& page : pages)
      if (page.report == report)
        for (const QString& warning : page.warnings)
          if (!warnings.contains(warning)) warnings.append(warning);
    return warnings;
  }
};

}  // namespace danfe::motor
