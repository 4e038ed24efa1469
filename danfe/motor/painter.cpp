/*
 * Replays a prepared page's draw operations, in their stored order, on a QPainter. PaintPage
 * visits the operations with one OpPainter, whose overload for each type sets the pen or brush it
 * needs and draws. Paint opens the painter on a device, maps report units to device dots and calls
 * PaintPage page by page.
 */
#include "danfe/motor/painter.h"

#include <QPen>

#include "danfe/motor/fonts.h"
#include "danfe/motor/units.h"

namespace danfe::motor {

namespace {

struct OpPainter {
  QPainter& painter;
  const PreparedPage& page;
  FontBook& fonts;
  // Font id last set on the painter, so a run of texts in one font sets it once. No entry has id
  // -1, so a page's first text sets its font whatever the painter held before.
  int currentFont = -1;

  void operator()(const TextOp& op) {
    if (op.font != currentFont) {
      painter.setFont(fonts.Entry(op.font).font);
      currentFont = op.font;
    }
    painter.setPen(op.color);
    // Drawing at a point skips the line layout of drawing in a rectangle: the
    // alignment was worked out when the page was prepared.
    if (!op.pageFields) {
      painter.drawText(op.baseline, op.text);
      return;
    }
    // The numbers can be wider or narrower than the fields they replace, so op.baseline doesn't
    // apply and the text is aligned afresh in op.rect.
    QString text = op.text;
    text.replace(QString::fromUtf16(kPageNumberField), QString::number(page.pageNumber));
    text.replace(QString::fromUtf16(kPageCountField), QString::number(page.pageCount));
    const FontEntry& entry = fonts.Entry(op.font);
    painter.drawText(Baseline(op.rect, op.flags, entry.metrics.horizontalAdvance(text), entry.metrics.ascent(),
                              entry.lineHeight),
                     text);
  }

  void operator()(const LineOp& op) {
    QPen pen(op.color, op.width, op.style, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(op.line);
  }

  void operator()(const RectOp& op) {
    // The fill goes first so that the border lies on top of it. An invalid colour means that part
    // isn't drawn.
    if (op.fill.isValid()) painter.fillRect(op.rect, op.fill);
    if (!op.border.isValid() || op.sides == 0) return;
    painter.setPen(QPen(op.border, op.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // sides is a set of bits: 1 left, 2 top, 4 right, 8 bottom. 15 is a closed rectangle, drawn
    // without a brush so its inside stays as it was; 10 (2 + 8) draws just the top and bottom
    // lines below.
    if (op.sides == 15) {
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(op.rect);
      return;
    }
    const QRectF& r = op.rect;
    if (op.sides & 1) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (op.sides & 2) painter.drawLine(r.topLeft(), r.topRight());
    if (op.sides & 4) painter.drawLine(r.topRight(), r.bottomRight());
    if (op.sides & 8) painter.drawLine(r.bottomLeft(), r.bottomRight());
  }

  void operator()(const ImageOp& op) {
    // Clipping is set up only for an image that sticks out of its clip; restore then lifts it for
    // the operations that follow.
    const bool cut = !op.clip.contains(op.target);
    if (cut) {
      painter.save();
      painter.setClipRect(op.clip);
    }
    painter.drawImage(op.target, op.image);
    if (cut) painter.restore();
  }

  void operator()(const BarsOp& op) {
    // No pen, since an outline would widen the bars.
    painter.setPen(Qt::NoPen);
    painter.setBrush(op.color);
    painter.drawRects(op.bars.data(), static_cast<int>(op.bars.size()));
    painter.setBrush(Qt::NoBrush);
  }
};

}  // namespace

void PaintPage(QPainter& painter, const PreparedPage& page) {
  OpPainter op{painter, page, FontBook::Instance()};
  for (const DrawOp& drawOp : page.ops) std::visit(op, drawOp);
}

bool Paint(const PreparedDocument& document, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double scale = device.logicalDpiX() / kUnitsPerInch;
  bool first = true;
  for (const PreparedPage& page : document.pages) {
    if (!first && !device.newPage()) return false;
    first = false;
    // Without the reset the scales would multiply: at a scale of 2, the third page would be drawn
    // at 8.
    painter.resetTransform();
    painter.scale(scale, scale);
    PaintPage(painter, page);
  }
  return painter.end();
}

}  // namespace danfe::motor
