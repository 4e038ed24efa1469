// A PDF file put together from numbered objects: objects may be reserved before their
// contents are known (a page names the fonts that are written once every page is), and
// the cross-reference table is worked out when the file is finished.
#pragma once

#include <QByteArray>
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

// A stream object: dictionary entries (without << >> or /Length) and its data,
// compressed when compress is set.
QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, bool compress);

// Appends value in the fewest characters that keep a thousandth of a unit.
void AppendPdfNumber(QByteArray& out, double value);

// "n 0 R".
QByteArray PdfReference(int number);

}  // namespace danfe::motor
