/*
 * Turns prepared pages into PDF bytes, trying the direct writer first and painting through Qt when
 * that returns nothing. Bytes from Qt get an Info object appended, built from the trailer Qt left
 * at their end. Finished bytes go to the calling thread's current batch if it has one, otherwise
 * straight to their path.
 */
#include "danfe/motor/pdf_export.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <string_view>

#include "danfe/motor/direct_pdf.h"
#include "danfe/motor/file_batch.h"
#include "danfe/motor/painter.h"
#include "nfe/base/gravacao_arquivo.h"
#include "nfe/base/plataforma.h"

namespace danfe::motor {

namespace {

// Coordinates are floats in the file whatever the resolution; 1200 only keeps Qt's
// own integer steps (image placement) far below a printer dot.
constexpr int kPdfResolution = 1200;

QString QtProducer() { return QStringLiteral("Qt " QT_VERSION_STR); }

// Appends a new Info dictionary to the PDF Qt wrote, as an incremental update.
void AppendInfo(QByteArray& pdf, const PdfInfo& info, const QDateTime& created) {
  const qsizetype trailerAt = pdf.lastIndexOf("trailer");
  const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
  // A missing startxref is -1, so this one comparison catches both its absence and a wrong order.
  if (trailerAt < 0 || startxrefAt < trailerAt) throw PdfError("PDF without a trailer");
  const QString tail = QString::fromLatin1(pdf.mid(trailerAt));
  const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
  const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(tail);
  const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
  if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
    throw PdfError("PDF trailer not understood");
  // An update keeps the file's identifier; a file without one gets a digest of its bytes.
  const auto previousId = QRegularExpression(QStringLiteral("/ID\\s*\\[[^\\]]*\\]")).match(tail);
  QByteArray id = previousId.captured(0).toLatin1();
  if (id.isEmpty()) {
    // Hashed before anything is appended; with no earlier identifier to keep, both halves of the
    // pair are the same.
    const QByteArray digest = '<' + QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex().toUpper() + '>';
    id = "/ID [" + digest + ' ' + digest + ']';
  }
  // /Size is one above the highest object number, so it is the first free one: /Size 12 gives
  // object 12 and a new /Size of 13.
  const QByteArray object = size.captured(1).toLatin1();
  // The extra 1 skips the newline written before the object, so the offset lands on its number.
  const qsizetype objectAt = pdf.size() + 1;
  pdf += "\n" + object + " 0 obj\n" + InfoDictionary(info, QtProducer(), created) + "\nendobj\n";
  const qsizetype xrefAt = pdf.size();
  // A cross-reference entry is exactly 20 bytes, hence the zero padding (1234 becomes 0000001234)
  // and the space before the line end.
  pdf += "xref\n" + object + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
         " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(object.toInt() + 1) + "\n/Root " +
         root.captured(1).toLatin1() + " R\n/Info " + object + " 0 R\n" + id + "\n/Prev " +
         previous.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
         "\n%%EOF\n";
}

}  // namespace

QByteArray RenderPdf(const PreparedDocument& document, const PdfInfo& info) {
  if (document.pages.empty()) throw PdfError("nothing to write: no page was prepared");
  if (std::optional<QByteArray> pdf = WriteDirectPdf(document, info)) return std::move(*pdf);
  return RenderPdfWithQt(document, info);
}

QByteArray RenderPdfWithQt(const PreparedDocument& document, const PdfInfo& info) {
  if (document.pages.empty()) throw PdfError("nothing to write: no page was prepared");
  // Read once, so the XMP packet and the Info dictionary carry the same creation time.
  const QDateTime created = PdfCreationTime();
  QByteArray pdf;
  {
    // The block ends the writer and then its buffer before AppendInfo changes the array they write
    // into.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    writer.setDocumentXmpMetadata(XmpPacket(info, QtProducer(), created));
    if (!Paint(document, writer)) throw PdfError("could not paint the PDF pages");
  }
  AppendInfo(pdf, info, created);
  return pdf;
}

void WritePdfFile(const PreparedDocument& document, const PdfInfo& info, const QString& path) {
  // Rendered before the destination is touched, so a document that cannot be rendered leaves an
  // existing file as it was.
  const QByteArray pdf = RenderPdf(document, info);
  try {
    if (FileBatch* batch = FileBatch::Current()) {
      // Only failures raised during this call become PdfError here; those found later surface from
      // the batch's Commit as a std::runtime_error.
      batch->Write(path, pdf);
    } else {
      nfe::GravarNoLugar(nfe::CaminhoDoTexto(path.toStdString()),
                         std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    }
  } catch (const nfe::ErroGravacao& error) {
    throw PdfError(error.what());
  }
}

}  // namespace danfe::motor
