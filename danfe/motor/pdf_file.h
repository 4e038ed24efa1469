// A PDF file put together from numbered objects: objects may be reserved before their
// contents are known (a page names the fonts that are written once every page is), and
// the cross-reference table is worked out when the file is finished.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace danfe::motor {

class PdfFile {
 public:
  // A new object number whose contents Set gives later.
  int Reserve();
  // The contents of object number: a dictionary, an array or a whole stream.
  void Set(int number, QByteArray body);
  int Add(QByteArray body) {
    const int number = Reserve();
    Set(number, std::move(body));
    return number;
  }

  // The whole file, with root as its catalog and info as its Info dictionary, and an
  // MD5 of its objects as its identifier.
  QByteArray Finish(int root, int info) const;

 private:
  std::vector<QByteArray> objects_;  // object n at n - 1
};

// The deflate level of every compressed stream. Measured on a one-page DANFE's streams
// (41 KB): level 1 makes 21.7 KB in 0.11 ms, level 6 20.4 KB in 0.40 ms, level 9
// 20.3 KB in 0.83 ms. Six per cent of a file is not worth a fifth more time per
// DANFE; QUELTRA_PDF_NIVEL (1 to 12) overrides it, for measuring again.
inline constexpr int kPdfCompressionLevel = 1;

// data as a zlib stream, the form FlateDecode reads.
QByteArray PdfDeflate(const QByteArray& data);

// A stream object: dictionary entries (without << >> or /Length) and its data,
// compressed when compress is set.
QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, bool compress);

// Appends value in the fewest characters that keep a thousandth of a unit.
void AppendPdfNumber(QByteArray& out, double value);

// Appends the low digits hexadecimal digits of value, upper case.
inline void AppendHex(QByteArray& out, uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.append(kHex[(value >> shift) & 0xF]);
}

// "n 0 R".
QByteArray PdfReference(int number);

}  // namespace danfe::motor
