/*
 * Builds the PDF objects that embed one face's subset. WriteFont works from the inside out: each
 * object is added to the PdfFile first, so that the next can refer to its number, and the Type0
 * dictionary that ties them together comes last. The tables run over the glyphs and characters of
 * FaceInDocument, both indexed by code, so it must be called after the document's last text has
 * its codes.
 */
#include "danfe/motor/pdf_fonts.h"

#include <QChar>
#include <algorithm>
#include <cmath>

namespace danfe::motor {

namespace {

QByteArray ToUnicodeCMap(const FaceInDocument& used) {
  QByteArray cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Code 0 stands for no character and gets no entry. With nothing but code 0, count is 0 and no
  // block is written.
  const size_t count = used.characters.size() - 1;
  // A bfchar block may hold at most 100 entries, and its header must state the exact number: 250
  // codes give blocks of 100, 100 and 50.
  for (size_t first = 1; first <= count; first += 100) {
    const size_t last = std::min(count, first + 99);
    cmap += QByteArray::number(static_cast<qulonglong>(last - first + 1)) + " beginbfchar\n";
    for (size_t g = first; g <= last; ++g) {
      const char32_t c = used.characters[g];
      cmap += '<';
      AppendHex(cmap, static_cast<uint32_t>(g), 4);
      cmap += "> <";
      if (c < 0x10000) {
        AppendHex(cmap, c, 4);
      } else {  // UTF-16: a surrogate pair
        // For U+1F600 the offset is F600: its high bits give D83D and its low ten bits DE00.
        AppendHex(cmap, 0xD800 + ((c - 0x10000) >> 10), 4);
        AppendHex(cmap, 0xDC00 + ((c - 0x10000) & 0x3FF), 4);
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// Six capital letters naming this subset: readers tell subsets of one face apart by it.
QByteArray SubsetTag(const FaceInDocument& used) {
  // Hashes the glyphs in code order, so the same glyphs first drawn in the same order give the
  // same tag in every run.
  uint32_t hash = 2166136261u;
  for (const uint16_t glyph : used.glyphs) hash = (hash ^ glyph) * 16777619u;
  QByteArray tag(6, 'A');
  // Takes the hash's base 26 digits, lowest first: a hash of 27 would give BBAAAA.
  for (int i = 0; i < 6; ++i, hash /= 26) tag[i] = static_cast<char>('A' + hash % 26);
  return tag;
}

}  // namespace

void WriteFont(PdfFile& file, const FaceInDocument& used) {
  const TrueTypeFace& face = *used.face;
  const QByteArray name = '/' + SubsetTag(used) + '+' + face.postScriptName();
  // PDF font measures are in thousandths of an em: in a face of 2048 units per em, an advance of
  // 1024 is written as 500.
  const double scale = 1000.0 / face.unitsPerEm();
  auto scaled = [scale](double v) { return QByteArray::number(std::lround(v * scale)); };

  const QByteArray program = face.Subset(used.glyphs);
  // /Length1 is the size of the font program before compression; PdfStream adds /Length for the
  // stored bytes.
  const int fontFile =
      file.Add(PdfStream("\n/Length1 " + QByteArray::number(program.size()), program, Compression::Fast));
  // The descriptor's flags add up as bits: a bold serif face gets 32 + 2 + 262144 = 262178.
  int flags = 32;  // non-symbolic
  if (face.fixedPitch()) flags |= 1;
  if (face.serif()) flags |= 2;
  if (face.italicAngle() != 0) flags |= 64;
  if (face.bold()) flags |= 1 << 18;
  QByteArray descriptor = "<<\n/Type /FontDescriptor\n/FontName " + name + "\n/Flags " + QByteArray::number(flags) +
                          "\n/FontBBox [" + scaled(face.xMin()) + ' ' + scaled(face.yMin()) + ' ' +
                          scaled(face.xMax()) + ' ' + scaled(face.yMax()) + "]\n/ItalicAngle ";
  AppendPdfNumber(descriptor, face.italicAngle());
  descriptor += "\n/Ascent " + scaled(face.ascent()) + "\n/Descent " + scaled(face.descent()) +
                "\n/CapHeight " + scaled(face.capHeight()) + "\n/StemV " + (face.bold() ? "120" : "80") +
                "\n/FontFile2 " + PdfReference(fontFile) + "\n>>";
  const int fontDescriptor = file.Add(descriptor);

  // One run of widths starting at code 0, so there must be one for each code, in order and without
  // gaps.
  QByteArray widths = "[0 [";
  for (size_t code = 0; code < used.glyphs.size(); ++code) {
    if (code > 0) widths += ' ';
    // Qt's shaping gives a combining mark no advance, whatever the face's table says
    // (DejaVu Sans Mono gives its marks a whole cell); its own code lets it have none.
    const QChar::Category category = QChar::category(used.characters[code]);
    const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
    widths += mark ? QByteArray("0") : scaled(face.Advance(used.glyphs[code]));
  }
  widths += "]]";
  // Identity here and Identity-H below pass a code through unchanged as the glyph number, which
  // holds only while glyph n of the subset is the glyph of code n.
  const int cidFont = file.Add(
      "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont " + name +
      "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/FontDescriptor " +
      PdfReference(fontDescriptor) + "\n/CIDToGIDMap /Identity\n/W " + widths + "\n>>");
  const int toUnicode = file.Add(PdfStream(QByteArray(), ToUnicodeCMap(used), Compression::Tight));
  // Set rather than Add: the number was reserved beforehand, so that text could name the font
  // before its contents were known.
  file.Set(used.font, "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont " + name +
                          "\n/Encoding /Identity-H\n/DescendantFonts [" + PdfReference(cidFont) +
                          "]\n/ToUnicode " + PdfReference(toUnicode) + "\n>>");
}

}  // namespace danfe::motor
