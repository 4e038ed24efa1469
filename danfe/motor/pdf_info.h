// What a PDF says about itself: the document information readers show, written both
// where they look first (the Info dictionary) and as XMP metadata.
#pragma once

#include <QByteArray>
#include <QString>

namespace danfe::motor {

struct PdfInfo {
  QString title;
  QString author;
  QString creator;
  QString keywords;
};

// The XMP packet of info.
QByteArray XmpPacket(const PdfInfo& info);

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray PdfTextString(const QString& text);

// The Info dictionary of info, produced by producer and dated now.
QByteArray InfoDictionary(const PdfInfo& info, const QString& producer);

}  // namespace danfe::motor
