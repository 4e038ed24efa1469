/*
 * Turns the controls of a band into drawing operations on paper coordinates, appended to the
 * target's list in the order they must be painted. Each control first places its rectangle with
 * the band's origin and growth, then pushes backgrounds before the text over them. Labels and
 * memos also choose a font and lines that fit, through the measuring and wrapping helpers at the
 * top. Height queries and drawing share mutable caches inside each control, so asking for a height
 * first makes the later drawing cheaper. Changes the reader of the paper should know of are
 * reported while drawing, not while measuring.
 */
#include "danfe/motor/controls.h"

#include <algorithm>
#include <cmath>

#include "danfe/motor/printable_text.h"

namespace danfe::motor {

namespace {

// Lines that are this close to fitting count as fitting: heights are sums of floats.
constexpr double kFitSlack = 1e-6;

// The code point is written in hexadecimal, padded to four digits: 0x41 gives U+0041, 0x1F600
// gives U+1F600.
void WarnReplaced(const RenderTarget& target, char32_t c) {
  target.Warn(QStringLiteral("Caractere U+%1 sem fonte que o desenhe: impresso como %2")
                  .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                       QString(QChar(kReplacementMark))));
}

// Empty lines are kept, and an empty text gives one empty line, so the result has at least one
// entry.
QStringList SplitLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

// The text drawn of text (printable_text.h); what no face has is told to the user when
// target is given.
QString Shown(const QString& text, const FontEntry& entry, const RenderTarget* target) {
  std::vector<char32_t> replaced;
  QString shown = PrintableText(text, entry, target != nullptr ? &replaced : nullptr);
  for (const char32_t c : replaced) WarnReplaced(*target, c);
  return shown;
}

// Marks a text whose final wording is known only per page; the PDF writer then fills in the
// numbers and computes the baseline again.
bool HasPageFields(const QString& text) {
  return text.contains(QStringView(kPageNumberField)) || text.contains(QStringView(kPageCountField));
}

// Left-aligned text needs no measuring: most captions and values of a form.
// knownWidth: the text's width when the caller measured it already; below 0: unknown.
void AddText(RenderTarget& target, const QRectF& rect, const QString& text, int font,
             const QColor& color, Qt::Alignment alignment, double knownWidth = -1) {
  // Only the horizontal alignment is taken over: callers have already placed rect, one line high,
  // so the text is simply centred in it vertically.
  const int flags = static_cast<int>(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  const FontEntry& entry = target.fonts.Entry(font);
  const bool measured = (flags & (Qt::AlignRight | Qt::AlignHCenter)) != 0;
  const double width = !measured ? 0 : knownWidth >= 0 ? knownWidth : entry.metrics.horizontalAdvance(text);
  target.ops.push_back(TextOp{rect, Baseline(rect, flags, width, entry.metrics.ascent(), entry.lineHeight),
                              text, font, color, flags, HasPageFields(text)});
}

// Greedy word wrap of one paragraph; a word wider than the line is cut where it must.
void WrapParagraph(const QString& paragraph, double width, const QFontMetricsF& metrics,
                   QStringList& out) {
  // An empty paragraph still adds its empty line, so blank lines count towards the height.
  if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width + kFitSlack) {
    out.append(paragraph);
    return;
  }
  const double space = metrics.horizontalAdvance(QLatin1Char(' '));
  QString line;
  double lineWidth = 0;
  const QStringList words = paragraph.split(QLatin1Char(' '));
  for (const QString& word : words) {
    double wordWidth = metrics.horizontalAdvance(word);
    // The line's width is summed from word widths instead of measuring the growing line again for
    // each word.
    const double joined = line.isEmpty() ? wordWidth : lineWidth + space + wordWidth;
    if (joined <= width + kFitSlack) {
      if (!line.isEmpty()) line += QLatin1Char(' ');
      line += word;
      lineWidth = joined;
      continue;
    }
    if (!line.isEmpty()) out.append(line);
    line.clear();
    lineWidth = 0;
    QString rest = word;
    // Each round takes at least one character, so the loop ends even when a single character is
    // wider than width. With width 10 and characters 3 wide, "abcdefg" gives "abc" and "def", and
    // "g" stays as the open line that the next words may join.
    while (wordWidth > width + kFitSlack && rest.size() > 1) {
      qsizetype take = 1;
      while (take < rest.size() && metrics.horizontalAdvance(rest.left(take + 1)) <= width + kFitSlack)
        ++take;
      out.append(rest.left(take));
      rest = rest.mid(take);
      wordWidth = metrics.horizontalAdvance(rest);
    }
    line = rest;
    lineWidth = wordWidth;
  }
  out.append(line);
}

// Wraps paragraph at its blanks, and a run without blanks (a number, an e-mail) after
// its separators ". , / - @": false when a piece alone is wider than width.
bool WrapAtBreaks(const QString& paragraph, double width, const QFontMetricsF& metrics, QStringList& out) {
  // "12.345/67" becomes "12.", "345/" and "67": the separator stays with the text before it, so no
  // line starts with one.
  QStringList pieces;  // each ends where a line may break; blanks stay at their ends
  qsizetype start = 0;
  for (qsizetype i = 0; i < paragraph.size(); ++i) {
    const QChar c = paragraph.at(i);
    if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
        c == QLatin1Char('-') || c == QLatin1Char('@')) {
      pieces.append(paragraph.mid(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < paragraph.size()) pieces.append(paragraph.mid(start));
  QString line;
  for (const QString& piece : pieces) {
    // By now out may already hold lines, so a caller that gets false must throw the list away;
    // FitToWidth passes a fresh one for each attempt.
    if (metrics.horizontalAdvance(piece.trimmed()) > width + kFitSlack) return false;
    const QString joined = line + piece;
    // Pieces are joined while they fit, measured without the blanks at the ends, which are not
    // printed. With room for seven characters of equal width, "12.345/67" gives "12.345/" and
    // "67"; with room for five, all three pieces stand alone.
    if (line.isEmpty() || metrics.horizontalAdvance(joined.trimmed()) <= width + kFitSlack) {
      line = joined;
      continue;
    }
    out.append(line.trimmed());
    line = piece;
  }
  if (!line.isEmpty()) out.append(line.trimmed());
  return true;
}

// line, or as much of it as fits in width followed by "…".
QString Ellipsized(QString line, double width, const QFontMetricsF& metrics, bool always) {
  const QChar ellipsis(0x2026);
  // With always, even a line that fits gets the mark: Memo uses it on its last visible line, where
  // the mark stands for the lines dropped after it.
  if (!always && metrics.horizontalAdvance(line) <= width + kFitSlack) return line;
  while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width + kFitSlack) line.chop(1);
  while (line.endsWith(QLatin1Char(' '))) line.chop(1);
  return line + ellipsis;
}

using Fitted = FittedText;

// Entry i belongs to line i; Label::Render indexes both with the same number.
std::vector<double> Widths(const QStringList& lines, const QFontMetricsF& metrics) {
  std::vector<double> widths;
  widths.reserve(static_cast<size_t>(lines.size()));
  for (const QString& line : lines) widths.push_back(metrics.horizontalAdvance(line));
  return widths;
}

// The largest font of spec's face, not above spec.height nor below minimum, whose
// lines keep within width; else the lines wrapped at blanks and separators into room
// (when room holds two lines or more); else, at minimum, the lines cut with "…".
// fontId is spec's: most texts fit, and then nothing else is looked up or measured.
Fitted FitToWidth(FontBook& fonts, FontSpec spec, int fontId, const QStringList& lines, double width,
                  double room, int minimum) {
  // spec is this function's own copy and its height is overwritten by every attempt, so the height
  // asked for is kept here.
  const int original = spec.height;
  int id = fontId;
  std::vector<double> widths = Widths(lines, fonts.Entry(id).metrics);
  const double widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  // The usual way out, with neither shrunk nor cut set, so nothing is reported.
  if (widest <= width + kFitSlack) return Fitted{id, lines, std::move(widths)};
  // Advances grow with the height: start from the estimate, one unit at a time down.
  int height = std::min(original - 1, static_cast<int>(std::floor(original * width / widest)) + 1);
  for (; height >= minimum; --height) {
    spec.height = height;
    id = fonts.Id(spec);
    widths = Widths(lines, fonts.Entry(id).metrics);
    if (*std::max_element(widths.begin(), widths.end()) <= width + kFitSlack)
      return Fitted{id, lines, std::move(widths), true};
  }
  // Wrapped at blanks and separators first; a run without any (a long registration
  // number) is broken where it must rather than cut.
  if (lines.size() == 1 && room > 0) {
    // All heights are tried with breaks at separators before any is tried with breaks inside a
    // run: a smaller font is preferred to a split number. Each pass starts again at the original
    // height, since wrapped lines may fit at full size.
    for (const bool anywhere : {false, true}) {
      for (height = original; height >= minimum; --height) {
        spec.height = height;
        id = fonts.Id(spec);
        const FontEntry& entry = fonts.Entry(id);
        // Wrapping is pointless unless two lines fit. With room for 20, a line height of 12 is
        // passed over and one of 10 is tried. An autoSize label has infinite room, so there only
        // the width decides.
        if (2 * entry.lineHeight > room + kFitSlack) continue;
        QStringList wrapped;
        if (anywhere) WrapParagraph(lines.front(), width, entry.metrics, wrapped);
        else if (!WrapAtBreaks(lines.front(), width, entry.metrics, wrapped)) continue;
        // Text wrapped at its original height is not marked as shrunk, so wrapping alone gives no
        // warning.
        if (static_cast<double>(wrapped.size()) * entry.lineHeight <= room + kFitSlack)
          return Fitted{id, wrapped, Widths(wrapped, entry.metrics), height < original};
      }
    }
  }
  // The lower of the two, so that a font designed smaller than minimum is not enlarged.
  spec.height = std::min(original, minimum);
  id = fonts.Id(spec);
  // Lines that fit stay whole; only the wider ones get the "…".
  Fitted cut{id, {}, {}, original > minimum, true};
  for (const QString& line : lines) cut.lines.append(Ellipsized(line, width, fonts.Entry(id).metrics, false));
  cut.widths = Widths(cut.lines, fonts.Entry(id).metrics);
  return cut;
}

// Line breaks become blanks and the text stops after 60 characters, to keep a warning short.
QString Quoted(const QString& text) {
  constexpr qsizetype kShown = 60;
  QString shown = text;
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (shown.size() > kShown) shown = shown.left(kShown) + QChar(0x2026);
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

// At most one warning per text: a cut hides the shrinking that came before it. The text quoted is
// the layout's, not the shortened one.
void WarnFitted(const RenderTarget& target, const Fitted& fitted, const QString& text) {
  if (fitted.cut)
    target.Warn(QStringLiteral("Texto encurtado para caber no quadro: ") + Quoted(text));
  else if (fitted.shrunk)
    target.Warn(QStringLiteral("Fonte reduzida para caber no quadro: ") + Quoted(text));
}

}  // namespace

// The test for a negative id forces the first lookup even when spec equals a default FontSpec. The
// id is kept without its book, so a control must stay with one FontBook.
int Control::FontId(FontBook& fonts, const FontSpec& spec) const {
  if (fontId_ < 0 || !(spec == fontSpec_)) {
    fontId_ = fonts.Id(spec);
    fontSpec_ = spec;
  }
  return fontId_;
}

// With origin 100, a rectangle from 10 to 30 and growth 5, Top gives 110 to 130, Bottom 115 to 135
// and Stretch 110 to 135.
QRectF Control::Placed(const RenderTarget& target) const {
  QRectF placed = rect.translated(target.origin);
  if (anchor == VerticalAnchor::Bottom) placed.translate(0, target.growth);
  if (anchor == VerticalAnchor::Stretch) placed.setHeight(placed.height() + target.growth);
  return placed;
}

// Measures in the font as set, before any fitting, and without a target so that replaced
// characters are not reported from here.
double Label::TextWidth(FontBook& fonts) const {
  const FontEntry& entry = fonts.Entry(FontId(fonts, font));
  double widest = 0;
  for (const QString& line : SplitLines(Shown(text, entry, nullptr)))
    widest = std::max(widest, entry.metrics.horizontalAdvance(line));
  return widest;
}

double Label::ContentHeight(FontBook& fonts) const {
  if (!autoSize) return rect.height();
  const FontEntry& normal = fonts.Entry(FontId(fonts, font));
  const QString shown = Shown(text, normal, nullptr);
  // Goes through the same Fit as Render, so the height the band reserves is that of the lines
  // later drawn.
  if (fitToBox && rect.width() > 0) {
    const FittedText& fitted = Fit(fonts, shown, FontId(fonts, font));
    return static_cast<double>(fitted.lines.size()) * fonts.Entry(fitted.font).lineHeight;
  }
  return static_cast<double>(shown.count(QLatin1Char('\n')) + 1) * normal.lineHeight;
}

// The result is a reference into the label's cache and changes with the next call that has a
// different key. Callers ask only when the width is above 0, so the default key's -1 cannot match
// and the first call computes.
const FittedText& Label::Fit(FontBook& fonts, const QString& shown, int fontId) const {
  FitKey key{shown, fontId, rect.width(), WrapRoom(), minimumHeight};
  // fontId stands for font in the key, and shown already has its replacements made, so a change to
  // either leads to a new fit.
  if (!(key == fitKey_)) {
    fitted_ = FitToWidth(fonts, font, fontId, SplitLines(shown), rect.width(), WrapRoom(), minimumHeight);
    fitKey_ = std::move(key);
  }
  return fitted_;
}

void Label::Render(RenderTarget& target) const {
  int fontId = FontId(target.fonts, font);
  const QString shown = Shown(text, target.fonts.Entry(fontId), &target);
  QStringList lines = SplitLines(shown);
  const std::vector<double>* widths = nullptr;
  QRectF box = Placed(target);
  bool wrapped = false;
  if (fitToBox && box.width() > 0) {
    const FittedText& fitted = Fit(target.fonts, shown, fontId);
    WarnFitted(target, fitted, text);
    // More lines than the text's own breaks give means that FitToWidth wrapped it.
    wrapped = fitted.lines.size() > lines.size();
    fontId = fitted.font;
    lines = fitted.lines;
    widths = &fitted.widths;
  }
  const FontEntry& entry = target.fonts.Entry(fontId);
  const double blockHeight = static_cast<double>(lines.size()) * entry.lineHeight;
  if (wrapped && !autoSize) {
    box = QRectF(box.left(), box.bottom() - wrapHeight, box.width(), wrapHeight);
  } else if (autoSize) {
    // A fitted label never gets wider than its box; without fitting, the text's full width counts,
    // even beyond the box.
    const double w = widths != nullptr && !widths->empty()
                         ? std::min(box.width(), *std::max_element(widths->begin(), widths->end()))
                         : TextWidth(target.fonts);
    box = QRectF(AlignedLeft(static_cast<int>(alignment), box.left(), box.width(), w), box.top(), w, blockHeight);
  }
  // Pushed once the box has its final size and before the text, so it covers just the label and
  // lies behind the letters. The invalid border colour and zero sides leave a fill only.
  if (background.isValid()) target.ops.push_back(RectOp{box, background, QColor(), 0, 0});
  double top = box.top();
  // Wrapped lines rest on the strip's bottom whatever the alignment says. An autoSize box is
  // exactly as tall as its lines, so vertical alignment moves nothing there.
  if ((wrapped && !autoSize) || (alignment & Qt::AlignBottom)) top = box.bottom() - blockHeight;
  else if (alignment & Qt::AlignVCenter) top = box.top() + (box.height() - blockHeight) / 2;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but still takes its height below.
    if (!lines[i].isEmpty())
      AddText(target, QRectF(box.left(), top, box.width(), entry.lineHeight), lines[i], fontId, color,
              alignment, widths != nullptr ? (*widths)[static_cast<size_t>(i)] : -1);
    top += entry.lineHeight;
  }
}

// Wraps again only when font, width, wrapping or text differ from the last time; the font id
// starts at -1, so the first call does the work. The reference is to the cache and changes with
// the next wrapping.
const QStringList& Memo::Lines(FontBook& fonts) const {
  const int fontId = FontId(fonts, font);
  if (fontId == wrappedFont_ && rect.width() == wrappedWidth_ && wordWrap == wrappedWrap_ &&
      text == wrappedText_)
    return lines_;
  lines_.clear();
  replaced_.clear();
  const FontEntry& entry = fonts.Entry(fontId);
  const QFontMetricsF& metrics = entry.metrics;
  // The replaced characters are cached with the lines, so that Render can still report them when
  // ContentHeight did the wrapping earlier.
  for (const QString& paragraph : SplitLines(PrintableText(text, entry, &replaced_))) {
    if (wordWrap) WrapParagraph(paragraph, rect.width(), metrics, lines_);
    else lines_.append(paragraph);
  }
  wrappedFont_ = fontId;
  wrappedWidth_ = rect.width();
  wrappedText_ = text;
  wrappedWrap_ = wordWrap;
  return lines_;
}

// fitToBox plays no part for a growing memo: it makes room for its lines instead of shrinking
// them.
double Memo::ContentHeight(FontBook& fonts) const {
  if (!grows) return rect.height();
  return static_cast<double>(Lines(fonts).size()) * fonts.Entry(FontId(fonts, font)).lineHeight;
}

void Memo::Render(RenderTarget& target) const {
  int fontId = FontId(target.fonts, font);
  // Points at the cached lines, and is moved to fitted below when a smaller font is needed; fitted
  // is declared out here so that it lives until the drawing.
  const QStringList* lines = &Lines(target.fonts);
  for (const char32_t c : replaced_) WarnReplaced(target, c);
  QRectF box = Placed(target);
  QStringList fitted;
  if (fitToBox && !grows) {
    const auto fits = [&](int id, const QStringList& wrapped) {
      return static_cast<double>(wrapped.size()) * target.fonts.Entry(id).lineHeight <= box.height() + kFitSlack;
    };
    if (!fits(fontId, *lines)) {
      FontSpec smaller = font;
      bool done = false;
      // One unit at a time downwards, wrapping anew at each height: a smaller font lowers the
      // lines and may also need fewer of them.
      for (smaller.height = font.height - 1; smaller.height >= minimumHeight && !done; --smaller.height) {
        const int id = target.fonts.Id(smaller);
        QStringList wrapped;
        // The replacements are made again for each font, without a target, since those of the
        // memo's own font were reported above.
        for (const QString& paragraph : SplitLines(Shown(text, target.fonts.Entry(id), nullptr))) {
          if (wordWrap) WrapParagraph(paragraph, box.width(), target.fonts.Entry(id).metrics, wrapped);
          else wrapped.append(paragraph);
        }
        if (fits(id, wrapped)) {
          // The id is kept, not smaller, whose height the loop lowers once more before it sees
          // done.
          fontId = id;
          fitted = std::move(wrapped);
          done = true;
          target.Warn(QStringLiteral("Fonte reduzida para caber no quadro: ") + Quoted(text));
        }
      }
      if (!done) {
        // Even the smallest font has too many lines: wrap with it and cut, without enlarging a
        // font designed below the minimum.
        smaller.height = std::min(font.height, minimumHeight);
        fontId = target.fonts.Id(smaller);
        const FontEntry& entry = target.fonts.Entry(fontId);
        for (const QString& paragraph : SplitLines(Shown(text, entry, nullptr))) {
          if (wordWrap) WrapParagraph(paragraph, box.width(), entry.metrics, fitted);
          else fitted.append(paragraph);
        }
        // Whole lines only; the slack keeps a box of 30 with lines of 10 at three when rounding
        // makes the quotient fall just short.
        const auto shown = static_cast<qsizetype>(std::floor(box.height() / entry.lineHeight + kFitSlack));
        if (shown > 0 && fitted.size() > shown) {
          fitted.resize(shown);
          fitted.back() = Ellipsized(fitted.back(), box.width(), entry.metrics, true);
          target.Warn(QStringLiteral("Texto encurtado para caber no quadro: ") + Quoted(text));
        }
      }
      lines = &fitted;
    }
  }
  const double lineHeight = target.fonts.Entry(fontId).lineHeight;
  // Replaces the height from Placed, a stretched one included, so that the background covers
  // exactly the lines.
  if (grows) box.setHeight(static_cast<double>(lines->size()) * lineHeight);
  if (background.isValid()) target.ops.push_back(RectOp{box, background, QColor(), 0, 0});
  const auto fitting = static_cast<qsizetype>(std::floor(box.height() / lineHeight + kFitSlack));
  const qsizetype shown = std::min(lines->size(), fitting);
  for (qsizetype i = 0; i < shown; ++i) {
    // Skipped lines keep their place, since the position comes from i.
    if ((*lines)[i].isEmpty()) continue;
    const QRectF lineRect(box.left(), box.top() + static_cast<double>(i) * lineHeight, box.width(),
                          lineHeight);
    AddText(target, lineRect, (*lines)[i], fontId, color, alignment);
  }
}

void Line::Render(RenderTarget& target) const {
  QPointF a = p1 + target.origin;
  QPointF b = p2 + target.origin;
  // The anchor is applied to the end points here because Placed moves only rect, which a line does
  // not draw from. Stretch moves the lower end, whichever point that is: from 0 to 50 with growth
  // 12, the line reaches 62.
  if (anchor == VerticalAnchor::Bottom) {
    a.ry() += target.growth;
    b.ry() += target.growth;
  } else if (anchor == VerticalAnchor::Stretch) {
    (a.y() > b.y() ? a : b).ry() += target.growth;
  }
  target.ops.push_back(LineOp{QLineF(a, b), width, color, style});
}

// The invalid fill leaves the inside untouched. The bits of sides are passed on as they are, so
// Side must keep the values the PDF writer tests.
void Frame::Render(RenderTarget& target) const {
  if (sides == 0) return;
  target.ops.push_back(RectOp{Placed(target), QColor(), color, width, sides});
}

void FilledRect::Render(RenderTarget& target) const {
  // A fill without border: the border colour is invalid and no side is set.
  target.ops.push_back(RectOp{Placed(target), color, QColor(), 0, 0});
}

void Image::Render(RenderTarget& target) const {
  if (image.isNull()) return;
  const QRectF box = Placed(target);
  // Center keeps this size, one unit per pixel. Scale fits a 200 by 100 image into a 50 by 50 box
  // as 50 by 25.
  QSizeF size = image.size();
  if (fit == Fit::Stretch) size = box.size();
  else if (fit == Fit::Scale) size.scale(box.size(), Qt::KeepAspectRatio);
  // Centred both ways: the 50 by 25 image starts 12.5 below the box's top. A natural size larger
  // than the box gives negative offsets, and box goes along in the operation as the clip that cuts
  // the overhang.
  const QRectF placed(box.left() + (box.width() - size.width()) / 2,
                      box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
  target.ops.push_back(ImageOp{placed, box, image});
}

void Barcode::Render(RenderTarget& target) const {
  // The second test covers a first call with empty data, which equals the initial encodedData_
  // although nothing was encoded yet. A failed encoding leaves its error set, so it is not
  // repeated until data changes.
  if (data != encodedData_ || (encoded_.bars.empty() && encoded_.error.isEmpty())) {
    encoded_ = EncodeCode128(data);
    encodedData_ = data;
  }
  if (!encoded_.ok()) return;
  const QRectF box = Placed(target);
  QRectF inner = box.adjusted(margin, margin, -margin, -margin);
  double textHeight = 0;
  int textFontId = -1;
  if (showText) {
    textFontId = FontId(target.fonts, textFont);
    textHeight = target.fonts.Entry(textFontId).lineHeight;
    // The text's line is taken from the height of the bars, so both stay within the margins.
    inner.setBottom(inner.bottom() - textHeight);
  }
  if (inner.width() <= 0 || inner.height() <= 0) return;
  // The two scales are independent, so the bars fill the space whatever the symbol's own
  // proportions: a symbol 200 wide in 300 units is drawn at 1.5.
  const double sx = inner.width() / encoded_.width;
  const double sy = inner.height() / encoded_.height;
  BarsOp op{{}, color};
  op.bars.reserve(encoded_.bars.size());
  for (const QRectF& bar : encoded_.bars)
    op.bars.emplace_back(inner.left() + bar.x() * sx, inner.top() + bar.y() * sy, bar.width() * sx,
                         bar.height() * sy);
  target.ops.push_back(std::move(op));
  // Starts at the bottom of the bars, in the strip set aside for it above.
  if (showText)
    AddText(target, QRectF(inner.left(), inner.bottom(), inner.width(), textHeight),
            QString::fromLatin1(data), textFontId, color, Qt::AlignHCenter);
}

}  // namespace danfe::motor
