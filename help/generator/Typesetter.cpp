/*
 * Makes pango layouts in the manual's fixed styles. All layouts come from one context at 72 dpi,
 * so pango lengths are points, and hinting and glyph rounding are turned off. Def maps each Style
 * to a family, a size and a weight. The constructor checks that every style's family is installed,
 * so a missing font fails before any layout is made. Make sets the style's font on the layout and
 * adds code and bold spans as attribute ranges. Width and Height then measure layouts in points
 * for Layout and PdfWriter.
 */
#include "help/generator/Typesetter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

namespace kolvane::manual {

namespace {

struct StyleDef {
  const char* family;
  double size;
  bool bold;
};

StyleDef Def(Style style) {
  switch (style) {
    case Style::Body:
      return {kBodyFamily, 10.5, false};
    case Style::Bold:
      return {kBodyFamily, 10.5, true};
    case Style::Chapter:
      return {kHeadingFamily, 20, true};
    case Style::Topic:
      return {kHeadingFamily, 14, true};
    case Style::Subheading:
      return {kHeadingFamily, 11.5, true};
    case Style::Code:
      return {kMonoFamily, 9.5, false};
    case Style::Cell:
      return {kBodyFamily, 9.5, false};
    case Style::HeaderCell:
      return {kHeadingFamily, 9.5, true};
    case Style::Title:
      return {kHeadingFamily, 24, true};
    case Style::TocHeading:
      return {kHeadingFamily, 18, true};
    case Style::TocChapter:
      return {kHeadingFamily, 11, true};
    case Style::TocTopic:
      return {kBodyFamily, 10.5, false};
    case Style::Caption:
      return {kHeadingFamily, 9.5, false};
    case Style::Footer:
      return {kBodyFamily, 9, false};
  }
  // Reached only for a value outside the enum; it falls back to Body.
  return {kBodyFamily, 10.5, false};
}

// Pango indices are byte offsets into the UTF-8 text, so multibyte Chinese characters are counted
// in bytes, not in characters.
void Insert(PangoAttrList* list, PangoAttribute* attr, std::size_t start, std::size_t end) {
  attr->start_index = static_cast<guint>(start);
  attr->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attr);
}

}  // namespace

Typesetter::Typesetter() {
  context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // Points as pango units and unhinted, unrounded metrics: the PDF is drawn at any scale.
  pango_cairo_context_set_resolution(context_, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // The context keeps its own copy of the options, so they can be destroyed right away.
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
  try {
    // The loop counts up to Footer, so a style added after Footer would escape the check.
    for (int s = 0; s <= static_cast<int>(Style::Footer); ++s) {
      const StyleDef def = Def(static_cast<Style>(s));
      RequireFamily(def.family, def.bold);
    }
  } catch (...) {
    g_object_unref(context_);
    throw;
  }
}

void Typesetter::RequireFamily(const char* family, bool bold) const {
  PangoFontDescription* want = pango_font_description_new();
  pango_font_description_set_family(want, family);
  pango_font_description_set_size(want, 10 * PANGO_SCALE);
  pango_font_description_set_weight(want, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Loads a 10 pt font of the family and weight and compares the family fontconfig really chose.
  // No font gives an empty name, which also fails. Example: asking for "Noto Serif CJK SC" and
  // getting "DejaVu Serif" throws, naming both.
  PangoFont* font = pango_context_load_font(context_, want);
  pango_font_description_free(want);
  std::string got;
  if (font) {
    PangoFontDescription* loaded = pango_font_describe(font);
    if (const char* name = pango_font_description_get_family(loaded)) got = name;
    pango_font_description_free(loaded);
    g_object_unref(font);
  }
  if (g_ascii_strcasecmp(got.c_str(), family) != 0) {
    throw ManualError(std::string("the font family \"") + family +
                      "\" is not installed (fontconfig offers \"" + got +
                      "\" instead): install the Noto CJK fonts (fonts-noto-cjk)");
  }
}

Typesetter::~Typesetter() {
  g_object_unref(context_);
}

LayoutPtr Typesetter::Make(const Inline& text, Style style, double width) const {
  // The shared pointer unrefs the layout when the last holder drops it.
  LayoutPtr layout(pango_layout_new(context_), g_object_unref);
  const StyleDef def = Def(style);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, def.family);
  pango_font_description_set_size(font, pango_units_from_double(def.size));
  pango_font_description_set_weight(font, def.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);

  std::string all;
  PangoAttrList* attrs = pango_attr_list_new();
  for (const Span& span : text) {
    const std::size_t start = all.size();
    all += span.text;
    // Offsets come from the joined text, so each span's attributes cover exactly its own bytes.
    if (span.code) Insert(attrs, pango_attr_family_new(kMonoFamily), start, all.size());
    if (span.bold) Insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, all.size());
  }
  pango_layout_set_text(layout.get(), all.c_str(), static_cast<int>(all.size()));
  pango_layout_set_attributes(layout.get(), attrs);
  pango_attr_list_unref(attrs);
  if (width > 0) {
    pango_layout_set_width(layout.get(), pango_units_from_double(width));
    // Word-char wrapping also breaks between characters, so Chinese text or a long code run with
    // no spaces still fits the width.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  return layout;
}

LayoutPtr Typesetter::Plain(const std::string& text, Style style, double width) const {
  return Make(Inline{Span{text}}, style, width);
}

// The logical rectangle's x is included, so the result is the right edge, not only the ink width.
double Typesetter::Width(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return pango_units_to_double(logical.x + logical.width);
}

double Typesetter::Height(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return pango_units_to_double(logical.height);
}

int Typesetter::MissingGlyphs(PangoLayout* layout) {
  return pango_layout_get_unknown_glyphs_count(layout);
}

}  // namespace kolvane::manual
