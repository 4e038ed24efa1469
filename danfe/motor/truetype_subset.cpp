#include "danfe/motor/truetype_face.h"

// Writing a subset of a face: the glyphs a document draws, renumbered, without the
// hinting programs, in a file a PDF viewer reads as a whole TrueType font.
#include <unordered_map>
#include <vector>

namespace danfe::motor {

namespace {

void PutU16(QByteArray& out, uint32_t value) {
  out.append(static_cast<char>(value >> 8 & 0xFF));
  out.append(static_cast<char>(value & 0xFF));
}
void PutU32(QByteArray& out, uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}
void SetU16(QByteArray& out, qsizetype at, uint32_t value) {
  out[at] = static_cast<char>(value >> 8 & 0xFF);
  out[at + 1] = static_cast<char>(value & 0xFF);
}
void SetU32(QByteArray& out, qsizetype at, uint32_t value) {
  SetU16(out, at, value >> 16);
  SetU16(out, at + 2, value & 0xFFFF);
}

uint32_t Checksum(const QByteArray& bytes, qsizetype from, qsizetype length) {
  uint32_t sum = 0;
  for (qsizetype i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (qsizetype k = 0; k < 4; ++k) {
      word <<= 8;
      if (i + k < length) word |= static_cast<uint8_t>(bytes[from + i + k]);
    }
    sum += word;
  }
  return sum;
}

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

// Calls visit(offset of the component's flags) for each component of a composite
// glyph's data (its glyph index follows the flags); returns where the last component
// ends, or 0 when the data is cut short.
template <typename Visit>
size_t ForEachComponent(std::span<const uint8_t> data, Visit visit) {
  size_t at = 10;
  while (true) {
    if (at + 4 > data.size()) return 0;
    const uint16_t flags = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
    visit(at);
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale) at += 2;
    else if (flags & kHaveXYScale) at += 4;
    else if (flags & kHaveTwoByTwo) at += 8;
    if (!(flags & kMoreComponents)) return at <= data.size() ? at : 0;
  }
}

bool IsComposite(std::span<const uint8_t> data) {
  return data.size() >= 10 && (data[0] & 0x80) != 0;
}

constexpr uint16_t kHaveInstructions = 0x0100;

// glyph's outline without its hinting instructions, appended to out. Instructions only
// move points onto a screen's pixel grid at small sizes; a PDF is drawn at a printer's
// or a zoomed viewer's resolution, where the outline alone draws the same, and in
// Liberation they are a third of every glyph. Data that does not parse is copied as
// it is: a viewer draws it as the whole font would.
void AppendWithoutInstructions(QByteArray& out, std::span<const uint8_t> data) {
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  if (data.size() < 10) {
    out.append(bytes, static_cast<qsizetype>(data.size()));
    return;
  }
  const auto contours = static_cast<int16_t>(data[0] << 8 | data[1]);
  if (contours >= 0) {
    const size_t lengthAt = 10 + 2 * static_cast<size_t>(contours);
    if (lengthAt + 2 > data.size()) {
      out.append(bytes, static_cast<qsizetype>(data.size()));
      return;
    }
    const size_t instructions = static_cast<size_t>(data[lengthAt] << 8 | data[lengthAt + 1]);
    const size_t outline = lengthAt + 2 + instructions;
    if (outline > data.size()) {
      out.append(bytes, static_cast<qsizetype>(data.size()));
      return;
    }
    out.append(bytes, static_cast<qsizetype>(lengthAt));
    out.append("\0\0", 2);
    out.append(bytes + outline, static_cast<qsizetype>(data.size() - outline));
    return;
  }
  // A composite: its components, each without the flag that says instructions follow
  // the last one, and not the instructions.
  const qsizetype at = out.size();
  std::vector<size_t> flags;
  const size_t end = ForEachComponent(data, [&](size_t flagsAt) { flags.push_back(flagsAt); });
  if (end == 0) {
    out.append(bytes, static_cast<qsizetype>(data.size()));
    return;
  }
  out.append(bytes, static_cast<qsizetype>(end));
  for (const size_t f : flags) out[at + static_cast<qsizetype>(f)] = static_cast<char>(data[f] & ~(kHaveInstructions >> 8));
}

}  // namespace

