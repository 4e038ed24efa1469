#include "danfe/motor/controls.h"

#include <algorithm>
#include <cmath>

#include "danfe/motor/printable_text.h"

namespace danfe::motor {

namespace {

// Lines that are this close to fitting count as fitting: heights are sums of floats.
constexpr double kFitSlack = 1e-6;

void WarnReplaced(const RenderTarget& target, char32_t c) {
  target.Warn(QStringLiteral("Caractere U+%1 sem fonte que o desenhe: impresso como %2")
                  .arg(QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                       QString(QChar(kReplacementMark))));
}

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

bool HasPageFields(const QString& text) {
  return text.contains(QStringView(kPageNumberField)) || text.contains(QStringView(kPageCountField));
}

// Left-aligned text needs no measuring: most captions and values of a form.
void AddText(RenderTarget& target, const QRectF& rect, const QString& text, int font,
             const QColor& color, Qt::Alignment alignment) {
  const int flags = static_cast<int>(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  const FontEntry& entry = target.fonts.Entry(font);
  const bool measured = (flags & (Qt::AlignRight | Qt::AlignHCenter)) != 0;
  const double width = measured ? entry.metrics.horizontalAdvance(text) : 0;
  target.ops.push_back(TextOp{rect, Baseline(rect, flags, width, entry.metrics.ascent(), entry.lineHeight),
                              text, font, color, flags, HasPageFields(text)});
}

// Greedy word wrap of one paragraph; a word wider than the line is cut where it must.
void WrapParagraph(const QString& paragraph, double width, const QFontMetricsF& metrics,
                   QStringList& out) {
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

}  // namespace

int Control::FontId(FontBook& fonts, const FontSpec& spec) const {
  if (fontId_ < 0 || !(spec == fontSpec_)) {
    fontId_ = fonts.Id(spec);
    fontSpec_ = spec;
  }
  return fontId_;
}

QRectF Control::Placed(const RenderTarget& target) const {
  QRectF placed = rect.translated(target.origin);
  if (anchor == VerticalAnchor::Bottom) placed.translate(0, target.growth);
  if (anchor == VerticalAnchor::Stretch) placed.setHeight(placed.height() + target.growth);
  return placed;
}

double Label::TextWidth(FontBook& fonts) const {
  const FontEntry& entry = fonts.Entry(FontId(fonts, font));
  double widest = 0;
  for (const QString& line : SplitLines(Shown(text, entry, nullptr)))
    widest = std::max(widest, entry.metrics.horizontalAdvance(line));
  return widest;
}

double Label::ContentHeight(FontBook& fonts) const {
  if (!autoSize) return rect.height();
  const FontEntry& entry = fonts.Entry(FontId(fonts, font));
  return static_cast<double>(Shown(text, entry, nullptr).count(QLatin1Char('\n')) + 1) * entry.lineHeight;
}

void Label::Render(RenderTarget& target) const {
  const int fontId = FontId(target.fonts, font);
  const FontEntry& entry = target.fonts.Entry(fontId);
  const QStringList lines = SplitLines(Shown(text, entry, &target));
  QRectF box = Placed(target);
  const double blockHeight = static_cast<double>(lines.size()) * entry.lineHeight;
  if (autoSize) {
    const double w = TextWidth(target.fonts);
    box = QRectF(AlignedLeft(static_cast<int>(alignment), box.left(), box.width(), w), box.top(), w, blockHeight);
  }
  if (background.isValid()) target.ops.push_back(RectOp{box, background, QColor(), 0, 0});
  double top = box.top();
  if (alignment & Qt::AlignBottom) top = box.bottom() - blockHeight;
  else if (alignment & Qt::AlignVCenter) top = box.top() + (box.height() - blockHeight) / 2;
  for (const QString& line : lines) {
    if (!line.isEmpty())
      AddText(target, QRectF(box.left(), top, box.width(), entry.lineHeight), line, fontId, color,
              alignment);
    top += entry.lineHeight;
  }
}

const QStringList& Memo::Lines(FontBook& fonts) const {
  const int fontId = FontId(fonts, font);
  if (fontId == wrappedFont_ && rect.width() == wrappedWidth_ && wordWrap == wrappedWrap_ &&
      text == wrappedText_)
    return lines_;
  lines_.clear();
  replaced_.clear();
  const FontEntry& entry = fonts.Entry(fontId);
  const QFontMetricsF& metrics = entry.metrics;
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

double Memo::ContentHeight(FontBook& fonts) const {
  if (!grows) return rect.height();
  return static_cast<double>(Lines(fonts).size()) * fonts.Entry(FontId(fonts, font)).lineHeight;
}

void Memo::Render(RenderTarget& target) const {
  const int fontId = FontId(target.fonts, font);
  const double lineHeight = target.fonts.Entry(fontId).lineHeight;
  const QStringList& lines = Lines(target.fonts);
  for (const char32_t c : replaced_) WarnReplaced(target, c);
  QRectF box = Placed(target);
  if (grows) box.setHeight(static_cast<double>(lines.size()) * lineHeight);
  if (background.isValid()) target.ops.push_back(RectOp{box, background, QColor(), 0, 0});
  const auto fitting = static_cast<qsizetype>(std::floor(box.height() / lineHeight + kFitSlack));
  const qsizetype shown = std::min(lines.size(), fitting);
  for (qsizetype i = 0; i < shown; ++i) {
    if (lines[i].isEmpty()) continue;
    const QRectF lineRect(box.left(), box.top() + static_cast<double>(i) * lineHeight, box.width(),
                          lineHeight);
    AddText(target, lineRect, lines[i], fontId, color, alignment);
  }
}

void Line::Render(RenderTarget& target) const {
  QPointF a = p1 + target.origin;
  QPointF b = p2 + target.origin;
  if (anchor == VerticalAnchor::Bottom) {
    a.ry() += target.growth;
    b.ry() += target.growth;
  } else if (anchor == VerticalAnchor::Stretch) {
    (a.y() > b.y() ? a : b).ry() += target.growth;
  }
  target.ops.push_back(LineOp{QLineF(a, b), width, color, style});
}

void Frame::Render(RenderTarget& target) const {
  if (sides == 0) return;
  target.ops.push_back(RectOp{Placed(target), QColor(), color, width, sides});
}

void FilledRect::Render(RenderTarget& target) const {
  target.ops.push_back(RectOp{Placed(target), color, QColor(), 0, 0});
}

void Image::Render(RenderTarget& target) const {
  if (image.isNull()) return;
  const QRectF box = Placed(target);
  QSizeF size = image.size();
  if (fit == Fit::Stretch) size = box.size();
  else if (fit == Fit::Scale) size.scale(box.size(), Qt::KeepAspectRatio);
  const QRectF placed(box.left() + (box.width() - size.width()) / 2,
                      box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
  target.ops.push_back(ImageOp{placed, box, image});
}

void Barcode::Render(RenderTarget& target) const {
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
    inner.setBottom(inner.bottom() - textHeight);
  }
  if (inner.width() <= 0 || inner.height() <= 0) return;
  const double sx = inner.width() / encoded_.width;
  const double sy = inner.height() / encoded_.height;
  BarsOp op{{}, color};
  op.bars.reserve(encoded_.bars.size());
  for (const QRectF& bar : encoded_.bars)
    op.bars.emplace_back(inner.left() + bar.x() * sx, inner.top() + bar.y() * sy, bar.width() * sx,
                         bar.height() * sy);
  target.ops.push_back(std::move(op));
  if (showText)
    AddText(target, QRectF(inner.left(), inner.bottom(), inner.width(), textHeight),
            QString::fromLatin1(data), textFontId, color, Qt::AlignHCenter);
}

}  // namespace danfe::motor
