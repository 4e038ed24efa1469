#include "danfe/motor/printable_text.h"

#include <algorithm>

namespace danfe::motor {

namespace {

bool PrintableAscii(const QString& text) {
  const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* end = chars + text.size();
  return std::all_of(chars, end, [](char16_t c) { return (c >= 0x20 && c < 0x7F) || c == u'\n'; });
}

bool LineBreak(char16_t c) {
  return c == u'\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that take no room and mean nothing on paper.
bool Dropped(char16_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;  // C0, DEL, C1
  switch (c) {
    case 0x00AD:                                        // soft hyphen
    case 0x200B: case 0x200C: case 0x200D:              // zero width space, non-joiner, joiner
    case 0x2060: case 0xFEFF:                           // word joiner, zero width no-break space
    case 0x200E: case 0x200F:                           // direction marks
      return true;
    default:
      return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);  // embeddings, isolates
  }
}

}  // namespace

QString PrintableText(const QString& text) {
  if (PrintableAscii(text)) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r') {
      if (i + 1 < size && text[i + 1] == QLatin1Char('\n')) ++i;
      out += QLatin1Char('\n');
    } else if (LineBreak(c)) {
      out += QLatin1Char('\n');
    } else if (c == u'\t') {
      out += QLatin1Char(' ');
    } else if (!Dropped(c)) {
      out += QChar(c);
    }
  }
  // After the removals: a soft hyphen between a letter and its accent must not keep
  // them apart.
  return out.normalized(QString::NormalizationForm_C);
}

QString PrintableText(const QString& text, const FontEntry& font, std::vector<char32_t>* replaced) {
  // Every face drawn with has printable ASCII.
  if (font.face == nullptr || PrintableAscii(text)) return PrintableText(text);
  QString out = PrintableText(text);
  QString marked;
  bool changed = false;
  const qsizetype size = out.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = out[i];
    char32_t codePoint = c.unicode();
    qsizetype units = 1;
    if (c.isHighSurrogate() && i + 1 < size && out[i + 1].isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(c, out[i + 1]);
      units = 2;
    }
    // A lone surrogate is no character at all: it is marked too.
    const bool drawn = codePoint == u'\n' || ((!c.isSurrogate() || units == 2) && font.Draws(codePoint));
    if (!drawn) {
      if (!changed) marked = out.left(i);
      changed = true;
      marked += QChar(kReplacementMark);
      if (replaced != nullptr && std::find(replaced->begin(), replaced->end(), codePoint) == replaced->end())
        replaced->push_back(codePoint);
    } else if (changed) {
      marked += out.mid(i, units);
    }
    i += units - 1;
  }
  return changed ? marked : out;
}

}  // namespace danfe::motor
