#include "danfe/motor/pdf_export.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include "danfe/motor/painter.h"

namespace danfe::motor {

namespace {

// Coordinates are floats in the file whatever the resolution; 1200 only keeps Qt's
// own integer steps (image placement) far below a printer dot.
constexpr int kPdfResolution = 1200;

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

QByteArray Xmp(const PdfInfo& info) {
  const QString xmp =
      QStringLiteral(
          "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
          " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
          "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
          "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
          "<xmp:CreatorTool>%3</xmp:CreatorTool>\n"
          "<pdf:Keywords>%4</pdf:Keywords>\n"
          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
          .arg(XmlEscaped(info.title), XmlEscaped(info.author), XmlEscaped(info.creator),
               XmlEscaped(info.keywords));
  return xmp.toUtf8();
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray PdfText(const QString& text) {
  QByteArray bytes("<FEFF");
  for (const QChar c : text) bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return bytes + '>';
}

// Appends a new Info dictionary to the PDF Qt wrote, as an incremental update.
void AppendInfo(QByteArray& pdf, const PdfInfo& info) {
  const qsizetype trailerAt = pdf.lastIndexOf("trailer");
  const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
  if (trailerAt < 0 || startxrefAt < trailerAt) throw PdfError("PDF without a trailer");
  const QString tail = QString::fromLatin1(pdf.mid(trailerAt));
  const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
  const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(tail);
  const auto previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
  if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
    throw PdfError("PDF trailer not understood");
  const QByteArray object = size.captured(1).toLatin1();
  const qsizetype objectAt = pdf.size() + 1;
  pdf += "\n" + object + " 0 obj\n<<\n/Title " + PdfText(info.title) + "\n/Author " +
         PdfText(info.author) + "\n/Creator " + PdfText(info.creator) + "\n/Keywords " +
         PdfText(info.keywords) + "\n/Producer " + PdfText(QStringLiteral("Qt " QT_VERSION_STR)) +
         "\n/CreationDate (D:" +
         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
         "Z)\n>>\nendobj\n";
  const qsizetype xrefAt = pdf.size();
  pdf += "xref\n" + object + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
         " 00000 n \ntrailer\n<<\n/Size " + QByteArray::number(object.toInt() + 1) + "\n/Root " +
         root.captured(1).toLatin1() + " R\n/Info " + object + " 0 R\n/Prev " +
         previous.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) +
         "\n%%EOF\n";
}

}  // namespace

QByteArray RenderPdf(const PreparedDocument& document, const PdfInfo& info) {
  if (document.pages.empty()) throw PdfError("nothing to write: no page was prepared");
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    writer.setDocumentXmpMetadata(Xmp(info));
    if (!Paint(document, writer)) throw PdfError("could not paint the PDF pages");
  }
  AppendInfo(pdf, info);
  return pdf;
}

void WritePdfFile(const PreparedDocument& document, const PdfInfo& info, const QString& path) {
  const QByteArray pdf = RenderPdf(document, info);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
    throw PdfError(("could not write " + path + ": " + file.errorString()).toStdString());
}

}  // namespace danfe::motor
