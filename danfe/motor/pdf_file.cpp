#include "danfe/motor/pdf_file.h"

#include <QCryptographicHash>
#include <charconv>
#include <cmath>

namespace danfe::motor {

int PdfFile::Reserve() {
  objects_.emplace_back();
  return static_cast<int>(objects_.size());
}

void PdfFile::Set(int number, QByteArray body) { objects_[static_cast<size_t>(number - 1)] = std::move(body); }

QByteArray PdfFile::Finish(int root, int info) const {
  qsizetype total = 64;
  for (const QByteArray& body : objects_) total += body.size() + 32;
  QByteArray out;
  out.reserve(total + 20 * static_cast<qsizetype>(objects_.size()) + 128);
  // The second line's bytes above 127 tell transfer programs the file is binary.
  out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<qsizetype> offsets;
  offsets.reserve(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    offsets.push_back(out.size());
    out += QByteArray::number(static_cast<qulonglong>(i + 1)) + " 0 obj\n";
    out += objects_[i];
    out += "\nendobj\n";
  }
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(static_cast<qulonglong>(objects_.size() + 1)) +
         "\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets)
    out += QByteArray::number(static_cast<qlonglong>(offset)).rightJustified(10, '0') + " 00000 n \n";
  // The file's identifier is a digest of what it holds: the same document written twice
  // gets the same identifier, and any change gets another.
  const QByteArray id = '<' + QCryptographicHash::hash(out, QCryptographicHash::Md5).toHex().toUpper() + '>';
  out += "trailer\n<<\n/Size " + QByteArray::number(static_cast<qulonglong>(objects_.size() + 1)) +
         "\n/Root " + PdfReference(root) + "\n/Info " + PdfReference(info) + "\n/ID [" + id + ' ' + id +
         "]\n>>\nstartxref\n" +
         QByteArray::number(static_cast<qlonglong>(xref)) + "\n%%EOF\n";
  return out;
}

QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, bool compress) {
  QByteArray stored;
  if (compress) {
    // qCompress gives a zlib stream after four bytes of length: the zlib stream is
    // what FlateDecode reads. The fastest level: compression was 40 % of a DANFE's
    // time at the default level, and level 1 makes the file only about 5 % larger.
    stored = qCompress(data, 1).mid(4);
  }
  const QByteArray& bytes = compress ? stored : data;
  QByteArray body = "<<" + entries + "\n/Length " + QByteArray::number(bytes.size());
  if (compress) body += "\n/Filter /FlateDecode";
  body += ">>\nstream\n";
  body += bytes;
  body += "\nendstream";
  return body;
}

void AppendPdfNumber(QByteArray& out, double value) {
  const double rounded = std::round(value * 1000.0);
  if (rounded == 0) {
    out.append('0');
    return;
  }
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded / 1000.0, std::chars_format::fixed, 3);
  if (error != std::errc()) {
    out.append('0');
    return;
  }
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buffer, end - buffer);
}

QByteArray PdfReference(int number) { return QByteArray::number(number) + " 0 R"; }

}  // namespace danfe::motor
