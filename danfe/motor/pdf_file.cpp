#include "danfe/motor/pdf_file.h"

#include <libdeflate.h>

#include <QCryptographicHash>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>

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

namespace {

int CompressionLevel() {
  static const int level = [] {
    const char* text = std::getenv("QUELTRA_PDF_NIVEL");
    const int asked = text != nullptr ? std::atoi(text) : 0;
    return asked >= 1 && asked <= 12 ? asked : kPdfCompressionLevel;
  }();
  return level;
}

// A compressor keeps its tables between streams; one per thread, since documents are
// written on several.
libdeflate_compressor* Compressor() {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local const std::unique_ptr<libdeflate_compressor, Free> compressor(
      libdeflate_alloc_compressor(CompressionLevel()));
  return compressor.get();
}

}  // namespace

QByteArray PdfDeflate(const QByteArray& data) {
  libdeflate_compressor* compressor = Compressor();
  if (compressor == nullptr) throw std::bad_alloc();
  const size_t bound = libdeflate_zlib_compress_bound(compressor, static_cast<size_t>(data.size()));
  QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
  const size_t written = libdeflate_zlib_compress(compressor, data.constData(), static_cast<size_t>(data.size()),
                                                  out.data(), bound);
  out.truncate(static_cast<qsizetype>(written));
  return out;
}

QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, bool compress) {
  // A zlib stream is what FlateDecode reads.
  const QByteArray stored = compress ? PdfDeflate(data) : QByteArray();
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
