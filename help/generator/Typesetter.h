#pragma once
// Page geometry, the manual's text styles and pango layouts of text in them. Lengths are in PDF
// points; the layouts measure in points too, so what Layout measures is what PdfWriter draws.
#include <pango/pango.h>

#include <memory>
#include <string>

#include "help/generator/ManualSource.h"

namespace kolvane::manual {

struct PageGeometry {
  double width = 595.276;  // A4
  double height = 841.89;
  double left = 72, right = 72, top = 68, bottom = 72;
  double footerBaseline = 800;

  double TextWidth() const { return width - left - right; }
  double TextHeight() const { return height - top - bottom; }
};

enum class Style {
  Body,
  Bold,
  Chapter,
  Topic,
  Subheading,
  Code,
  Cell,
  HeaderCell,
  Title,
  TocHeading,
  TocChapter,
  TocTopic,
  Caption,
  Footer,  // the last: the typesetter checks every style's family up to it
};

inline constexpr const char* kBodyFamily = "Noto Serif CJK SC";
inline constexpr const char* kHeadingFamily = "Noto Sans CJK SC";
inline constexpr const char* kMonoFamily = "Noto Sans Mono CJK SC";

using LayoutPtr = std::shared_ptr<PangoLayout>;

class Typesetter {
 public:
  Typesetter();
  ~Typesetter();
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  // Wrapped to width (points); width <= 0 sets one unwrapped line per source line.
  LayoutPtr Make(const Inline& text, Style style, double width) const;
  LayoutPtr Plain(const std::string& text, Style style, double width) const;

  static double Width(PangoLayout* layout);
  static double Height(PangoLayout* layout);
  // Characters that no installed font could draw.
  static int MissingGlyphs(PangoLayout* layout);

  // Throws unless fontconfig has the family itself: asked by name, it would silently give
  // another one, and the manual would look different.
  void RequireFamily(const char* family, bool bold) const;

 private:
  PangoContext* context_;
};

}  // namespace kolvane::manual
