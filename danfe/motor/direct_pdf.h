// Prepared pages written straight into PDF operators, without a QPainter: texts in the
// Liberation faces (embedded as subsets, with their Unicode so the text can be copied
// and searched), lines, frames, filled boxes, barcode bars and images. This is the
// road of every DANFE, and the reason a PDF per invoice costs a few milliseconds.
//
// A character the Liberation face lacks is drawn from its DejaVu fallback faces, the
// one Qt measured it with (fonts.h), switching fonts within the line.
//
// It draws only what it can draw exactly as the painter would. A document with a text
// in a font that is not one of the Liberation files, or a translucent colour, is left
// to Qt's writer: WriteDirectPdf then returns nothing and the caller paints instead.
#pragma once

#include <QByteArray>
#include <optional>

#include "danfe/motor/draw_list.h"
#include "danfe/motor/pdf_info.h"

namespace danfe::motor {

// The PDF of document (A4 portrait pages), or nothing when it needs Qt's writer.
// GUI thread (reads the FontBook).
std::optional<QByteArray> WriteDirectPdf(const PreparedDocument& document, const PdfInfo& info);

}  // namespace danfe::motor
