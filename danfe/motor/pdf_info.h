// What a PDF says about itself: the document information readers show, written both
// where they look first (the Info dictionary) and as XMP metadata.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace danfe::motor {

struct PdfInfo {
  QString title;
  QString author;
  QString creator;
  QString keywords;
};

// The XMP packet of info, produced by producer at created. A file's XMP and Info
// dictionary give the same producer and date: readers that find them different may
// take the file for one changed by another program.
QByteArray XmpPacket(const PdfInfo& info, const QString& producer, const QDateTime& created);

// A PDF text string: a literal in PDFDocEncoding when every character has a code
// there that is its Latin-1 one, otherwise UTF-16BE with its byte-order mark, in
// hexadecimal.
QByteArray PdfTextString(const QString& text);

// The Info dictionary of info, produced by producer at created.
QByteArray InfoDictionary(const PdfInfo& info, const QString& producer, const QDateTime& created);

// Now in UTC to the second: when a file being written was made.
QDateTime PdfCreationTime();

}  // namespace danfe::motor
