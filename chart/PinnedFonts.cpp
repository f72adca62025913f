#include "chart/PinnedFonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>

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

void WarnMissingOnce(const FontPin& pin) {
  static std::atomic_flag warned = ATOMIC_FLAG_INIT;
  if (warned.test_and_set()) return;
  qWarning(
      "kolvane: font family \"%s\" is not installed; \"%s\" is drawn in what the system "
      "offers, so pictures may differ from other machines",
      qUtf8Printable(pin.family), qUtf8Printable(pin.requested));
}

// The font for a pin whose family is or is not installed.
QFont ResolvedFont(const FontPin& pin, bool installed) {
  QFont font;
  if (!installed) {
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

// Whether fontconfig holds more than one file for this family, weight and roman slant.
bool HasOtherCopies(const QString& family, bool bold) {
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::set<std::string> files;
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      files.insert(reinterpret_cast<const char*>(file));
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files.size() > 1;
}

struct Registry {
  std::map<QString, bool> installed;  // every pinned family and CJK fallback
  // Each pin's font, resolved once, and whether its family is installed.
  std::array<QFont, std::size(kPins)> fonts;
  std::array<bool, std::size(kPins)> pinInstalled{};
};

Registry Register() {
  Registry registry;
  for (const FontPin& pin : kPins) {
    for (const QString& family : {pin.family, pin.cjkFallback}) {
      if (family.isEmpty() || registry.installed.contains(family)) continue;
      bool found = false;
      for (bool bold : {false, true}) {
        const QString file = InstalledFontFile(family, bold);
        found = found || (!bold && !file.isEmpty());
        // Qt keeps the last file it is given for a family and style, and fontconfig's listing
        // order is not its choice: where another copy exists, fontconfig's file is loaded again
        // so that it takes the copy's place. Otherwise Qt already has that very file.
        if (!file.isEmpty() && HasOtherCopies(family, bold))
          QFontDatabase::addApplicationFont(file);
      }
      registry.installed.emplace(family, found);
    }
    if (pin.requested != pin.family) QFont::insertSubstitution(pin.requested, pin.family);
  }
  for (std::size_t i = 0; i < std::size(kPins); ++i) {
    registry.pinInstalled[i] = registry.installed.at(kPins[i].family);
    registry.fonts[i] = ResolvedFont(kPins[i], registry.pinInstalled[i]);
  }
  return registry;
}

// The registry, set up the first time it is asked for once the application exists (fonts can be
// loaded only then); nullptr before.
const Registry* Registered() {
  if (QGuiApplication::instance() == nullptr) return nullptr;
  static const Registry registry = Register();
  return &registry;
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
  const Registry* registry = Registered();
  if (registry != nullptr) {
    for (std::size_t i = 0; i < std::size(kPins); ++i) {
      if (&pin != &kPins[i]) continue;
      if (!registry->pinInstalled[i]) WarnMissingOnce(pin);
      return registry->fonts[i];
    }
  }
  // A pin of the caller's own, or no application yet: fontconfig is asked now.
  const bool installed = registry != nullptr && registry->installed.contains(pin.family)
                             ? registry->installed.at(pin.family)
                             : !InstalledFontFile(pin.family).isEmpty();
  if (!installed) WarnMissingOnce(pin);
  return ResolvedFont(pin, installed);
}

QFont PinnedFont(const QString& requested) {
  if (const FontPin* pin = FindFontPin(requested)) return PinnedFont(*pin);
  Registered();
  return QFont(requested);
}

void RegisterChartFonts() {
  Registered();
}

}  // namespace kolvane::chart
