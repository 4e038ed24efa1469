// A PDF file put together from numbered objects: objects may be reserved before their
// contents are known (a page names the fonts that are written once every page is), and
// when the file is finished its dictionaries are packed into a compressed object
// stream and its cross-reference written as a stream.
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

  // The whole file (PDF 1.5), with root as its catalog and info as its Info dictionary
  // (kept outside the object stream), and an MD5 of its objects as its identifier.
  QByteArray Finish(int root, int info) const;

 private:
  std::vector<QByteArray> objects_;  // object n at n - 1
};

// How a stream is stored. Measured on a one-page DANFE: libdeflate's level 1 deflates
// its 41 KB of streams to 21.7 KB in 0.11 ms, level 6 to 20.4 KB in 0.40 ms, level 9 to
// 20.3 KB in 0.83 ms. Level 6 on the page operators would save 0.8 KB a page, but a
// 500-item invoice's eight pages of operators then took half as long again to write
// as with zlib's level 1 before; so everything large is deflated at level 1, and only
// the small, repetitive text (the packed dictionaries, the Unicode maps) at level 6.
// QUELTRA_PDF_NIVEL (1 to 12) sets one level for both, for measuring again.
enum class Compression {
  None,
  Fast,   // page operators, fonts and images: level 1
  Tight,  // dictionaries and Unicode maps: level 6
};

// data as a zlib stream, the form FlateDecode reads.
QByteArray PdfDeflate(const QByteArray& data, Compression compression);

// A stream object: dictionary entries (without << >> or /Length) and its data,
// stored as compression says.
QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, Compression compression);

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
