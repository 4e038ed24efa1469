#include "danfe/motor/direct_pdf.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <cmath>
#include <span>
#include <vector>

#include "danfe/motor/fonts.h"
#include "danfe/motor/pdf_file.h"
#include "danfe/motor/pdf_fonts.h"
#include "danfe/motor/printable_text.h"
#include "danfe/motor/truetype_face.h"
#include "danfe/motor/units.h"

namespace danfe::motor {

namespace {

constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
// A4 in whole points, as Qt's writer and printers' drivers give it.
constexpr double kA4WidthPoints = 595;
constexpr double kA4HeightPoints = 842;

// An image as PDF samples: RGB, and its alpha as a soft mask when it has one. An
// opaque image is stored as JPEG instead when that is smaller, as it is for photographs
// (a logo of flat colours compresses better losslessly).
int WriteImage(PdfFile& file, const QImage& source) {
  const bool alpha = source.hasAlphaChannel();
  const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int w = image.width();
  const int h = image.height();
  QByteArray rgb;
  QByteArray mask;
  rgb.reserve(qsizetype{w} * h * 3);
  if (alpha) mask.reserve(qsizetype{w} * h);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
    if (!alpha) {
      rgb.append(line, qsizetype{w} * 3);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      rgb.append(line + 4 * x, 3);
      mask.append(line[4 * x + 3]);
    }
  }
  const QByteArray size = "\n/Width " + QByteArray::number(w) + "\n/Height " + QByteArray::number(h) +
                          "\n/BitsPerComponent 8";
  QByteArray entries = "\n/Type /XObject\n/Subtype /Image" + size + "\n/ColorSpace /DeviceRGB";
  if (alpha) {
    const int softMask =
        file.Add(PdfStream("\n/Type /XObject\n/Subtype /Image" + size + "\n/ColorSpace /DeviceGray", mask, Compression::Fast));
    entries += "\n/SMask " + PdfReference(softMask);
    return file.Add(PdfStream(entries, rgb, Compression::Fast));
  }
  QByteArray flate = PdfStream(entries, rgb, Compression::Fast);
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image)) jpeg.clear();
  }
  if (!jpeg.isEmpty() && jpeg.size() < flate.size())
    return file.Add(PdfStream(entries + "\n/Filter /DCTDecode", jpeg, Compression::None));
  return file.Add(std::move(flate));
}

// The dash array of a Qt pen style, in units of the pen's width as Qt draws them;
// empty for a solid line.
std::span<const double> DashPattern(Qt::PenStyle style) {
  static constexpr double kDash[] = {4, 2};
  static constexpr double kDot[] = {1, 2};
  static constexpr double kDashDot[] = {4, 2, 1, 2};
  static constexpr double kDashDotDot[] = {4, 2, 1, 2, 1, 2};
  switch (style) {
    case Qt::DashLine: return kDash;
    case Qt::DotLine: return kDot;
    case Qt::DashDotLine: return kDashDot;
    case Qt::DashDotDotLine: return kDashDotDot;
    default: return {};
  }
}

class Writer {
 public:
  Writer() : fonts_(FontBook::Instance()) {}

