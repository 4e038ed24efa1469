/*
 * Measures and draws a band from its visible controls, whose list order is also their drawing
 * order. The height from MeasuredHeight is meant to come back to Render as printedHeight.
 */
#include "danfe/motor/band.h"

#include <algorithm>

namespace danfe::motor {

void Band::BringToFront(const Control* control) {
  const auto found = std::find_if(controls_.begin(), controls_.end(),
                                  [control](const auto& owned) { return owned.get() == control; });
  if (found == controls_.end()) return;
  // Moving b in a, b, c gives a, c, b; the others keep their order.
  std::rotate(found, found + 1, controls_.end());
}

double Band::MeasuredHeight(FontBook& fonts) const {
  double growth = 0;
  double lowest = 0;
  for (const auto& control : controls_) {
    if (!control->visible) continue;
    const double printed = control->ContentHeight(fonts);
    // A top-anchored control designed 10 high that prints 18 grows a band of 30 to 38. Growth
    // starts at 0, so shorter content never shrinks it.
    if (control->anchor == VerticalAnchor::Top) growth = std::max(growth, printed - control->rect.height());
    lowest = std::max(lowest, control->rect.top() + printed);
  }
  return fitContent ? lowest : height + growth;
}

void Band::Render(std::vector<DrawOp>& ops, FontBook& fonts, QPointF origin, double printedHeight,
                  QStringList* warnings) const {
  RenderTarget target{ops, fonts, origin, printedHeight - height, warnings};
  for (const auto& control : controls_)
    if (control->visible) control->Render(target);
}

Band& SubDetail::AddBand(double designHeight) {
  bands_.push_back(std::make_unique<Band>(BandKind::Detail, designHeight));
  return *bands_.back();
}

}  // namespace danfe::motor
