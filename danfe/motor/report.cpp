/*
 * Builds up a report's bands and sub-details and works out its printable area. Each is held by its
 * own unique_ptr, so a returned reference stays good when later additions make the vector grow.
 */
#include "danfe/motor/report.h"

#include <stdexcept>

#include "danfe/motor/units.h"

namespace danfe::motor {

Band& Report::AddBand(BandKind kind, double designHeight) {
  // Preparation takes detail bands from SubDetails alone; one stored here would never print.
  if (kind == BandKind::Detail)
    throw std::invalid_argument("detail bands belong to a SubDetail");
  bands_.push_back(std::make_unique<Band>(kind, designHeight));
  return *bands_.back();
}

SubDetail& Report::AddSubDetail() {
  subDetails_.push_back(std::make_unique<SubDetail>());
  return *subDetails_.back();
}

QRectF Report::ContentArea() const {
  const double left = MillimetresToUnits(marginsMm.left());
  const double top = MillimetresToUnits(marginsMm.top());
  return QRectF(left, top, kPageWidth - left - MillimetresToUnits(marginsMm.right()),
                kPageHeight - top - MillimetresToUnits(marginsMm.bottom()));
}

}  // namespace danfe::motor
