// A band: a strip of the page as wide as the space between the margins, holding
// controls at positions in report units. Its kind says when it prints (see BandKind);
// its events let layout code hide it or change its controls knowing the page number.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "danfe/motor/controls.h"

namespace danfe::motor {

enum class BandKind {
  PageHeader,    // top of every page (events may limit it, e.g. to page 1)
  Title,         // once, on the first page, under the page headers
  ColumnHeader,  // every page, under the titles (page 1) or the page headers
  Detail,        // once per record of its SubDetail
  Summary,       // once, after the last detail; on a new page when it does not fit
  PageFooter,    // every page, right under the page's last band (its room is kept free)
  // Every page, at the foot of the page; footers listed after it follow it to the foot.
  PageFooterAtBottom,
};

// What a band's before-print event sees and decides.
struct PrintEvent {
  int pageNumber;     // 1-based, within the report
  int record;         // 0-based record of the band's SubDetail; -1 outside one
  bool print = true;  // clear to skip the band this time only
};

class Band {
 public:
  Band(BandKind bandKind, double designHeight) : kind(bandKind), height(designHeight) {}
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  const BandKind kind;
  double height;         // designed height, report units
  bool visible = true;   // a hidden band prints nowhere and its events do not run
  // Height is the bottom of the lowest visible control instead of height (for a band
  // whose content decides its size).
  bool fitContent = false;

  // Runs each time the band is about to print, before it is measured: on the page
  // where it is measured (a band that then moves on to the next page is not asked
  // again). Footers and page headers are measured when their page starts.
  std::function<void(Band&, PrintEvent&)> beforePrint;
  // Runs after the band has been placed; the event's page number is the page it is on.
  std::function<void(Band&, const PrintEvent&)> afterPrint;

  // Adds a control, in front of those added before; the band owns it and the pointer
  // stays valid as long as the band.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    controls_.push_back(std::move(control));
    return raw;
  }
  // Moves control in front of every other control of the band.
  void BringToFront(const Control* control);
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // The height the band prints at with its controls as they are now.
  double MeasuredHeight(FontBook& fonts) const;
  // Appends the band's drawing for a band placed at origin that prints printedHeight,
  // and what drawing had to change to warnings (when given).
  void Render(std::vector<DrawOp>& ops, FontBook& fonts, QPointF origin, double printedHeight,
              QStringList* warnings = nullptr) const;

 private:
  std::vector<std::unique_ptr<Control>> controls_;
};

// A list of records printed through detail bands (an invoice's items): for record 0,
// 1, 2 ... the engine calls onRecord, then prints the detail bands in order, until
// onRecord returns false.
class SubDetail {
 public:
  SubDetail() = default;
  SubDetail(const SubDetail&) = delete;
  SubDetail& operator=(const SubDetail&) = delete;

  // Called with the record about to print; false ends the records. Unset: no records.
  std::function<bool(int record)> onRecord;

  Band& AddBand(double designHeight);
  const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }

 private:
  std::vector<std::unique_ptr<Band>> bands_;
};

}  // namespace danfe::motor