QByteArray TrueTypeFace::Subset(std::span<const uint16_t> glyphs) const {
  // New numbering: the glyphs asked for in order, then composite parts as found.
  std::vector<uint16_t> order(glyphs.begin(), glyphs.end());
  std::unordered_map<uint16_t, uint16_t> renumbered;
  renumbered.reserve(order.size() * 2);
  for (size_t i = 0; i < order.size(); ++i) renumbered.emplace(order[i], static_cast<uint16_t>(i));
  for (size_t i = 0; i < order.size(); ++i) {
    const std::span<const uint8_t> data = GlyphData(order[i]);
    if (!IsComposite(data)) continue;
    ForEachComponent(data, [&](size_t at) {
      const auto part = static_cast<uint16_t>(data[at + 2] << 8 | data[at + 3]);
      if (renumbered.emplace(part, static_cast<uint16_t>(order.size())).second) order.push_back(part);
    });
  }

  QByteArray glyf, hmtx;
  std::vector<uint32_t> offsets;
  offsets.reserve(order.size() + 1);
  hmtx.reserve(static_cast<qsizetype>(order.size()) * 4);
  for (const uint16_t glyph : order) {
    offsets.push_back(static_cast<uint32_t>(glyf.size()));
    PutU16(hmtx, Advance(glyph));
    PutU16(hmtx, static_cast<uint16_t>(glyph < leftBearings_.size() ? leftBearings_[glyph] : 0));
    const std::span<const uint8_t> data = GlyphData(glyph);
    const qsizetype at = glyf.size();
    AppendWithoutInstructions(glyf, data);
    if (IsComposite(data)) {
      ForEachComponent(data, [&](size_t offset) {
        const auto part = static_cast<uint16_t>(data[offset + 2] << 8 | data[offset + 3]);
        SetU16(glyf, at + static_cast<qsizetype>(offset) + 2, renumbered.at(part));
      });
    }
    while (glyf.size() % 4 != 0) glyf.append('\0');
  }
  offsets.push_back(static_cast<uint32_t>(glyf.size()));
  // Offsets are even (glyphs are padded to four bytes): below 128 KB of outlines, as a
  // DANFE's subsets always are, they fit the short form, half in two bytes.
  const bool shortLoca = glyf.size() < 0x20000;
  QByteArray loca;
  loca.reserve(static_cast<qsizetype>(offsets.size()) * (shortLoca ? 2 : 4));
  for (const uint32_t offset : offsets) {
    if (shortLoca) PutU16(loca, offset / 2);
    else PutU32(loca, offset);
  }

  auto copy = [this](const Table& table) { return file_.mid(table.offset, table.length); };
  QByteArray head = copy(head_);
  SetU32(head, 8, 0);    // checkSumAdjustment, set once the file is whole
  SetU16(head, 50, shortLoca ? 0 : 1);  // the form of loca's offsets
  QByteArray hhea = copy(hhea_);
  SetU16(hhea, 34, static_cast<uint32_t>(order.size()));
  QByteArray maxp = copy(maxp_);
  SetU16(maxp, 4, static_cast<uint32_t>(order.size()));

  // Tables in tag order, as the directory must list them.
  struct Out {
    const char* tag;
    QByteArray bytes;
  };
  std::vector<Out> tables;
  tables.push_back({"glyf", std::move(glyf)});
  tables.push_back({"head", std::move(head)});
  tables.push_back({"hhea", std::move(hhea)});
  tables.push_back({"hmtx", std::move(hmtx)});
  tables.push_back({"loca", std::move(loca)});
  tables.push_back({"maxp", std::move(maxp)});

  const auto count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) {
    power = static_cast<uint16_t>(power * 2);
    ++log2;
  }
  QByteArray out;
  PutU32(out, 0x00010000);
  PutU16(out, count);
  PutU16(out, power * 16u);
  PutU16(out, log2);
  PutU16(out, count * 16u - power * 16u);
  qsizetype offset = 12 + 16 * count;
  qsizetype headAt = 0;
  for (const Out& table : tables) {
    const auto length = table.bytes.size();
    out.append(table.tag, 4);
    PutU32(out, Checksum(table.bytes, 0, length));
    PutU32(out, static_cast<uint32_t>(offset));
    PutU32(out, static_cast<uint32_t>(length));
    if (qstrncmp(table.tag, "head", 4) == 0) headAt = offset;
    offset += (length + 3) & ~qsizetype{3};
  }
  for (const Out& table : tables) {
    out.append(table.bytes);
    while (out.size() % 4 != 0) out.append('\0');
  }
  SetU32(out, headAt + 8, 0xB1B0AFBAu - Checksum(out, 0, out.size()));
  return out;
}

}  // namespace danfe::motor
