// A TrueType font file read once for writing PDFs: which glyph draws each character,
// how wide each glyph is, the figures a PDF font descriptor asks for, and subsets of
// the file holding only the glyphs a document draws. Qt's PDF writer re-derives all of
// this from the font engine for every document it writes (one lookup per code point
// of the whole Basic Multilingual Plane per face), which is most of what a one-page
// DANFE costs; reading the tables once per process is what makes a PDF per invoice
// cheap.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace danfe::motor {

class TrueTypeFace {
 public:
  // The face in path, read and checked; null when the file cannot be read or is not a
  // TrueType font with the tables a PDF needs. Faces are kept for the life of the
  // process and shared: the same path gives the same face. Safe from any thread.
  static const TrueTypeFace* Load(const QString& path);

  // Reads a face from the bytes of a font file; null when they are not one.
  static std::unique_ptr<TrueTypeFace> Parse(QByteArray file);

  // The glyph drawing code point, 0 (the missing glyph) when the face has none.
  uint16_t Glyph(char32_t codePoint) const;
  // The advance of glyph in font units; 0 for a glyph the face does not have.
  uint16_t Advance(uint16_t glyph) const {
    return glyph < advances_.size() ? advances_[glyph] : 0;
  }

  int unitsPerEm() const { return unitsPerEm_; }
  int numGlyphs() const { return static_cast<int>(advances_.size()); }
  const QByteArray& postScriptName() const { return postScriptName_; }
  // In font units, as the font's tables give them.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int capHeight() const { return capHeight_; }
  int xMin() const { return xMin_; }
  int yMin() const { return yMin_; }
  int xMax() const { return xMax_; }
  int yMax() const { return yMax_; }
  double italicAngle() const { return italicAngle_; }
  bool fixedPitch() const { return fixedPitch_; }
  bool serif() const { return serif_; }
  bool bold() const { return bold_; }

  // A TrueType file holding glyphs[i] as its glyph i, for i in order, followed by the
  // parts of composite glyphs that glyphs does not already hold (renumbered in turn).
  // glyphs[0] should be 0, the missing glyph. The hinting programs and the glyphs'
  // instructions are left out: they fit outlines to a screen's pixels at small sizes,
  // and a PDF is drawn at a printer's resolution or zoomed, where the outlines alone
  // draw the same (in Liberation they are two thirds of a subset's bytes).
  QByteArray Subset(std::span<const uint16_t> glyphs) const;

 private:
  TrueTypeFace() = default;
  std::span<const uint8_t> GlyphData(uint16_t glyph) const;

  QByteArray file_;
  struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool present() const { return length != 0; }
  };
  Table head_, hhea_, maxp_, loca_, glyf_;
  bool longLoca_ = false;
  std::vector<uint16_t> bmp_;  // code point below 0x10000 -> glyph
  struct Group {
    uint32_t first, last, glyph;
  };
  std::vector<Group> supplementary_;  // code points above 0xFFFF, sorted
  std::vector<uint16_t> advances_;    // one per glyph
  std::vector<int16_t> leftBearings_; // one per glyph
  QByteArray postScriptName_;
  int unitsPerEm_ = 1000;
  int ascent_ = 0, descent_ = 0, capHeight_ = 0;
  int xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  double italicAngle_ = 0;
  bool fixedPitch_ = false, serif_ = false, bold_ = false;
};

}  // namespace danfe::motor
