// Code 128 symbols from libzint, as the rectangles of their dark bars. zint picks the
// code sets itself; a run of digits goes in set C (two digits per symbol character),
// so the 44 digits of an access key make 22 data characters. The letters of a key of
// 2026 (positions 7 to 18) go in set B: libzint 2.11 has no way to ask for set A, which
// the joint technical note's C/A rule names; both sets hold digits and capitals with
// the same characters, so the symbol is as wide and reads back as the same key.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

namespace danfe::motor {

struct Code128 {
  double width = 0;   // of the whole symbol, in zint's units
  double height = 0;
  int modules = 0;    // width in modules (narrowest bar widths), no quiet zones
  std::vector<QRectF> bars;  // dark bars, in zint's units from the symbol's top-left
  QString error;      // why encoding failed; empty on success

  bool ok() const { return error.isEmpty() && !bars.empty(); }
};

// Encodes data (ASCII) without human-readable text or quiet zones.
Code128 EncodeCode128(const QByteArray& data);

}  // namespace danfe::motor
