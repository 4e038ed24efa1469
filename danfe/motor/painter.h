// Painting prepared pages onto any paged device: QPdfWriter, QPrinter, or the printer
// of a print preview. Pages are painted as prepared; only the page number and page
// count fields of texts are filled in here.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "danfe/motor/draw_list.h"

namespace danfe::motor {

// Paints page with painter mapped to report units from the paper's top-left corner.
void PaintPage(QPainter& painter, const PreparedPage& page);

// Paints every page of document onto device, starting a new device page for each but
// the first. The device must draw from the paper's corner (QPrinter::setFullPage, or
// zero page margins). False when painting could not start (the device refused).
bool Paint(const PreparedDocument& document, QPagedPaintDevice& device);

}  // namespace danfe::motor
