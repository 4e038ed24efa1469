// The fonts a report draws with. Layouts ask for "Arial", "Times New Roman" and
// "Courier New"; they are drawn with Liberation Sans, Serif and Mono (the same widths
// glyph for glyph), loaded once from the files beside the program when it carries them
// (the Windows installer does) or else from Debian's fonts-liberation, so a page looks
// the same whatever else the machine has installed. Each distinct font is made once
// with its metrics, since measuring text is most of what preparing a page costs.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "danfe/motor/truetype_face.h"

namespace danfe::motor {

// The folder a family's files load from: programFolder when it holds sample (a file of
// the family shipped with the program), else systemFolder. Ends in a separator.
QString FontFolder(const QString& programFolder, const QString& systemFolder, const QString& sample);

// What a control asks for. height is the em height in report units (11 is 8 pt).
struct FontSpec {
  QString family = QStringLiteral("Arial");
  int height = 11;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// One font ready to measure and draw with.
struct FontEntry {
  QFont font;
  QFontMetricsF metrics;
  double lineHeight;  // ascent + descent: one line of a label or memo
  QString file;       // the Liberation file drawn with; empty for any other font
  const TrueTypeFace* face = nullptr;  // file's face, null when file is empty
  // Where a character face lacks is drawn from: the first of these that has it.
  std::vector<const TrueTypeFace*> fallbacks;

  // Whether a face this font draws with has a glyph for c. Only meaningful for the
  // Liberation fonts (face set): for any other, Qt finds what it can.
  bool Draws(char32_t c) const {
    if (face == nullptr) return false;
    if (face->Glyph(c) != 0) return true;
    for (const TrueTypeFace* fallback : fallbacks)
      if (fallback->Glyph(c) != 0) return true;
    return false;
  }
};

// The process's fonts. GUI thread only (QFont is); needs a QGuiApplication.
// Ids and entries stay valid for the life of the process.
class FontBook {
 public:
  // The book of the process; loads the Liberation files on first use.
  static FontBook& Instance();

  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // The id of spec's font, made on first request.
  int Id(const FontSpec& spec);
  const FontEntry& Entry(int id) const { return entries_[static_cast<size_t>(id)]; }
  const FontEntry& Get(const FontSpec& spec) { return Entry(Id(spec)); }

  // The family the engine draws for a layout's family name: the Liberation family for
  // the three mapped names (when its file loaded), the name itself for any other.
  QString Resolve(const QString& family) const;

  // False when a Liberation file could not be loaded (drawing then falls back to
  // whatever the system offers for that name).
  bool AllLoaded() const { return allLoaded_; }

 private:
  FontBook();

  QHash<QString, QString> families_;  // layout name, lower case -> loaded family
  QHash<QString, QString> prefixes_;  // layout name, lower case -> file name prefix
  struct Fallback {
    QString family;
    QString prefix;      // of the file names
    QString italicName;  // of the slanted files
  };
  QHash<QString, QList<Fallback>> fallbacks_;  // layout name, lower case -> in order
  QHash<QString, QString> fallbackFamilyOfFile_;
  QStringList loadedFiles_;
  QHash<QString, int> ids_;           // FontSpec as a key string -> index in entries_
  std::deque<FontEntry> entries_;     // deque: entries never move once made
  bool allLoaded_ = true;
};

}  // namespace danfe::motor
