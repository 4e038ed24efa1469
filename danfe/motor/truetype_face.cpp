/*
 * Reads a TrueType file into a face that answers from memory: Load caches faces by path, and Parse
 * checks the table directory, then reads metrics, style, name and character map. Glyph turns a
 * code point into a glyph number, and GlyphData turns that number into its outline bytes. Parse
 * refuses a file by returning null, so both lookups can rely on the table sizes it has checked.
 * The face keeps the whole file, because outlines are handed out as views into it.
 */
#include "danfe/motor/truetype_face.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <mutex>

namespace danfe::motor {

namespace {

// Big-endian reads over the file, checked against its end: a short or damaged table
// makes the face unusable instead of reading past the bytes.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.constData())), size_(static_cast<size_t>(bytes.size())) {}

  // Subtracts rather than adding offset and length, so that a huge length cannot wrap round and
  // pass.
  bool Has(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }
  uint16_t U16(size_t offset) const {
    // A failed read gives 0 and leaves ok_ false for good, so Parse can do many reads and test
    // ok() once after them.
    if (!Has(offset, 2)) {
      ok_ = false;
      return 0;
    }
    return static_cast<uint16_t>(data_[offset] << 8 | data_[offset + 1]);
  }
  int16_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(U16(offset)) << 16 | U16(offset + 2);
  }
  bool ok() const { return ok_; }

 private:
  const uint8_t* data_;
  size_t size_;
  mutable bool ok_ = true;
};

// Packs four letters in file order, so a tag compares directly with what U32 read: "head" is
// 0x68656164.
uint32_t Tag(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

}  // namespace

// The lock is held through the parse, so threads asking for one path at once parse it once. The
// map owns the faces and drops none, so the pointer stays good while the program runs.
const TrueTypeFace* TrueTypeFace::Load(const QString& path) {
  static std::mutex mutex;
  static std::map<QString, std::unique_ptr<TrueTypeFace>> faces;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = faces.find(path);
  if (found == faces.end()) {
    QFile file(path);
    std::unique_ptr<TrueTypeFace> face;
    if (file.open(QIODevice::ReadOnly)) face = Parse(file.readAll());
    // A file that could not be opened or parsed is stored as null, and is not tried again.
    found = faces.emplace(path, std::move(face)).first;
  }
  return found->second.get();
}

