#include "tests/support/FixtureManual.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <stdexcept>

namespace kolvane::test {

namespace {

constexpr double kPageWidth = 595;  // A4 in points
constexpr double kPageHeight = 842;

void DrawText(cairo_t* cr, const std::string& text, const char* font, double x, double y) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);
}

}  // namespace

void MakeFixtureManual(const std::filesystem::path& path,
                       const std::vector<FixtureBookmark>& bookmarks) {
  int pages = 1;
  for (const FixtureBookmark& b : bookmarks)
    pages = std::max(pages, b.pageNumber);
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.string().c_str(), kPageWidth, kPageHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error("cannot create " + path.string());
  }
  cairo_t* cr = cairo_create(surface);
  for (int page = 1; page <= pages; ++page) {
    double y = 60, body = 60;
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
      if (bookmarks[i].pageNumber != page) continue;
      if (bookmarks[i].top >= 0) y = bookmarks[i].top;
      const std::string dest = "t" + std::to_string(i);
      // As the manual's generator writes them: the heading's top left corner, in whole points.
      const std::string name = "name='" + dest + "' x=60 y=" + std::to_string(static_cast<int>(y));
      cairo_tag_begin(cr, CAIRO_TAG_DEST, name.c_str());
      DrawText(cr, bookmarks[i].title, "Noto Sans CJK SC Bold 20", 60, y);
      cairo_tag_end(cr, CAIRO_TAG_DEST);
      cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, bookmarks[i].title.c_str(),
                                    ("dest='" + dest + "'").c_str(),
                                    static_cast<cairo_pdf_outline_flags_t>(0));
      if (y < 400) body = std::max(body, y + 40);
      y += 40;
    }
    DrawText(cr, "第 " + std::to_string(page) + " 页：塔板水力学计算说明。", "Noto Serif CJK SC 12",
             60, body + 10);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

std::vector<FixtureBookmark> StandardFixtureBookmarks() {
  return {{"第一章 绪论 ", 1}, {"气相密度 ", 2}, {"塔径 ", 3}};
}

}  // namespace kolvane::test
