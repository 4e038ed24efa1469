// The fonts of a PDF written directly: which glyphs of each face a document draws,
// the codes its text shows them by, and the font objects that embed them (a subset
// of the face, its widths, and the map from codes back to characters that lets a
// reader copy and search the text).
#pragma once

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <vector>

#include "danfe/motor/pdf_file.h"
#include "danfe/motor/truetype_face.h"

namespace danfe::motor {

// The glyphs one face draws in the document and the codes the text shows them by. Each
// code stands for one glyph drawing one character: a glyph drawing two characters (a
// hyphen and a soft hyphen, a micro sign and a mu) has a code for each, so copying the
// text gives back the character that was printed. Codes are numbered in the order
// first drawn, and the subset holds the glyph of code n as its glyph n (a glyph with
// two codes is in it twice), so codes are glyphs and the font needs no map between.
struct FaceInDocument {
  static constexpr uint16_t kUnused = 0xFFFF;

  const TrueTypeFace* face;
  int font;                                 // object of the Type0 font
  std::vector<uint16_t> glyphs{0};          // code -> face glyph
  std::vector<char32_t> characters{0};      // code -> the character it stands for
  std::vector<uint16_t> firstCode;          // face glyph -> its first code, kUnused
  QHash<quint64, uint16_t> otherCodes;      // face glyph << 32 | character -> code, after the first

  FaceInDocument(const TrueTypeFace* f, int object)
      : face(f), font(object), firstCode(static_cast<size_t>(f->numGlyphs()), kUnused) {}

  // The code of glyph (of the face) drawing c, made on first use.
  uint16_t Code(uint16_t glyph, char32_t c) {
    uint16_t& first = firstCode[glyph];
    if (first != kUnused && characters[first] == c) return first;
    if (first == kUnused) return first = NewCode(glyph, c);
    const quint64 key = (quint64{glyph} << 32) | c;
    const auto found = otherCodes.constFind(key);
    if (found != otherCodes.constEnd()) return found.value();
    const uint16_t code = NewCode(glyph, c);
    otherCodes.insert(key, code);
    return code;
  }

 private:
  uint16_t NewCode(uint16_t glyph, char32_t c) {
    glyphs.push_back(glyph);
    characters.push_back(c);
    return static_cast<uint16_t>(glyphs.size() - 1);
  }
};

// Writes the Type0 font of used into its reserved object (used.font): the subset,
// descriptor, widths and Unicode map.
void WriteFont(PdfFile& file, const FaceInDocument& used);

}  // namespace danfe::motor
