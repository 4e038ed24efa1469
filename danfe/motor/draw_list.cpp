/*
 * Turns alignment flags and measured text sizes into page coordinates.
 */
#include "danfe/motor/draw_list.h"

namespace danfe::motor {

double AlignedLeft(int flags, double left, double available, double width) {
  if (flags & Qt::AlignRight) return left + available - width;
  if (flags & Qt::AlignHCenter) return left + (available - width) / 2;
  return left;
}

QPointF Baseline(const QRectF& rect, int flags, double textWidth, double ascent, double lineHeight) {
  // With top 100, height 20, line height 12 and ascent 9, y is 100 + 4 + 9 = 113.
  return QPointF(AlignedLeft(flags, rect.left(), rect.width(), textWidth),
                 rect.top() + (rect.height() - lineHeight) / 2 + ascent);
}

}  // namespace danfe::motor
