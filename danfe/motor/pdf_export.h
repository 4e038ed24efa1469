// Writing prepared pages as a PDF (A4, fonts embedded as subsets), with the document
// information (title, author, creator, keywords) in the Info dictionary and as XMP
// metadata. Pages are written straight into PDF operators when they can be (see
// direct_pdf.h), and painted through Qt's PDF writer otherwise. Qt's writer has no
// keywords or author of its own, so on that road they are added as an incremental
// update of the file it wrote (a new Info object appended with its own
// cross-reference section), which every reader applies as part of the file.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <stdexcept>

#include "danfe/motor/draw_list.h"
#include "danfe/motor/pdf_info.h"

namespace danfe::motor {

class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PDF of document's pages. Throws PdfError when the document has no page or
// Qt could not paint it.
QByteArray RenderPdf(const PreparedDocument& document, const PdfInfo& info);

// The PDF of document's pages as Qt's writer paints them, whatever the direct road
// could do: the reference the direct road is compared with.
QByteArray RenderPdfWithQt(const PreparedDocument& document, const PdfInfo& info);

// Writes RenderPdf's bytes to path (the folder must exist), whole or not at all: under
// a temporary name, synced, then renamed (nfe/base/gravacao_arquivo.h). Throws
// PdfError "<file>: <reason>" when it cannot be written. An existing file is replaced.
// Inside a FileBatch::Scope the file is the batch's, in place once the batch commits.
void WritePdfFile(const PreparedDocument& document, const PdfInfo& info, const QString& path);

}  // namespace danfe::motor
