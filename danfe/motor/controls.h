// The controls a band is made of. Each sits at a rectangle in report units inside its
// band (left, top, width, height) and is drawn in the band's order, later controls in
// front. Layout code creates them through Band (band.h), keeps the returned pointer
// and changes texts, fonts, positions and visibility in the band's events.
//
// Texts are not clipped to their rectangle (clipping every text costs a clip path in a
// PDF); a layout keeps texts inside their boxes by width, font or a memo's lines.
//
// Growth: a Label with autoSize and a Memo with grows take the height of their lines.
// The band grows by the most any of its visible controls grew, and a control anchored
// to the bottom (VerticalAnchor) follows: Bottom moves down by that growth, Stretch
// gets taller by it. That is how the lines framing a growing memo keep framing it.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

#include "danfe/motor/barcode.h"
#include "danfe/motor/draw_list.h"
#include "danfe/motor/fonts.h"

namespace danfe::motor {

enum class VerticalAnchor {
  Top,      // stays where it was designed
  Bottom,   // keeps its distance to the band's bottom
  Stretch,  // top stays, bottom keeps its distance to the band's bottom
};

// The smallest font height (units) a text is made to fit a box with: 5.25 pt, the first
// whole unit at or above the 5 pt of a DANFE's smallest captions; nothing prints smaller.
inline constexpr int kMinimumLegibleHeight = 7;

// Where a control draws: the page's operation list and the band's growth.
struct RenderTarget {
  std::vector<DrawOp>& ops;
  FontBook& fonts;
  QPointF origin;  // the band's top-left corner on the paper
  double growth;   // how much taller than designed the band prints
  // What drawing changed from what the layout asked for (a text shortened, a font
  // made smaller, a character replaced), in words for the user; null: not collected.
  QStringList* warnings = nullptr;

  void Warn(const QString& warning) const {
    if (warnings != nullptr && !warnings->contains(warning)) warnings->append(warning);
  }
};

class Control {
 public:
  explicit Control(const QRectF& rectangle) : rect(rectangle) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QRectF rect;  // in the band, report units
  bool visible = true;
  VerticalAnchor anchor = VerticalAnchor::Top;

  // The height the control prints at: rect.height() unless its content makes it grow.
  virtual double ContentHeight(FontBook&) const { return rect.height(); }
  // Appends the control's drawing; called only for visible controls.
  virtual void Render(RenderTarget& target) const = 0;

 protected:
  // rect on the paper once the band's growth is applied by the anchor.
  QRectF Placed(const RenderTarget& target) const;
  // spec's FontBook id, remembered while spec stays the same (a control has one font).
  int FontId(FontBook& fonts, const FontSpec& spec) const;

 private:
  mutable FontSpec fontSpec_;
  mutable int fontId_ = -1;
};

// A text as drawn to fit a box: the font it takes, its lines and their widths.
struct FittedText {
  int font = -1;
  QStringList lines;
  std::vector<double> widths;  // of each line in font
  bool shrunk = false;
  bool cut = false;
};

// One or more lines of text (split at line breaks only, never wrapped).
class Label : public Control {
 public:
  Label(const QRectF& rectangle, const QString& caption) : Control(rectangle), text(caption) {}

  QString text;   // may hold kPageNumberField / kPageCountField
  FontSpec font;
  QColor color = Qt::black;
  QColor background;  // invalid: transparent
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  // Width and height follow the text; left, right or centre (by alignment) stays put.
  bool autoSize = false;
  // Keeps the text inside rect.width() (also when autoSize): a wider text is drawn in
  // a smaller font, down to minimumHeight; then, when wrapHeight leaves room for more
  // lines above the box's bottom (or, autoSize, always: the label grows down), wrapped
  // at its blanks and separators; only then cut with "…". A smaller font or a cut is a
  // warning: the paper no longer shows the text as the layout set it.
  bool fitToBox = false;
  int minimumHeight = kMinimumLegibleHeight;
  double wrapHeight = 0;  // room for wrapped lines, ending at rect's bottom; 0: none
  // false: never wrapped, even when autoSize (a number split over two lines reads as two
  // numbers); a text too wide at minimumHeight is then cut, and its box must be made to fit.
  bool wraps = true;