std::unique_ptr<TrueTypeFace> TrueTypeFace::Parse(QByteArray file) {
  std::unique_ptr<TrueTypeFace> face(new TrueTypeFace);
  // Must come before the Reader, which keeps a pointer to these bytes.
  face->file_ = std::move(file);
  const Reader r(face->file_);
  const uint32_t version = r.U32(0);
  if (version != 0x00010000 && version != Tag("true")) return nullptr;
  Table cmap, hmtx, name, os2, post;
  const uint16_t tables = r.U16(4);
  for (uint16_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * size_t{i};
    const uint32_t tag = r.U32(record);
    const Table table{r.U32(record + 8), r.U32(record + 12)};
    // Checked for every table, used or not; later code may then trust that a table's offset and
    // length lie inside the file.
    if (!r.Has(table.offset, table.length)) return nullptr;
    if (tag == Tag("head")) face->head_ = table;
    else if (tag == Tag("hhea")) face->hhea_ = table;
    else if (tag == Tag("maxp")) face->maxp_ = table;
    else if (tag == Tag("loca")) face->loca_ = table;
    else if (tag == Tag("glyf")) face->glyf_ = table;
    else if (tag == Tag("cmap")) cmap = table;
    else if (tag == Tag("hmtx")) hmtx = table;
    else if (tag == Tag("name")) name = table;
    else if (tag == Tag("OS/2")) os2 = table;
    else if (tag == Tag("post")) post = table;
  }
  // The tables cmap, name, OS/2 and post may be absent; each has a fallback below.
  if (!r.ok() || !face->head_.present() || !face->hhea_.present() || !face->maxp_.present() ||
      !face->loca_.present() || !face->glyf_.present() || !hmtx.present())
    return nullptr;

  const uint32_t head = face->head_.offset;
  face->unitsPerEm_ = r.U16(head + 18);
  face->xMin_ = r.S16(head + 36);
  face->yMin_ = r.S16(head + 38);
  face->xMax_ = r.S16(head + 40);
  face->yMax_ = r.S16(head + 42);
  face->longLoca_ = r.S16(head + 50) == 1;
  const uint16_t glyphs = r.U16(face->maxp_.offset + 4);
  const uint16_t metrics = r.U16(face->hhea_.offset + 34);
  face->ascent_ = r.S16(face->hhea_.offset + 4);
  face->descent_ = r.S16(face->hhea_.offset + 6);
  // The loca table needs one entry more than there are glyphs, since a glyph ends where the next
  // begins. Requiring metrics between 1 and glyphs also keeps the subtractions here and in the
  // loop from going below zero.
  if (face->unitsPerEm_ == 0 || metrics == 0 || metrics > glyphs || glyphs == 0 ||
      face->loca_.length < (size_t{glyphs} + 1) * (face->longLoca_ ? 4 : 2) ||
      hmtx.length < 4 * size_t{metrics} + 2 * (size_t{glyphs} - metrics))
    return nullptr;

  face->advances_.resize(glyphs);
  face->leftBearings_.resize(glyphs);
  for (uint16_t g = 0; g < glyphs; ++g) {
    // Glyphs past the last full metric repeat its advance and have only a bearing of their own.
    // With 3 metrics, glyph 7 takes the advance of entry 2 and its bearing from byte 4*3 + 2*(7-3)
    // = 20.
    const uint16_t m = std::min<uint16_t>(g, static_cast<uint16_t>(metrics - 1));
    face->advances_[g] = r.U16(hmtx.offset + 4 * size_t{m});
    face->leftBearings_[g] = g < metrics ? r.S16(hmtx.offset + 4 * size_t{g} + 2)
                                         : r.S16(hmtx.offset + 4 * size_t{metrics} + 2 * (size_t{g} - metrics));
  }

  if (os2.present() && os2.length >= 78) {
    const uint16_t weight = r.U16(os2.offset + 4);
    face->bold_ = weight >= 600;
    // PANOSE serif style: 2 to 10 are the serif kinds, 11 to 13 the sans ones.
    const uint8_t serifStyle = static_cast<uint8_t>(r.U16(os2.offset + 32) & 0xFF);
    face->serif_ = serifStyle >= 2 && serifStyle <= 10;
    // Cap height exists from version 2 of the table; without it the ascent stands in.
    if (r.U16(os2.offset) >= 2 && os2.length >= 90) face->capHeight_ = r.S16(os2.offset + 88);
  }
  if (face->capHeight_ == 0) face->capHeight_ = face->ascent_;
  if (post.present() && post.length >= 16) {
    // A signed 16.16 fixed-point number: 0xFFF40000 is -12.0. The cast to int32_t keeps the sign.
    face->italicAngle_ = static_cast<double>(static_cast<int32_t>(r.U32(post.offset + 4))) / 65536.0;
    face->fixedPitch_ = r.U32(post.offset + 12) != 0;
  }

  // The PostScript name, from its first record: Macintosh (a byte a character) or
  // Windows (UTF-16, of which the low bytes are the ASCII a PostScript name holds).
  if (name.present()) {
    const uint16_t count = r.U16(name.offset + 2);
    const size_t strings = name.offset + r.U16(name.offset + 4);
    for (uint16_t i = 0; i < count && face->postScriptName_.isEmpty(); ++i) {
      const size_t record = name.offset + 6 + 12 * size_t{i};
      const uint16_t platform = r.U16(record);
      if (r.U16(record + 6) != 6) continue;
      const size_t length = r.U16(record + 8);
      const size_t at = strings + r.U16(record + 10);
      // A record pointing outside the file is skipped without spoiling the face, as Has leaves ok_
      // alone.
      if (!r.Has(at, length)) continue;
      QByteArray text;
      const size_t step = platform == 3 ? 2 : 1;
      // For Windows names k starts at 1 and steps by 2, landing on the low bytes: 00 41 00 62
      // gives "Ab".
      for (size_t k = step - 1; k < length; k += step) {
        const char c = face->file_[static_cast<qsizetype>(at + k)];
        // A PDF name takes the printable ASCII a PostScript name is made of.
        if (c > ' ' && c < 127 && c != '/' && c != '(' && c != ')' && c != '[' && c != ']' && c != '<' &&
            c != '>' && c != '{' && c != '}' && c != '%' && c != '#')
          text.append(c);
      }
      face->postScriptName_ = text;
    }
  }
  if (face->postScriptName_.isEmpty()) face->postScriptName_ = "Font";

  // Character map: the Windows full-repertoire table (format 12) when there is one,
  // otherwise the Windows BMP table (format 4).
  // A subset (what Subset writes) has none: it maps no character.
  size_t format4 = 0, format12 = 0;
  const uint16_t subtables = cmap.present() ? r.U16(cmap.offset + 2) : 0;
  for (uint16_t i = 0; i < subtables; ++i) {
    const size_t record = cmap.offset + 4 + 8 * size_t{i};
    const uint16_t platform = r.U16(record);
    const uint16_t encoding = r.U16(record + 2);
    const size_t at = cmap.offset + r.U32(record + 4);
    const uint16_t format = r.U16(at);
    // Platform 0, Unicode, counts as well as Windows. A Windows format 4 table with encoding 0,
    // meant for symbol fonts, is passed over.
    if (format == 12 && (platform == 3 || platform == 0)) format12 = at;
    else if (format == 4 && (platform == 0 || (platform == 3 && encoding != 0)))
      format4 = at;
  }
  // One slot for each 16-bit code, so Glyph can index it unchecked; 0 means no glyph.
  face->bmp_.assign(0x10000, 0);
  if (format12 != 0) {
    const uint32_t groups = r.U32(format12 + 12);
    // Bounds the group count by the file's size before the loop trusts it.
    if (!r.Has(format12 + 16, size_t{groups} * 12)) return nullptr;
    for (uint32_t i = 0; i < groups; ++i) {
      const size_t at = format12 + 16 + 12 * size_t{i};
      const Group group{r.U32(at), r.U32(at + 4), r.U32(at + 8)};
      if (group.last < group.first) continue;
      for (uint32_t c = group.first; c <= std::min<uint32_t>(group.last, 0xFFFF); ++c) {
        // Codes in a group map to consecutive glyphs: with first 0x41 and glyph 36, code 0x43
        // gives 38.
        const uint32_t g = group.glyph + (c - group.first);
        face->bmp_[c] = g < glyphs ? static_cast<uint16_t>(g) : 0;
      }
      // Kept whole even when it starts below 0x10000, because glyph numbers count from its first
      // code.
      if (group.last > 0xFFFF) face->supplementary_.push_back(group);
    }
  } else if (format4 != 0) {
    // The file stores twice the segment count. The extra 2 in starts below skips a padding word
    // after the end codes.
    const size_t segments = r.U16(format4 + 6) / 2;
    const size_t ends = format4 + 14;
    const size_t starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments;
    const size_t rangeOffsets = deltas + 2 * segments;
    for (size_t s = 0; s < segments; ++s) {
      const uint32_t end = r.U16(ends + 2 * s);
      const uint32_t start = r.U16(starts + 2 * s);
      const uint16_t delta = r.U16(deltas + 2 * s);
      const uint16_t rangeOffset = r.U16(rangeOffsets + 2 * s);
      // Stops short of 0xFFFF, the code of the table's closing segment.
      for (uint32_t c = start; c <= end && c < 0xFFFF; ++c) {
        uint16_t g = 0;
        if (rangeOffset == 0) {
          // Addition wraps at 16 bits, which is how a delta goes down: 0x41 plus 0xFFE3 gives 36.
          g = static_cast<uint16_t>(c + delta);
        } else {
          // The range offset counts bytes from its own slot in the array, hence that slot's
          // position in the sum.
          const size_t at = rangeOffsets + 2 * s + rangeOffset + 2 * (c - start);
          g = r.U16(at);
          if (g != 0) g = static_cast<uint16_t>(g + delta);
        }
        face->bmp_[c] = g < glyphs ? g : 0;
      }
    }
  } else if (cmap.present()) {
    return nullptr;
  }
  // Glyph searches these groups by halving and needs them in order of first code.
  std::sort(face->supplementary_.begin(), face->supplementary_.end(),
            [](const Group& a, const Group& b) { return a.first < b.first; });
  // Catches reads that ran past the end since the earlier test.
  if (!r.ok()) return nullptr;
  return face;
}

