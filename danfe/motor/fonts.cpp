#include "danfe/motor/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace danfe::motor {

namespace {

constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation/";

struct Mapping {
  const char* layoutName;
  const char* filePrefix;
};
constexpr Mapping kMappings[] = {
    {"arial", "LiberationSans"},
    {"times new roman", "LiberationSerif"},
    {"courier new", "LiberationMono"},
};
constexpr const char* kStyles[] = {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"};

}  // namespace

FontBook& FontBook::Instance() {
  static FontBook book;
  return book;
}

FontBook::FontBook() {
  for (const Mapping& mapping : kMappings) {
    QString family;
    for (const char* style : kStyles) {
      const QString file = QLatin1String(kLiberationFolder) + QLatin1String(mapping.filePrefix) +
                           QLatin1String(style);
      const int id = QFontDatabase::addApplicationFont(file);
      const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
      if (loaded.isEmpty()) {
        allLoaded_ = false;
        continue;
      }
      family = loaded.first();
      loadedFiles_.append(file);
    }
    if (!family.isEmpty()) {
      families_.insert(QLatin1String(mapping.layoutName), family);
      prefixes_.insert(QLatin1String(mapping.layoutName), QLatin1String(mapping.filePrefix));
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

  QFont font(Resolve(spec.family));
  font.setPixelSize(spec.height > 0 ? spec.height : 1);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  // Unhinted advances are the font's own: what is measured here is what a PDF or a
  // 600 dpi printer draws, whatever the screen's hinting would round widths to.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  QFontMetricsF metrics(font);
  const double lineHeight = metrics.ascent() + metrics.descent();
  QString file;
  if (const auto prefix = prefixes_.constFind(spec.family.toLower()); prefix != prefixes_.constEnd()) {
    file = QLatin1String(kLiberationFolder) + prefix.value() +
           QLatin1String(kStyles[(spec.bold ? 1 : 0) + (spec.italic ? 2 : 0)]);
    // Without its own file Qt makes the style up from another face: only Qt draws it.
    if (!loadedFiles_.contains(file)) file.clear();
  }
  entries_.push_back(FontEntry{font, metrics, lineHeight, file});
  const int id = static_cast<int>(entries_.size()) - 1;
  ids_.insert(key, id);
  return id;
}

}  // namespace danfe::motor
