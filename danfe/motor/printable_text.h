// The text a label or memo draws, from the text a layout gives it. Invoice texts come
// from other programs with whatever their editors put in: soft hyphens and zero-width
// marks that would print as a box or a stray hyphen, tabs, line breaks of every
// convention, direction marks, control characters, and accents typed as a letter
// followed by a combining mark. Measuring and drawing both work on this text, so a
// width worked out for a box is the width that prints.
#pragma once

#include <QString>
#include <vector>

#include "danfe/motor/fonts.h"

namespace danfe::motor {

// What a character no face of the font can draw prints as, so that the reader sees
// something is missing rather than nothing.
inline constexpr char16_t kReplacementMark = u'\uFFFD';

// text in Unicode's composed form (NFC), with soft hyphens, zero-width characters,
// direction controls and other control characters left out, a tab as a space and
// every kind of line break as "\n". Text of printable ASCII and "\n" only, which
// is nearly every text of a DANFE, comes back as it is (shared, not copied).
QString PrintableText(const QString& text);

// The same, and then every character that neither font's face nor its fallback faces
// have a glyph for replaced by kReplacementMark; each one replaced is appended once to
// replaced when it is not null. For a font outside the Liberation files (font.face
// null) nothing is replaced: Qt draws it from whatever the system offers.
QString PrintableText(const QString& text, const FontEntry& font, std::vector<char32_t>* replaced);

}  // namespace danfe::motor