  std::optional<QByteArray> Write(const PreparedDocument& document, const PdfInfo& info) {
    const int catalog = file_.Reserve();
    const int pages = file_.Reserve();
    resources_ = file_.Reserve();
    QByteArray kids;
    for (const PreparedPage& page : document.pages) {
      if (!WritePage(page)) return std::nullopt;
      const int contents = file_.Add(PdfStream(QByteArray(), content_, Compression::Fast));
      kids += PdfReference(file_.Add("<<\n/Type /Page\n/Parent " + PdfReference(pages) + "\n/Resources " +
                                     PdfReference(resources_) + "\n/Contents " + PdfReference(contents) +
                                     "\n>>")) +
              ' ';
    }
    QByteArray resources = "<<\n/Font <<";
    for (size_t i = 0; i < faces_.size(); ++i) {
      WriteFont(file_, faces_[i]);
      resources += " /F" + QByteArray::number(static_cast<qulonglong>(i)) + ' ' + PdfReference(faces_[i].font);
    }
    resources += " >>\n/XObject <<";
    for (size_t i = 0; i < images_.size(); ++i)
      resources += " /Im" + QByteArray::number(static_cast<qulonglong>(i)) + ' ' + PdfReference(images_[i]);
    resources += " >>\n>>";
    file_.Set(resources_, resources);

    QByteArray mediaBox = "[0 0 ";
    AppendPdfNumber(mediaBox, kA4WidthPoints);
    mediaBox += ' ';
    AppendPdfNumber(mediaBox, kA4HeightPoints);
    mediaBox += ']';
    file_.Set(pages, "<<\n/Type /Pages\n/Kids [" + kids + "]\n/Count " +
                         QByteArray::number(static_cast<qulonglong>(document.pages.size())) + "\n/MediaBox " +
                         mediaBox + "\n>>");
    const QString producer = QStringLiteral("QUELTRA");
    const QDateTime created = PdfCreationTime();
    const int metadata =
        file_.Add(PdfStream("\n/Type /Metadata\n/Subtype /XML", XmpPacket(info, producer, created), Compression::None));
    file_.Set(catalog, "<<\n/Type /Catalog\n/Pages " + PdfReference(pages) + "\n/Metadata " +
                           PdfReference(metadata) + "\n>>");
    const int infoObject = file_.Add(InfoDictionary(info, producer, created));
    return file_.Finish(catalog, infoObject);
  }

 private:
  // Graphics state as last set in the page's content, so that only changes are written.
  struct State {
    QRgb fill = qRgb(0, 0, 0);
    QRgb stroke = qRgb(0, 0, 0);
    double lineWidth = 1;
    int cap = 0;
    int join = 0;
    const double* dash = nullptr;  // the pattern set, null for solid
    double dashUnit = 0;
  };

  bool WritePage(const PreparedPage& page) {
    content_.clear();
    content_.reserve(64 * 1024);
    state_ = State{};
    inText_ = false;
    // Report units from the paper's top-left corner, y growing down.
    Number(kPointsPerUnit);
    content_ += "0 0 ";
    Number(-kPointsPerUnit);
    content_ += "0 ";
    Number(kA4HeightPoints);
    content_ += "cm\n";
    for (const DrawOp& op : page.ops) {
      const bool ok = std::visit([&](const auto& o) { return Draw(page, o); }, op);
      if (!ok) return false;
    }
    EndText();
    return true;
  }

  void Number(double value) {
    AppendPdfNumber(content_, value);
    content_ += ' ';
  }
  void Point(const QPointF& p) {
    Number(p.x());
    Number(p.y());
  }
  void Rect(const QRectF& r) {
    Point(r.topLeft());
    Number(r.width());
    Number(r.height());
    content_ += "re\n";
  }
  void Color(QRgb rgb, const char* op) {
    Number(qRed(rgb) / 255.0);
    Number(qGreen(rgb) / 255.0);
    Number(qBlue(rgb) / 255.0);
    content_ += op;
    content_ += '\n';
  }
  static bool Opaque(const QColor& color) { return color.alpha() == 255; }
  void Fill(const QColor& color) {
    const QRgb rgb = color.rgb();
    if (rgb != state_.fill) Color(state_.fill = rgb, "rg");
  }
  void Stroke(const QColor& color, double width, int cap, int join, Qt::PenStyle style) {
    const QRgb rgb = color.rgb();
    if (rgb != state_.stroke) Color(state_.stroke = rgb, "RG");
    if (width != state_.lineWidth) {
      Number(state_.lineWidth = width);
      content_ += "w\n";
    }
    if (cap != state_.cap) content_ += QByteArray::number(state_.cap = cap) + " J\n";
    if (join != state_.join) content_ += QByteArray::number(state_.join = join) + " j\n";
    const std::span<const double> dash = DashPattern(style);
    // Qt measures dashes in pen widths, a zero-width (hairline) pen counting as one.
    const double unit = width > 0 ? width : 1;
    if (dash.data() != state_.dash || (!dash.empty() && unit != state_.dashUnit)) {
      state_.dash = dash.data();
      state_.dashUnit = unit;
      content_ += '[';
      for (const double step : dash) Number(step * unit);
      content_ += "] 0 d\n";
    }
  }
  void EndText() {
    if (!inText_) return;
    content_ += "ET\n";
    inText_ = false;
    currentFont_ = -1;
  }

