// A report: the bands of one document (one invoice) and the page they go on. Build it
// once, then prepare it (preparation.h) alone or with others in one job; preparing
// runs the events, so a report's controls end up as its last page left them.
//
// How a page fills, top to bottom: the page headers; on the first page the titles;
// the column headers; the detail bands of each SubDetail, record by record; after the
// last record the summaries. Page footers are measured when the page starts and their
// room is kept free; a band that does not fit above that room goes whole to the next
// page, and one taller than a page's room is split over pages between its text lines.
// Pages are numbered from 1 within each report.
#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "danfe/motor/band.h"
#include "danfe/motor/draw_list.h"

namespace danfe::motor {

// What the page-finished event sees: the page with every band placed, before the
// page controls are drawn behind them.
struct PageEvent {
  int pageNumber;
  const PreparedPage& page;
};

class Report {
 public:
  Report() = default;
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString title;  // the print job's name (a composite job takes its first report's)
  QMarginsF marginsMm{10, 10, 10, 10};

  // Runs once when preparation starts, before any band is measured.
  std::function<void(Report&)> beforePrepare;
  // Runs when a page's bands are all placed, before the page controls are drawn.
  std::function<void(Report&, const PageEvent&)> pageFinished;

  // Adds a band of kind (not Detail: details belong to a SubDetail). Bands of one
  // kind print in the order they were added.
  Band& AddBand(BandKind kind, double designHeight);
  SubDetail& AddSubDetail();

  // Controls drawn behind the bands of every page (a watermark), placed from the
  // top-left corner of the area inside the margins.
  template <class T, class... Args>
  T* AddPageControl(Args&&... args) {
    return pageControls_.Add<T>(std::forward<Args>(args)...);
  }
  const Band& PageControls() const { return pageControls_; }

  const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }
  const std::vector<std::unique_ptr<SubDetail>>& SubDetails() const { return subDetails_; }

  // The area inside the margins, in report units from the paper's corner.
  QRectF ContentArea() const;

 private:
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<SubDetail>> subDetails_;
  Band pageControls_{BandKind::PageHeader, 0};
};

}  // namespace danfe::motor
