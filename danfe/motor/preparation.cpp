#include "danfe/motor/preparation.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "danfe/motor/fonts.h"

namespace danfe::motor {

namespace {

// Heights are sums of floats: this close counts as fitting.
constexpr double kSlack = 1e-6;

// The vertical extent of what must not be cut (a text line, a picture, barcode bars);
// empty for lines and frames, which can be.
std::pair<double, double> Unbreakable(const DrawOp& op) {
  if (const auto* text = std::get_if<TextOp>(&op)) return {text->rect.top(), text->rect.bottom()};
  if (const auto* image = std::get_if<ImageOp>(&op)) return {image->clip.top(), image->clip.bottom()};
  if (const auto* bars = std::get_if<BarsOp>(&op)) {
    double top = 0, bottom = 0;
    for (size_t i = 0; i < bars->bars.size(); ++i) {
      top = i == 0 ? bars->bars[i].top() : std::min(top, bars->bars[i].top());
      bottom = i == 0 ? bars->bars[i].bottom() : std::max(bottom, bars->bars[i].bottom());
    }
    return {top, bottom};
  }
  return {0, 0};
}

// The lowest y in (from, limit] that no unbreakable drawing crosses; from when none.
double SafeCut(const std::vector<DrawOp>& ops, double from, double limit) {
  double cut = limit;
  for (bool moved = true; moved && cut > from + kSlack;) {
    moved = false;
    for (const DrawOp& op : ops) {
      const auto [top, bottom] = Unbreakable(op);
      if (top < cut - kSlack && bottom > cut + kSlack) {
        cut = top;
        moved = true;
      }
    }
  }
  return std::max(cut, from);
}

// What of op lies in the strip [from, to] of a band's drawing; nothing when none does.
// Texts, pictures and bars go whole to the strip their top is in; lines and boxes are
// cut to the strip, a box keeping all its sides so it closes on both pages.
std::optional<DrawOp> PartOf(const DrawOp& op, double from, double to) {
  auto starts = [&](double top) { return top >= from - kSlack && top < to - kSlack; };
  if (const auto* line = std::get_if<LineOp>(&op)) {
    double y1 = line->line.y1(), y2 = line->line.y2();
    const double low = std::min(y1, y2), high = std::max(y1, y2);
    if (high < from - kSlack || low > to + kSlack) return std::nullopt;
    if (low == high) return op;  // a horizontal line on the cut closes both parts
    LineOp part = *line;
    const double ta = std::clamp((from - y1) / (y2 - y1), 0.0, 1.0);
    const double tb = std::clamp((to - y1) / (y2 - y1), 0.0, 1.0);
    part.line = QLineF(line->line.pointAt(std::min(ta, tb)), line->line.pointAt(std::max(ta, tb)));
    if (part.line.length() <= kSlack) return std::nullopt;
    return part;
  }
  if (const auto* rect = std::get_if<RectOp>(&op)) {
    if (rect->rect.bottom() < from - kSlack || rect->rect.top() > to + kSlack) return std::nullopt;
    RectOp part = *rect;
    part.rect.setTop(std::max(rect->rect.top(), from));
    part.rect.setBottom(std::min(rect->rect.bottom(), to));
    if (part.rect.height() <= kSlack && rect->rect.height() > kSlack) return std::nullopt;
    return part;
  }
  if (starts(Unbreakable(op).first)) return op;
  return std::nullopt;
}

void MoveDown(DrawOp& op, double dy) {
  std::visit(
      [dy](auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, TextOp>) {
          o.rect.translate(0, dy);
          o.baseline.ry() += dy;
        } else if constexpr (std::is_same_v<T, LineOp>) {
          o.line.translate(0, dy);
        } else if constexpr (std::is_same_v<T, RectOp>) {
          o.rect.translate(0, dy);
        } else if constexpr (std::is_same_v<T, ImageOp>) {
          o.target.translate(0, dy);
          o.clip.translate(0, dy);
        } else {
          for (QRectF& bar : o.bars) bar.translate(0, dy);
        }
      },
      op);
}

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
    flowTop_ = y_;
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

  // A title, detail or summary band: on this page when it fits, else whole on the next;
  // one taller than a whole page's room is split between pages (a legal document may
  // not lose its tail).
  void Flow(Band& band, int record) {
    PrintEvent event{pageNumber_, record};
    if (!Ask(band, event)) return;
    const double height = band.MeasuredHeight(fonts_);
    if (flowed_ && y_ + height > limit_ + kSlack && height <= limit_ - flowTop_ + kSlack) {
      FinishPage();
      StartPage();
      event.pageNumber = pageNumber_;
    }
    if (y_ + height <= limit_ + kSlack) Place(band, height, event);
    else PlaceSplit(band, height, event);
    flowed_ = true;
  }

  // Prints band over as many pages as it needs, each part cut where no text, picture
  // or barcode crosses the cut; frames and lines crossing it are closed on both sides.
  void PlaceSplit(Band& band, double height, PrintEvent& event) {
    std::vector<DrawOp> ops;
    band.Render(ops, fonts_, QPointF(area_.left(), 0), height, &Page().warnings);
    double done = 0;
    for (;;) {
      const double room = limit_ - y_;
      if (height - done <= room + kSlack) {
        PlacePart(band, ops, done, height);
        break;
      }
      double cut = SafeCut(ops, done, done + room);
      if (cut <= done + kSlack) {
        if (flowed_) {  // nothing fits under what the page holds: start on a fresh page
          FinishPage();
          StartPage();
          event.pageNumber = pageNumber_;
          flowed_ = false;
          continue;
        }
        cut = done + room;  // a single line taller than a page: cut it
      }
      PlacePart(band, ops, done, cut);
      flowed_ = true;
      FinishPage();
      StartPage();
      event.pageNumber = pageNumber_;
      done = cut;
    }
    if (band.afterPrint) band.afterPrint(band, event);
  }

  // Draws the part [from, to) of a band's drawing (y from the band's top) at y_.
  void PlacePart(const Band& band, const std::vector<DrawOp>& ops, double from, double to) {
    const double shift = y_ - from;
    std::vector<DrawOp>& page = Page().ops;
    for (const DrawOp& op : ops)
      if (std::optional<DrawOp> part = PartOf(op, from, to)) {
        MoveDown(*part, shift);
        page.push_back(std::move(*part));
      }
    Page().bands.push_back(BandPlacement{&band, QRectF(QPointF(area_.left(), y_), QSizeF(area_.width(), to - from))});
    y_ += to - from;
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
  double flowTop_ = 0;   // where the page's first title, detail or summary band starts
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
