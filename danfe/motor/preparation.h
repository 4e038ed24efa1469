// Preparing lays every band of one or more reports out into pages, running the
// reports' events, and records the pages as draw lists (draw_list.h). Several
// reports prepared together make one composite job: their pages follow each other in
// the order given, each report numbered from page 1 ("page k of N" per report).
// GUI thread only (fonts); needs a QGuiApplication.
#pragma once

#include <span>

#include "danfe/motor/draw_list.h"
#include "danfe/motor/report.h"

namespace danfe::motor {

PreparedDocument Prepare(std::span<Report* const> reports);
PreparedDocument Prepare(Report& report);

}  // namespace danfe::motor
