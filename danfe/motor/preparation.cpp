#include "danfe/motor/preparation.h"

#include <algorithm>

#include "danfe/motor/fonts.h"

namespace danfe::motor {

namespace {

// Lays out one report, appending its pages to a document.
class PageFiller {
 public:
  PageFiller(Report& report, int reportIndex, std::vector<PreparedPage>& pages)
      : report_(report), reportIndex_(reportIndex), pages_(pages), fonts_(FontBook::Instance()),
        firstPage_(static_cast<int>(pages.size())) {}

  void Run() {
    if (report_.beforePrepare) report_.beforePrepare(report_);
    area_ = report_.ContentArea();  // the event may have set the margins
    StartPage();
    for (Band* band : OfKind(BandKind::Title)) Flow(*band, -1);
    titlesDone_ = true;
    PrintColumnHeaders();
    for (const auto& subDetail : report_.SubDetails()) {
      if (!subDetail->onRecord) continue;
      for (int record = 0; subDetail->onRecord(record); ++record)
        for (const auto& band : subDetail->Bands()) Flow(*band, record);
    }
    for (Band* band : OfKind(BandKind::Summary)) Flow(*band, -1);
    FinishPage();
    const int count = static_cast<int>(pages_.size()) - firstPage_;
    for (size_t i = static_cast<size_t>(firstPage_); i < pages_.size(); ++i) pages_[i].pageCount = count;
  }

 private:
  struct Footer {
    Band* band;
    double height;
    PrintEvent event;
  };

  std::vector<Band*> OfKind(BandKind kind) const {
    std::vector<Band*> bands;
    for (const auto& band : report_.Bands())
      if (band->kind == kind) bands.push_back(band.get());
    return bands;
  }

  PreparedPage& Page() { return pages_.back(); }

  // Runs the band's before-print event; false when the band does not print now.
  bool Ask(Band& band, PrintEvent& event) {
    if (!band.visible) return false;
    if (band.beforePrint) band.beforePrint(band, event);
    return event.print && band.visible;
  }

  void Place(Band& band, double height, const PrintEvent& event) {
    const QPointF origin(area_.left(), y_);
    band.Render(Page().ops, fonts_, origin, height, &Page().warnings);
    Page().bands.push_back(BandPlacement{&band, QRectF(origin, QSizeF(area_.width(), height))});
    y_ += height;
    if (band.afterPrint) band.afterPrint(band, event);
  }

  void StartPage() {
    PreparedPage page;
    page.report = reportIndex_;
    page.pageNumber = pageNumber_ = static_cast<int>(pages_.size()) - firstPage_ + 1;
    pages_.push_back(std::move(page));
    y_ = area_.top();
    flowed_ = false;
    columnHeadersDone_ = false;
    for (Band* band : OfKind(BandKind::PageHeader)) {
      PrintEvent event{pageNumber_, -1};
      if (Ask(*band, event)) Place(*band, band->MeasuredHeight(fonts_), event);
    }
    footers_.clear();
    double reserved = 0;
    for (const auto& band : report_.Bands()) {
      if (band->kind != BandKind::PageFooter && band->kind != BandKind::PageFooterAtBottom) continue;
      PrintEvent event{pageNumber_, -1};
      if (!Ask(*band, event)) continue;
      footers_.push_back(Footer{band.get(), band->MeasuredHeight(fonts_), event});
      reserved += footers_.back().height;
    }
    limit_ = area_.bottom() - reserved;
    if (titlesDone_) PrintColumnHeaders();
  }

  void PrintColumnHeaders() {
    if (columnHeadersDone_) return;
    columnHeadersDone_ = true;
    for (Band* band : OfKind(BandKind::ColumnHeader)) {
      PrintEvent event{pageNumber_, -1};
      if (Ask(*band, event)) Place(*band, band->MeasuredHeight(fonts_), event);
    }
  }

  // Footers that follow the content first, then the rest stacked against the foot.
  void FinishPage() {
    const auto atBottom = std::find_if(footers_.begin(), footers_.end(), [](const Footer& footer) {
      return footer.band->kind == BandKind::PageFooterAtBottom;
    });
    for (auto footer = footers_.begin(); footer != atBottom; ++footer)
      Place(*footer->band, footer->height, footer->event);
    double stacked = 0;
    for (auto footer = atBottom; footer != footers_.end(); ++footer) stacked += footer->height;
    y_ = area_.bottom() - stacked;  // even under a band taller than the page
    for (auto footer = atBottom; footer != footers_.end(); ++footer)
      Place(*footer->band, footer->height, footer->event);

    if (report_.pageFinished) report_.pageFinished(report_, PageEvent{pageNumber_, Page()});
    std::vector<DrawOp> behind;
    report_.PageControls().Render(behind, fonts_, area_.topLeft(), 0, &Page().warnings);
    if (!behind.empty()) {
      std::vector<DrawOp>& ops = Page().ops;
      ops.insert(ops.begin(), std::make_move_iterator(behind.begin()), std::make_move_iterator(behind.end()));
    }
  }

  // A title, detail or summary band: on this page when it fits, else whole on the next.
  void Flow(Band& band, int record) {
    PrintEvent event{pageNumber_, record};
    if (!Ask(band, event)) return;
    const double height = band.MeasuredHeight(fonts_);
    if (flowed_ && y_ + height > limit_) {
      FinishPage();
      StartPage();
      event.pageNumber = pageNumber_;
    }
    Place(band, height, event);
    flowed_ = true;
  }

  Report& report_;
  const int reportIndex_;
  std::vector<PreparedPage>& pages_;
  FontBook& fonts_;
  QRectF area_;
  const int firstPage_;  // index in pages_ of the report's first page

  int pageNumber_ = 0;
  double y_ = 0;      // top of the next band on the page
  double limit_ = 0;  // lowest bottom a flowing band may reach on the page
  bool flowed_ = false;  // a title, detail or summary band is on the page
  bool titlesDone_ = false;
  bool columnHeadersDone_ = false;
  std::vector<Footer> footers_;
};

}  // namespace

PreparedDocument Prepare(std::span<Report* const> reports) {
  PreparedDocument document;
  if (!reports.empty()) document.title = reports.front()->title;
  for (size_t i = 0; i < reports.size(); ++i)
    PageFiller(*reports[i], static_cast<int>(i), document.pages).Run();
  return document;
}

PreparedDocument Prepare(Report& report) {
  Report* const one[] = {&report};
  return Prepare(one);
}

}  // namespace danfe::motor
