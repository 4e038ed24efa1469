/*
 * Describes one PDF twice, as an XMP packet and as an Info dictionary, from the same PdfInfo,
 * producer and time. A caller takes the time once from PdfCreationTime and hands that value to
 * both writers, since two separate calls could fall in different seconds. Both writers convert it
 * to UTC, so the two dates agree.
 */
#include "danfe/motor/pdf_info.h"

#include <algorithm>

#include <QDateTime>

namespace danfe::motor {

// All six values go into one arg() call, which fills the places in a single pass: a title holding
// "%2" stays as typed, where chained calls would put the author there. Escaping keeps "&" and "<"
// in an invoice's texts from breaking the XML.
QByteArray XmpPacket(const PdfInfo& info, const QString& producer, const QDateTime& created) {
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
          "<pdf:Producer>%5</pdf:Producer>\n"
          "<xmp:CreateDate>%6</xmp:CreateDate>\n"
          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
          .arg(info.title.toHtmlEscaped(), info.author.toHtmlEscaped(), info.creator.toHtmlEscaped(),
               info.keywords.toHtmlEscaped(), producer.toHtmlEscaped(),
               created.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
  return xmp.toUtf8();
}

QByteArray PdfTextString(const QString& text) {
  // PDFDocEncoding agrees with Latin-1 on these, and a literal string of them takes a
  // quarter of the bytes of UTF-16 in hexadecimal (an invoice's keywords run to
  // hundreds of characters).
  const auto latin = [](char16_t u) { return (u >= 0x20 && u <= 0x7E) || (u >= 0xA1 && u <= 0xFF && u != 0xAD); };
  // An empty text passes this test too and comes out as "()".
  if (std::all_of(text.begin(), text.end(), [&](QChar c) { return latin(c.unicode()); })) {
    QByteArray bytes("(");
    bytes.reserve(text.size() + 8);
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      // Parentheses delimit the literal and a backslash starts an escape, so each gets a backslash
      // before it: a(b is written (a\(b).
      if (u == '(' || u == ')' || u == '\\') bytes.append('\\');
      bytes.append(static_cast<char>(u));
    }
    return bytes + ')';
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  // One character outside the Latin set sends the whole text this way, as a string has a single
  // encoding. The euro sign, U+20AC, gives <FEFF20AC>.
  QByteArray bytes("<FEFF");
  bytes.reserve(6 + 4 * text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Takes the highest four bits first, which gives big-endian order. A character beyond the BMP
    // is already two QChars, and writing both in turn is its UTF-16 form.
    for (int shift = 12; shift >= 0; shift -= 4) bytes.append(kHex[(u >> shift) & 0xF]);
  }
  return bytes + '>';
}

QDateTime PdfCreationTime() {
  QDateTime now = QDateTime::currentDateTimeUtc();
  return now.addMSecs(-now.time().msec());
}

QByteArray InfoDictionary(const PdfInfo& info, const QString& producer, const QDateTime& created) {
  return "<<\n/Title " + PdfTextString(info.title) + "\n/Author " + PdfTextString(info.author) +
         "\n/Creator " + PdfTextString(info.creator) + "\n/Keywords " + PdfTextString(info.keywords) +
         "\n/Producer " + PdfTextString(producer) + "\n/CreationDate (D:" +
         created.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)\n>>";
}

}  // namespace danfe::motor
