/*
 * Wraps libzint's encoder: bytes go in, and the vector rectangles it lays out come back as plain
 * Qt rectangles with the symbol's size. A failure at any step returns early with error filled and
 * no bars.
 */
#include "danfe/motor/barcode.h"

#include <zint.h>

#include <memory>

namespace danfe::motor {

namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

Code128 EncodeCode128(const QByteArray& data) {
  Code128 result;
  if (data.isEmpty()) {
    result.error = QStringLiteral("empty data");
    return result;
  }
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) {
    result.error = QStringLiteral("out of memory");
    return result;
  }
  symbol->symbology = BARCODE_CODE128;
  symbol->show_hrt = 0;
  symbol->output_options |= BARCODE_NO_QUIET_ZONES;
  symbol->input_mode = DATA_MODE;
  const int encoded = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                      static_cast<int>(data.size()));
  // Codes below ZINT_ERROR are warnings, after which zint still has a usable symbol.
  if (encoded >= ZINT_ERROR) {
    // Copied into a QString here, since errtxt dies with symbol on return.
    result.error = QString::fromLatin1(symbol->errtxt);
    return result;
  }
  if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || symbol->vector == nullptr) {
    result.error = QString::fromLatin1(symbol->errtxt);
    return result;
  }
  result.width = symbol->vector->width;
  result.height = symbol->vector->height;
  result.modules = symbol->width;
  // The list belongs to symbol, so the bars are copied out before it is deleted.
  for (const zint_vector_rect* rect = symbol->vector->rectangles; rect != nullptr; rect = rect->next)
    result.bars.emplace_back(rect->x, rect->y, rect->width, rect->height);
  return result;
}

}  // namespace danfe::motor
