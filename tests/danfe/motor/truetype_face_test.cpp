#include "danfe/motor/truetype_face.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <array>

#include "danfe/motor/motor_teste.h"

namespace danfe::motor {
namespace {

const QString kSans = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The widths the layouts were drawn with are Arial's, which Liberation Sans keeps.
TEST(TrueTypeFace, ReadsTheCharacterMapAndTheWidthsOfTheFace) {
  const TrueTypeFace* face = TrueTypeFace::Load(kSans);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face, TrueTypeFace::Load(kSans));  // read once per process
  EXPECT_EQ(face->postScriptName(), "LiberationSans");
  for (const auto& [c, largura] : {std::pair{U'A', 667}, std::pair{U' ', 278}, std::pair{U'ç', 500},
                                   std::pair{U'0', 556}, std::pair{U'Ã', 667}}) {
    const uint16_t glyph = face->Glyph(c);
    ASSERT_NE(glyph, 0) << static_cast<uint32_t>(c);
    EXPECT_EQ(std::lround(face->Advance(glyph) * 1000.0 / face->unitsPerEm()), largura)
        << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(face->Glyph(U'\u2603'), 0);   // a snowman: not in the face
  EXPECT_EQ(face->Glyph(U'\U0001F600'), 0);
  EXPECT_FALSE(face->fixedPitch());
  EXPECT_FALSE(face->serif());
}

// "Ã" is a composite of "A" and a tilde: the subset numbers the glyphs as asked and
// brings the tilde along after them, with the composite pointing at the new numbers.
TEST(TrueTypeFace, ASubsetHoldsTheGlyphsAskedForThenTheirParts) {
  const TrueTypeFace* face = TrueTypeFace::Load(kSans);
  ASSERT_NE(face, nullptr);
  const std::array<uint16_t, 3> glyphs{0, face->Glyph(U'Ã'), face->Glyph(U'A')};
  const std::unique_ptr<TrueTypeFace> subset = TrueTypeFace::Parse(face->Subset(glyphs));
  ASSERT_NE(subset, nullptr);
  EXPECT_EQ(subset->numGlyphs(), 4);
  EXPECT_EQ(subset->unitsPerEm(), face->unitsPerEm());
  for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_EQ(subset->Advance(static_cast<uint16_t>(i)), face->Advance(glyphs[i]));
  EXPECT_EQ(subset->Glyph(U'A'), 0);  // a subset maps no character: the PDF's codes are its glyphs

  const QByteArray bytes = face->Subset(glyphs);
  // The whole file sums to the TrueType magic number once its head is adjusted.
  uint32_t soma = 0;
  for (qsizetype i = 0; i < bytes.size(); i += 4) {
    uint32_t palavra = 0;
    for (int k = 0; k < 4; ++k) palavra = palavra << 8 | static_cast<uint8_t>(i + k < bytes.size() ? bytes[i + k] : 0);
    soma += palavra;
  }
  EXPECT_EQ(soma, 0xB1B0AFBAu);
}

QList<QByteArray> TableTags(const QByteArray& file) {
  QList<QByteArray> tags;
  const int count = static_cast<uint8_t>(file[4]) << 8 | static_cast<uint8_t>(file[5]);
  for (int i = 0; i < count; ++i) tags << file.mid(12 + 16 * i, 4);
  return tags;
}

// A subset leaves the hinting out (the programs and each glyph's instructions) and
// keeps every outline point for point: simple glyphs, a composite ("Ã") and glyphs of
// the bold and serif faces, drawn by FreeType from the subset and from the whole face.
TEST(TrueTypeFace, ASubsetDrawsTheSameOutlinesWithoutTheHinting) {
  for (const QString& path : {kSans, QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"),
                              QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf")}) {
    const TrueTypeFace* face = TrueTypeFace::Load(path);
    ASSERT_NE(face, nullptr) << path.toStdString();
    std::vector<uint16_t> glyphs{0};
    for (const char32_t c : U"AÃçg@0%Rwé") glyphs.push_back(face->Glyph(c));
    glyphs.pop_back();  // the terminating null
    const QByteArray subset = face->Subset(glyphs);
    const QList<QByteArray> tags = TableTags(subset);
    for (const char* hinting : {"fpgm", "prep", "cvt "}) EXPECT_FALSE(tags.contains(hinting)) << hinting;
    EXPECT_TRUE(tags.contains("glyf"));

    const QRawFont whole(Bytes(path), 1000, QFont::PreferNoHinting);
    const QRawFont part(subset, 1000, QFont::PreferNoHinting);
    ASSERT_TRUE(whole.isValid());
    ASSERT_TRUE(part.isValid()) << path.toStdString();
    for (size_t i = 1; i < glyphs.size(); ++i) {
      const QPainterPath expected = whole.pathForGlyph(glyphs[i]);
      const QPainterPath drawn = part.pathForGlyph(static_cast<quint32>(i));
      ASSERT_FALSE(expected.isEmpty());
      EXPECT_EQ(drawn.elementCount(), expected.elementCount()) << path.toStdString() << " glyph " << i;
      EXPECT_EQ(drawn.boundingRect(), expected.boundingRect()) << path.toStdString() << " glyph " << i;
    }
  }
}

TEST(TrueTypeFace, RefusesWhatIsNotAWholeTrueTypeFile) {
  const QByteArray inteiro = Bytes(kSans);
  ASSERT_FALSE(inteiro.isEmpty());
  for (const QByteArray& bytes : {QByteArray(), QByteArray("not a font at all"), inteiro.left(12),
                                  inteiro.left(200), inteiro.left(inteiro.size() / 2)}) {
    EXPECT_EQ(TrueTypeFace::Parse(bytes), nullptr) << bytes.size() << " bytes";
  }
  EXPECT_EQ(TrueTypeFace::Load(QStringLiteral("/nao/existe.ttf")), nullptr);
}

}  // namespace
}  // namespace danfe::motor