  // The index in faces_ of face, added on first use; -1 for none.
  int FaceIndex(const TrueTypeFace* face) {
    if (face == nullptr) return -1;
    for (size_t i = 0; i < faces_.size(); ++i)
      if (faces_[i].face == face) return static_cast<int>(i);
    faces_.emplace_back(face, file_.Reserve());
    return static_cast<int>(faces_.size()) - 1;
  }

  // The faces a FontBook font draws with: its Liberation face, and the face of the
  // characters that one lacks.
  struct FontFaces {
    int face = -2;  // index in faces_, -1 for none, -2 not looked up
    // Added to faces_ only once a character needs them: a document whose texts are
    // all in the Liberation faces embeds no other font.
    const std::vector<const TrueTypeFace*>* fallbackFaces = nullptr;
    std::vector<int> fallbacks;  // index in faces_ of each, -1 until used
  };
  FontFaces& Faces(int fontId) {
    if (static_cast<size_t>(fontId) >= facesOfFont_.size()) facesOfFont_.resize(static_cast<size_t>(fontId) + 1);
    FontFaces& faces = facesOfFont_[static_cast<size_t>(fontId)];
    if (faces.face == -2) {
      const FontEntry& entry = fonts_.Entry(fontId);
      faces.face = FaceIndex(entry.face);
      faces.fallbackFaces = &entry.fallbacks;
      faces.fallbacks.assign(entry.fallbacks.size(), -1);
    }
    return faces;
  }

  // Which face draws c and with which glyph: the font's face when it has the glyph,
  // else the first fallback face that has it, as Qt picks them. A character none has (only a text
  // that did not come through a control can hold one) prints as the replacement
  // mark, and copies as one.
  struct Drawn {
    int face;
    uint16_t glyph;
    char32_t character;
  };
  Drawn Glyph(FontFaces& faces, char32_t c) {
    const TrueTypeFace& face = *faces_[static_cast<size_t>(faces.face)].face;
    if (const uint16_t glyph = face.Glyph(c); glyph != 0) return {faces.face, glyph, c};
    for (const char32_t drawn : {c, char32_t{kReplacementMark}}) {
      for (size_t i = 0; i < faces.fallbacks.size(); ++i) {
        const TrueTypeFace* fallback = (*faces.fallbackFaces)[i];
        if (const uint16_t glyph = fallback->Glyph(drawn); glyph != 0) {
          if (faces.fallbacks[i] < 0) faces.fallbacks[i] = FaceIndex(fallback);
          return {faces.fallbacks[i], glyph, drawn};
        }
      }
    }
    return {faces.face, face.Glyph(kReplacementMark), kReplacementMark};
  }

  void SelectFont(int face, double size) {
    if (face == currentFont_ && size == currentSize_) return;
    content_ += "/F" + QByteArray::number(face) + ' ';
    Number(size);
    content_ += "Tf\n";
    currentFont_ = face;
    currentSize_ = size;
  }

