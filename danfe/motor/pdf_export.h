// Writing prepared pages as a PDF (A4, fonts embedded as subsets). The document
// information (title, author, creator, keywords) is written both where PDF readers
// look first (the Info dictionary) and as XMP metadata: Qt's PDF writer has no
// keywords or author of its own, so they are added as an incremental update of the
// file it wrote (a new Info object appended with its own cross-reference section),
// which every reader applies as part of the file.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <stdexcept>

#include "danfe/motor/draw_list.h"

namespace danfe::motor {

struct PdfInfo {
  QString title;
  QString author;
  QString creator;
  QString keywords;
};

class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PDF of document's pages. Throws PdfError when the document has no page or
// Qt could not paint it.
QByteArray RenderPdf(const PreparedDocument& document, const PdfInfo& info);

// Writes RenderPdf's bytes to path (the folder must exist); throws PdfError naming
// the file when it cannot be written. An existing file is replaced.
void WritePdfFile(const PreparedDocument& document, const PdfInfo& info, const QString& path);

}  // namespace danfe::motor