uint16_t TrueTypeFace::Glyph(char32_t codePoint) const {
  if (codePoint < 0x10000) return bmp_[codePoint];
  // Finds the first group starting after the code point; the one before it is the candidate,
  // unless the code point lies in the gap after that group's end.
  const auto after = std::upper_bound(supplementary_.begin(), supplementary_.end(), codePoint,
                                      [](char32_t c, const Group& g) { return c < g.first; });
  if (after == supplementary_.begin()) return 0;
  const Group& group = *(after - 1);
  if (codePoint > group.last) return 0;
  const uint32_t g = group.glyph + (codePoint - group.first);
  return g < advances_.size() ? static_cast<uint16_t>(g) : 0;
}

// The bytes from this glyph's loca entry up to the next one. The view points into file_, so it
// lasts only as long as the face.
std::span<const uint8_t> TrueTypeFace::GlyphData(uint16_t glyph) const {
  if (glyph >= advances_.size()) return {};
  const Reader r(file_);
  uint32_t from, to;
  if (longLoca_) {
    from = r.U32(loca_.offset + 4 * size_t{glyph});
    to = r.U32(loca_.offset + 4 * size_t{glyph} + 4);
  } else {
    // Short entries hold half the offset: 150 stands for byte 300.
    from = 2u * r.U16(loca_.offset + 2 * size_t{glyph});
    to = 2u * r.U16(loca_.offset + 2 * size_t{glyph} + 2);
  }
  // Equal entries mark a glyph with no outline, such as a space; it gives an empty span, as do
  // entries out of order or past the table.
  if (to <= from || to > glyf_.length) return {};
  return {reinterpret_cast<const uint8_t*>(file_.constData()) + glyf_.offset + from, to - from};
}

}  // namespace danfe::motor
