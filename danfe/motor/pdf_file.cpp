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

namespace {

bool IsStream(const QByteArray& body) { return body.endsWith("endstream"); }

void AppendBigEndian(QByteArray& out, uint64_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.append(static_cast<char>(value >> shift & 0xFF));
}

}  // namespace

QByteArray PdfFile::Finish(int root, int info) const {
  // Dictionaries and arrays go into one compressed object stream, which takes a
  // one-page DANFE's fonts, descriptors and widths from 6 KB of plain text to under
  // 2 KB; streams, and the Info dictionary that tools read without decompressing,
  // stay plain objects. The cross-reference is then a stream too (PDF 1.5).
  const auto count = static_cast<int>(objects_.size());
  const int objectStream = count + 1;
  const int xrefStream = count + 2;
  QByteArray packedHeader, packedBodies;
  std::vector<int> packedIndex(objects_.size(), -1);
  int packed = 0;
  for (int n = 1; n <= count; ++n) {
    const QByteArray& body = objects_[static_cast<size_t>(n - 1)];
    // An index in the object stream takes two bytes of its cross-reference entry.
    if (IsStream(body) || n == info || packed == 0xFFFF) continue;
    packedHeader += QByteArray::number(n) + ' ' + QByteArray::number(packedBodies.size()) + ' ';
    packedBodies += body;
    packedBodies += '\n';
    packedIndex[static_cast<size_t>(n - 1)] = packed++;
  }

  qsizetype total = 256 + packedBodies.size() / 3;
  for (int n = 1; n <= count; ++n)
    if (packedIndex[static_cast<size_t>(n - 1)] < 0) total += objects_[static_cast<size_t>(n - 1)].size() + 32;
  QByteArray out;
  out.reserve(total);
  // The second line's bytes above 127 tell transfer programs the file is binary.
  out += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::vector<qsizetype> offsets(objects_.size() + 3, 0);
  auto writeObject = [&](int n, const QByteArray& body) {
    offsets[static_cast<size_t>(n)] = out.size();
    out += QByteArray::number(n) + " 0 obj\n";
    out += body;
    out += "\nendobj\n";
  };
  for (int n = 1; n <= count; ++n)
    if (packedIndex[static_cast<size_t>(n - 1)] < 0) writeObject(n, objects_[static_cast<size_t>(n - 1)]);
  writeObject(objectStream, PdfStream("\n/Type /ObjStm\n/N " + QByteArray::number(packed) + "\n/First " +
                                          QByteArray::number(packedHeader.size()),
                                      packedHeader + packedBodies, Compression::Tight));

  // The file's identifier is a digest of what it holds: the same document written twice
  // gets the same identifier, and any change gets another.
  const QByteArray id = '<' + QCryptographicHash::hash(out, QCryptographicHash::Md5).toHex().toUpper() + '>';
  // Entries of 1 + 4 + 2 bytes: type, then offset and generation (type 1) or object
  // stream and index in it (type 2).
  offsets[static_cast<size_t>(xrefStream)] = out.size();
  QByteArray entries;
  entries.reserve(7 * (xrefStream + 1));
  AppendBigEndian(entries, 0, 1);
  AppendBigEndian(entries, 0, 4);
  AppendBigEndian(entries, 0xFFFF, 2);
  for (int n = 1; n <= xrefStream; ++n) {
    const int index = n <= count ? packedIndex[static_cast<size_t>(n - 1)] : -1;
    if (index >= 0) {
      AppendBigEndian(entries, 2, 1);
      AppendBigEndian(entries, static_cast<uint64_t>(objectStream), 4);
      AppendBigEndian(entries, static_cast<uint64_t>(index), 2);
    } else {
      AppendBigEndian(entries, 1, 1);
      AppendBigEndian(entries, static_cast<uint64_t>(offsets[static_cast<size_t>(n)]), 4);
      AppendBigEndian(entries, 0, 2);
    }
  }
  const qsizetype xref = out.size();
  writeObject(xrefStream, PdfStream("\n/Type /XRef\n/Size " + QByteArray::number(xrefStream + 1) +
                                        "\n/W [1 4 2]\n/Root " + PdfReference(root) + "\n/Info " +
                                        PdfReference(info) + "\n/ID [" + id + ' ' + id + ']',
                                    entries, Compression::Fast));
  out += "startxref\n" + QByteArray::number(static_cast<qlonglong>(xref)) + "\n%%EOF\n";
  return out;
}

namespace {

int Level(Compression compression) {
  static const int asked = [] {
    const char* text = std::getenv("QUELTRA_PDF_NIVEL");
    const int level = text != nullptr ? std::atoi(text) : 0;
    return level >= 1 && level <= 12 ? level : 0;
  }();
  if (asked != 0) return asked;
  return compression == Compression::Tight ? 6 : 1;
}

// A compressor keeps its tables between streams; one per thread and level, since
// documents are written on several threads.
libdeflate_compressor* Compressor(Compression compression) {
  struct Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  using Owned = std::unique_ptr<libdeflate_compressor, Free>;
  thread_local Owned fast(libdeflate_alloc_compressor(Level(Compression::Fast)));
  thread_local Owned tight(libdeflate_alloc_compressor(Level(Compression::Tight)));
  return compression == Compression::Tight ? tight.get() : fast.get();
}

}  // namespace

QByteArray PdfDeflate(const QByteArray& data, Compression compression) {
  libdeflate_compressor* compressor = Compressor(compression);
  if (compressor == nullptr) throw std::bad_alloc();
  const size_t bound = libdeflate_zlib_compress_bound(compressor, static_cast<size_t>(data.size()));
  QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
  const size_t written = libdeflate_zlib_compress(compressor, data.constData(), static_cast<size_t>(data.size()),
                                                  out.data(), bound);
  out.truncate(static_cast<qsizetype>(written));
  return out;
}

QByteArray PdfStream(const QByteArray& entries, const QByteArray& data, Compression compression) {
  const bool compress = compression != Compression::None;
  // A zlib stream is what FlateDecode reads.
  const QByteArray stored = compress ? PdfDeflate(data, compression) : QByteArray();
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