  bool Draw(const PreparedPage& page, const TextOp& op) {
    if (!Opaque(op.color)) return false;
    FontFaces& faces = Faces(op.font);
    if (faces.face < 0) return false;
    QPointF baseline = op.baseline;
    QString filled;
    const QString* text = &op.text;
    if (op.pageFields) {
      filled = op.text;
      filled.replace(QString::fromUtf16(kPageNumberField), QString::number(page.pageNumber));
      filled.replace(QString::fromUtf16(kPageCountField), QString::number(page.pageCount));
      const FontEntry& entry = fonts_.Entry(op.font);
      baseline = Baseline(op.rect, op.flags, entry.metrics.horizontalAdvance(filled), entry.metrics.ascent(),
                          entry.lineHeight);
      text = &filled;
    }
    if (!inText_) {
      content_ += "BT\n";
      inText_ = true;
    }
    Fill(op.color);
    // The page's y grows down: the text matrix turns the glyphs right way up again.
    content_ += "1 0 0 -1 ";
    Point(baseline);
    content_ += "Tm\n";
    const double size = fonts_.Entry(op.font).font.pixelSize();
    // One string per run of characters of the same face; the text position carries on
    // from one to the next as it does within a string.
    codes_.clear();
    int runFace = -1;
    auto endRun = [&] {
      if (codes_.isEmpty()) return;
      SelectFont(runFace, size);
      content_ += '<' + codes_ + "> Tj\n";
      codes_.clear();
    };
    const qsizetype length = text->size();
    const QChar* chars = text->constData();
    for (qsizetype i = 0; i < length; ++i) {
      char32_t c = chars[i].unicode();
      if (chars[i].isHighSurrogate() && i + 1 < length && chars[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(chars[i], chars[i + 1]);
        ++i;
      }
      const Drawn drawn = Glyph(faces, c);
      if (drawn.face != runFace) {
        endRun();
        runFace = drawn.face;
      }
      AppendHex(codes_, faces_[static_cast<size_t>(drawn.face)].Code(drawn.glyph, drawn.character), 4);
    }
    endRun();
    return true;
  }

  bool Draw(const PreparedPage&, const LineOp& op) {
    if (op.style == Qt::NoPen) return true;
    if (!Opaque(op.color)) return false;
    EndText();
    Stroke(op.color, op.width, 0, state_.join, op.style);
    Point(op.line.p1());
    content_ += "m ";
    Point(op.line.p2());
    content_ += "l S\n";
    return true;
  }

  bool Draw(const PreparedPage&, const RectOp& op) {
    if ((op.fill.isValid() && !Opaque(op.fill)) || (op.border.isValid() && !Opaque(op.border))) return false;
    EndText();
    if (op.fill.isValid()) {
      Fill(op.fill);
      Rect(op.rect);
      content_ += "f\n";
    }
    if (!op.border.isValid() || op.sides == 0) return true;
    Stroke(op.border, op.borderWidth, 2, 0, Qt::SolidLine);
    const QRectF& r = op.rect;
    if (op.sides == 15) {
      Rect(r);
      content_ += "S\n";
      return true;
    }
    auto side = [&](const QPointF& a, const QPointF& b) {
      Point(a);
      content_ += "m ";
      Point(b);
      content_ += "l\n";
    };
    if (op.sides & 1) side(r.topLeft(), r.bottomLeft());
    if (op.sides & 2) side(r.topLeft(), r.topRight());
    if (op.sides & 4) side(r.topRight(), r.bottomRight());
    if (op.sides & 8) side(r.bottomLeft(), r.bottomRight());
    content_ += "S\n";
    return true;
  }

  bool Draw(const PreparedPage&, const ImageOp& op) {
    if (op.image.isNull() || op.target.isEmpty()) return true;
    EndText();
    int& index = imageIndex_[op.image.cacheKey()];
    if (index == 0) {
      images_.push_back(WriteImage(file_, op.image));
      index = static_cast<int>(images_.size());
    }
    content_ += "q\n";
    if (!op.clip.contains(op.target)) {
      Rect(op.clip);
      content_ += "W n\n";
    }
    // The image fills the unit square with its first row at the top; the page's y
    // grows down, so the square is drawn upside down onto target.
    Number(op.target.width());
    content_ += "0 0 ";
    Number(-op.target.height());
    Number(op.target.left());
    Number(op.target.bottom());
    content_ += "cm /Im" + QByteArray::number(index - 1) + " Do\nQ\n";
    return true;
  }

  bool Draw(const PreparedPage&, const BarsOp& op) {
    if (op.bars.empty()) return true;
    if (!Opaque(op.color)) return false;
    EndText();
    Fill(op.color);
    for (const QRectF& bar : op.bars) Rect(bar);
    content_ += "f\n";
    return true;
  }

  FontBook& fonts_;
  PdfFile file_;
  int resources_ = 0;
  std::vector<FaceInDocument> faces_;
  std::vector<FontFaces> facesOfFont_;  // by FontBook id
  std::vector<int> images_;       // objects of the images, in resource order
  QHash<qint64, int> imageIndex_; // QImage::cacheKey -> 1 + index in images_
  QByteArray content_;
  QByteArray codes_;
  State state_;
  bool inText_ = false;
  int currentFont_ = -1;
  double currentSize_ = 0;
};

}  // namespace

std::optional<QByteArray> WriteDirectPdf(const PreparedDocument& document, const PdfInfo& info) {
  if (document.pages.empty()) return std::nullopt;
  return Writer().Write(document, info);
}

}  // namespace danfe::motor
