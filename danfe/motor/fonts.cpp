#include "danfe/motor/fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <initializer_list>

namespace danfe::motor {

namespace {

// Debian's folders of the two families; a copy beside the program (how the Windows
// installer ships them, where the system has none) is taken first.
constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation/";
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

QString FolderOf(const char* systemFolder, const char* sample) {
  const QString program =
      QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
  return FontFolder(program, QLatin1String(systemFolder), QLatin1String(sample));
}

const QString& LiberationFolder() {
  static const QString folder = FolderOf(kLiberationFolder, "LiberationSans-Regular.ttf");
  return folder;
}

const QString& DejaVuFolder() {
  static const QString folder = FolderOf(kDejaVuFolder, "DejaVuSans.ttf");
  return folder;
}

struct DejaVuFace {
  const char* prefix;
  const char* italicName;  // DejaVu names its sans slant Oblique, its serif one Italic
};
constexpr DejaVuFace kDejaVuSans{"DejaVuSans", "Oblique"};
constexpr DejaVuFace kDejaVuSerif{"DejaVuSerif", "Italic"};
constexpr DejaVuFace kDejaVuMono{"DejaVuSansMono", "Oblique"};

struct Mapping {
  const char* layoutName;
  const char* filePrefix;
  // The DejaVu face of the same design first (a mono one keeps the columns), then
  // DejaVu Sans, which has the most characters of them all.
  std::initializer_list<DejaVuFace> fallbacks;
};
const Mapping kMappings[] = {
    {"arial", "LiberationSans", {kDejaVuSans}},
    {"times new roman", "LiberationSerif", {kDejaVuSerif, kDejaVuSans}},
    {"courier new", "LiberationMono", {kDejaVuMono, kDejaVuSans}},
};
constexpr const char* kStyles[] = {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"};

// fonts-dejavu-core has the upright faces only; the slanted ones come with
// fonts-dejavu-extra when it is installed. Without them Qt slants the upright face.
QString FallbackFile(const QString& prefix, const QString& italicName, bool bold, bool italic) {
  const QString& folder = DejaVuFolder();
  if (italic) {
    const QString slanted = folder + prefix + QLatin1Char('-') + (bold ? QStringLiteral("Bold") : QString()) +
                            italicName + QStringLiteral(".ttf");
    if (QFile::exists(slanted)) return slanted;
  }
  return folder + prefix + (bold ? QStringLiteral("-Bold.ttf") : QStringLiteral(".ttf"));
}

// The family of the font file at path once Qt has it; empty when it could not load it.
QString AddFont(const QString& path) {
  const int id = QFontDatabase::addApplicationFont(path);
  const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  return loaded.isEmpty() ? QString() : loaded.first();
}

}  // namespace

QString FontFolder(const QString& programFolder, const QString& systemFolder, const QString& sample) {
  if (!programFolder.isEmpty()) {
    const QString own = programFolder + QLatin1Char('/');
    if (QFile::exists(own + sample)) return own;
  }
  return systemFolder;
}

FontBook& FontBook::Instance() {
  static FontBook book;
  return book;
}

FontBook::FontBook() {
  for (const Mapping& mapping : kMappings) {
    QString family;
    for (const char* style : kStyles) {
      const QString file = LiberationFolder() + QLatin1String(mapping.filePrefix) +
                           QLatin1String(style);
      const QString loaded = AddFont(file);
      if (loaded.isEmpty()) {
        allLoaded_ = false;
        continue;
      }
      family = loaded;
      loadedFiles_.append(file);
    }
    if (family.isEmpty()) continue;
    families_.insert(QLatin1String(mapping.layoutName), family);
    prefixes_.insert(QLatin1String(mapping.layoutName), QLatin1String(mapping.filePrefix));
    for (const DejaVuFace& dejaVu : mapping.fallbacks) {
      Fallback fallback{QString(), QLatin1String(dejaVu.prefix), QLatin1String(dejaVu.italicName)};
      for (const bool bold : {false, true})
        for (const bool italic : {false, true}) {
          const QString file = FallbackFile(fallback.prefix, fallback.italicName, bold, italic);
          // DejaVu Sans follows more than one design: each file is added to Qt once.
          QString& loaded = fallbackFamilyOfFile_[file];
          if (loaded.isEmpty()) loaded = AddFont(file);
          if (loaded.isEmpty()) continue;
          fallback.family = loaded;
          if (!loadedFiles_.contains(file)) loadedFiles_.append(file);
        }
      if (!fallback.family.isEmpty()) fallbacks_[QLatin1String(mapping.layoutName)].append(fallback);
    }
  }
}

QString FontBook::Resolve(const QString& family) const {
  return families_.value(family.toLower(), family);
}

int FontBook::Id(const FontSpec& spec) {
  const QString key = spec.family + QLatin1Char('|') + QString::number(spec.height) +
                      QLatin1Char(spec.bold ? 'b' : '-') + QLatin1Char(spec.italic ? 'i' : '-');
  const auto found = ids_.constFind(key);
  if (found != ids_.constEnd()) return found.value();

  const QString layoutName = spec.family.toLower();
  const QList<Fallback> fallbacks = fallbacks_.value(layoutName);
  QFont font(Resolve(spec.family));
  // Qt takes a character its first family lacks from the next one that has it, as the
  // PDF does.
  if (!fallbacks.isEmpty()) {
    QStringList families{Resolve(spec.family)};
    for (const Fallback& fallback : fallbacks) families.append(fallback.family);
    font.setFamilies(families);
  }
  font.setPixelSize(spec.height > 0 ? spec.height : 1);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  // Unhinted advances are the font's own: what is measured here is what a PDF or a
  // 600 dpi printer draws, whatever the screen's hinting would round widths to.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  QFontMetricsF metrics(font);
  const double lineHeight = metrics.ascent() + metrics.descent();
  FontEntry entry{font, metrics, lineHeight, QString(), nullptr, {}};
  if (const auto prefix = prefixes_.constFind(layoutName); prefix != prefixes_.constEnd()) {
    QString file = LiberationFolder() + prefix.value() +
                   QLatin1String(kStyles[(spec.bold ? 1 : 0) + (spec.italic ? 2 : 0)]);
    // Without its own file Qt makes the style up from another face: only Qt draws it.
    if (loadedFiles_.contains(file)) {
      entry.face = TrueTypeFace::Load(file);
      if (entry.face != nullptr) entry.file = file;
    }
  }
  for (const Fallback& fallback : fallbacks) {
    if (entry.face == nullptr) break;
    const QString file = FallbackFile(fallback.prefix, fallback.italicName, spec.bold, spec.italic);
    if (!loadedFiles_.contains(file)) continue;
    if (const TrueTypeFace* face = TrueTypeFace::Load(file)) entry.fallbacks.push_back(face);
  }
  entries_.push_back(std::move(entry));
  const int id = static_cast<int>(entries_.size()) - 1;
  ids_.insert(key, id);
  return id;
}

}  // namespace danfe::motor
