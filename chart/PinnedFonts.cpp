#include "chart/PinnedFonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace kolvane::chart {

namespace {

// fonts-liberation2 for the Latin families, fonts-noto-cjk for 宋体 and the report.
const FontPin kPins[] = {
    {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
     QStringLiteral("Noto Sans CJK SC")},
    {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
     QStringLiteral("Noto Serif CJK SC")},
    {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"), {}},
    {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), {}},
    {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans Mono CJK SC"), {}},
};

// Whether the pinned family (and its CJK fallback) is installed; asked once per family.
bool Installed(const QString& family) {
  static std::mutex mutex;
  static std::map<QString, bool> known;
  std::lock_guard lock(mutex);
  auto it = known.find(family);
  if (it == known.end()) it = known.emplace(family, !InstalledFontFile(family).isEmpty()).first;
  return it->second;
}

void WarnMissingOnce(const FontPin& pin) {
  static std::atomic_flag warned = ATOMIC_FLAG_INIT;
  if (warned.test_and_set()) return;
  qWarning(
      "kolvane: font family \"%s\" is not installed; \"%s\" is drawn in what the system "
      "offers, so pictures may differ from other machines",
      qUtf8Printable(pin.family), qUtf8Printable(pin.requested));
}

}  // namespace

std::span<const FontPin> FontPins() {
  return kPins;
}

const FontPin* FindFontPin(const QString& requested) {
  for (const FontPin& pin : kPins) {
    if (pin.requested.compare(requested, Qt::CaseInsensitive) == 0) return &pin;
  }
  return nullptr;
}

QString InstalledFontFile(const QString& family, bool bold) {
  if (family.isEmpty() || !FcInit()) return {};
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  QString file;
  if (match != nullptr) {
    // fontconfig always answers with something; only the family itself counts.
    bool same = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      same = same || family.compare(QString::fromUtf8(reinterpret_cast<const char*>(value)),
                                    Qt::CaseInsensitive) == 0;
    }
    if (same && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
      file = QString::fromUtf8(reinterpret_cast<const char*>(value));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

QFont PinnedFont(const FontPin& pin) {
  RegisterChartFonts();
  QFont font;
  if (!Installed(pin.family)) {
    WarnMissingOnce(pin);
    font.setFamily(pin.requested);
    return font;
  }
  if (pin.cjkFallback.isEmpty()) {
    // The family has every glyph the program writes; nothing else may stand in.
    font.setFamilies({pin.family});
    font.setStyleStrategy(QFont::NoFontMerging);
  } else {
    // Chinese titles in a Latin family: the named CJK family is tried before any other.
    font.setFamilies({pin.family, pin.cjkFallback});
  }
  return font;
}

QFont PinnedFont(const QString& requested) {
  if (const FontPin* pin = FindFontPin(requested)) return PinnedFont(*pin);
  RegisterChartFonts();
  return QFont(requested);
}

void RegisterChartFonts() {
  // Fonts can be loaded only once the application exists; until then, nothing is remembered.
  if (QGuiApplication::instance() == nullptr) return;
  static std::once_flag once;
  std::call_once(once, [] {
    std::set<QString> loaded;
    for (const FontPin& pin : kPins) {
      for (const QString& family : {pin.family, pin.cjkFallback}) {
        if (!loaded.insert(family).second) continue;
        // The exact files, so that another copy of the family elsewhere cannot take their place.
        for (bool bold : {false, true}) {
          const QString file = InstalledFontFile(family, bold);
          if (!file.isEmpty()) QFontDatabase::addApplicationFont(file);
        }
      }
      if (pin.requested != pin.family) QFont::insertSubstitution(pin.requested, pin.family);
    }
  });
}

}  // namespace kolvane::chart