  double ContentHeight(FontBook& fonts) const override;
  void Render(RenderTarget& target) const override;
  // Width of the widest line in font.
  double TextWidth(FontBook& fonts) const;

 private:
  double WrapRoom() const {
    if (!wraps) return 0;
    return autoSize ? std::numeric_limits<double>::infinity() : wrapHeight;
  }
  // shown fitted to rect.width(), kept until what it depends on changes: measuring is
  // most of what preparing a page costs, and a growing label is asked for its height
  // before it is drawn.
  const FittedText& Fit(FontBook& fonts, const QString& shown, int fontId) const;

  struct FitKey {
    QString text;
    int font = -1;
    double width = -1;
    double room = -1;
    int minimum = -1;
    friend bool operator==(const FitKey&, const FitKey&) = default;
  };
  mutable FitKey fitKey_;
  mutable FittedText fitted_;
};

// Text wrapped at word boundaries into the control's width. Only whole lines print:
// a memo that does not grow shows as many lines as fit in its height.
class Memo : public Control {
 public:
  Memo(const QRectF& rectangle, const QString& content) : Control(rectangle), text(content) {}

  QString text;  // line breaks start new lines
  FontSpec font;
  QColor color = Qt::black;
  QColor background;  // invalid: transparent
  Qt::Alignment alignment = Qt::AlignLeft;  // horizontal only
  bool wordWrap = true;
  bool grows = false;  // height follows the lines (and the band grows with it)
  // A memo that does not grow and has more lines than its height shows is drawn in a
  // smaller font, down to minimumHeight, and only then its last line is cut with "…";
  // each a warning.
  bool fitToBox = false;
  int minimumHeight = kMinimumLegibleHeight;

  // The lines the memo prints, wrapped to rect.width(); cached until text, width or
  // font change.
  const QStringList& Lines(FontBook& fonts) const;
  double ContentHeight(FontBook& fonts) const override;
  void Render(RenderTarget& target) const override;

 private:
  mutable QStringList lines_;
  mutable std::vector<char32_t> replaced_;  // characters of text no face draws
  mutable QString wrappedText_;
  mutable double wrappedWidth_ = -1;
  mutable int wrappedFont_ = -1;
  mutable bool wrappedWrap_ = true;
};

// A straight line between two points of the band.
class Line : public Control {
 public:
  Line(const QPointF& from, const QPointF& to)
      : Control(QRectF(from, to).normalized()), p1(from), p2(to) {}

  QPointF p1, p2;  // these draw; rect is only their bounding box
  double width = 1;
  QColor color = Qt::black;
  Qt::PenStyle style = Qt::SolidLine;

  void Render(RenderTarget& target) const override;
};

// A rectangle's border, on the sides asked for.
class Frame : public Control {
 public:
  enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
  explicit Frame(const QRectF& rectangle) : Control(rectangle) {}

  int sides = All;
  double width = 1;
  QColor color = Qt::black;

  void Render(RenderTarget& target) const override;
};

class FilledRect : public Control {
 public:
  FilledRect(const QRectF& rectangle, const QColor& fill) : Control(rectangle), color(fill) {}

  QColor color;

  void Render(RenderTarget& target) const override;
};

class Image : public Control {
 public:
  enum class Fit {
    Center,   // natural size (one pixel per unit), centred, cut to the rectangle
    Scale,    // as large as fits keeping its proportions, centred
    Stretch,  // fills the rectangle
  };
  explicit Image(const QRectF& rectangle) : Control(rectangle) {}

  QImage image;  // null: nothing is drawn
  Fit fit = Fit::Scale;

  void Render(RenderTarget& target) const override;
};

// Code 128 of data, drawn as vector bars filling the rectangle less margin on every
// side. Invalid data draws nothing.
class Barcode : public Control {
 public:
  Barcode(const QRectF& rectangle, const QByteArray& content) : Control(rectangle), data(content) {}

  QByteArray data;
  double margin = 0;  // report units on each side
  QColor color = Qt::black;
  bool showText = false;  // the data under the bars
  FontSpec textFont;

  void Render(RenderTarget& target) const override;

 private:
  mutable QByteArray encodedData_;
  mutable Code128 encoded_;
};

}  // namespace danfe::motor
