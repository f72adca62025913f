/*
 * Draws laid-out units into a cairo PDF surface that writes into an in-memory string through
 * Append. The order of calls is the constructor, TitlePage, Pages and then Finish. Every page, the
 * title page included, ends in EndPage, which numbers it, so the first text page shows 2. Draw
 * dispatches on each unit's kind and resets the colour to black first. Headings with a destination
 * become named PDF destinations and outline entries. chapterOutline_ holds the outline id of the
 * last chapter drawn, so later topics nest under it. Table-of-contents entries are links to those
 * destinations.
 */
#include "help/generator/PdfWriter.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <utility>

#include "help/BookmarkTitle.h"

namespace kolvane::manual {

namespace {

// Puts the layout's top left corner at (x, y).
void Show(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

// The baseline of the layout's last line from its top, and that line's right end.
void LastLine(PangoLayout* layout, double& baseline, double& end) {
  // Steps the iterator to the last line; both results are in points, measured from the layout's
  // top left.
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  while (pango_layout_iter_next_line(iter)) {
  }
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(iter, nullptr, &logical);
  baseline = pango_units_to_double(pango_layout_iter_get_baseline(iter));
  end = pango_units_to_double(logical.x + logical.width);
  pango_layout_iter_free(iter);
}

// cairo's write callback; the whole file grows in the string, and nothing reaches disk here.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfWriter::PdfWriter(const PageGeometry& page, const Typesetter& ts) : page_(page), ts_(ts) {
  // The page size is given in points, the unit used throughout.
  surface_ = cairo_pdf_surface_create_for_stream(Append, &bytes_, page.width, page.height);
  cr_ = cairo_create(surface_);
}

PdfWriter::~PdfWriter() {
  // The drawing context is released before the surface it draws on.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void PdfWriter::TitlePage(const std::string& title) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "kolvane-manual");
  const auto layout = ts_.Plain(title, Style::Title, page_.TextWidth());
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
  // The title's top sits at 32% of the page height, about 269.4 pt on A4. The rule lies 14 pt
  // below the title and is set in 40 pt from each margin.
  const double y = page_.height * 0.32;
  Show(cr_, layout.get(), page_.left, y);
  cairo_set_line_width(cr_, 1.2);
  const double rule = y + Typesetter::Height(layout.get()) + 14;
  cairo_move_to(cr_, page_.left + 40, rule);
  cairo_line_to(cr_, page_.width - page_.right - 40, rule);
  cairo_stroke(cr_);
  EndPage();
}

void PdfWriter::Pages(const std::vector<Unit>& units, const std::vector<Page>& pages) {
  for (const Page& p : pages) {
    for (const Placed& placed : p)
      Draw(units[placed.unit], page_.top + placed.y);
    EndPage();
  }
}

void PdfWriter::Draw(const Unit& u, double y) {
  const double x = page_.left + u.x;
  // Earlier units leave grey or tinted sources, so each unit starts from black.
  cairo_set_source_rgb(cr_, 0, 0, 0);
  switch (u.kind) {
    case UnitKind::Heading:
      return DrawHeading(u, x, y);
    case UnitKind::Line:
      return DrawLine(u, x, y);
    case UnitKind::Code:
      return DrawCode(u, x, y);
    case UnitKind::TableRow:
      return DrawRow(u, x, y);
    case UnitKind::TocEntry:
      return DrawTocEntry(u, x, y);
    case UnitKind::Figure:
      return DrawFigure(u, x, y);
  }
}

void PdfWriter::DrawHeading(const Unit& u, double x, double y) {
  if (!u.dest.empty()) {
    // Whole points: std::to_string of a double would follow the locale.
    const std::string name = "name='" + u.dest + "' x=" + std::to_string(static_cast<int>(x)) +
                             " y=" + std::to_string(static_cast<int>(y));
    cairo_tag_begin(cr_, CAIRO_TAG_DEST, name.c_str());
  }
  Show(cr_, u.layout.get(), x, y);
  if (!u.dest.empty()) cairo_tag_end(cr_, CAIRO_TAG_DEST);
  if (!u.dest.empty()) {
    const std::string link = "dest='" + u.dest + "'";
    // A topic hangs under the outline id of the chapter drawn last, which is why headings must be
    // drawn in page order.
    const int parent = u.level == 1 ? CAIRO_PDF_OUTLINE_ROOT : chapterOutline_;
    const std::string title = help::BookmarkTitle(pango_layout_get_text(u.layout.get()));
    const int id = cairo_pdf_surface_add_outline(surface_, parent, title.c_str(), link.c_str(),
                                                 cairo_pdf_outline_flags_t(0));
    if (u.level == 1) chapterOutline_ = id;
  }
  // A chapter's rule spans the full text width from the left margin, whatever the heading's
  // indent.
  if (u.level == 1) {
    const double rule = y + Typesetter::Height(u.layout.get()) + 6;
    cairo_set_line_width(cr_, 0.8);
    cairo_move_to(cr_, page_.left, rule);
    cairo_line_to(cr_, page_.width - page_.right, rule);
    cairo_stroke(cr_);
  }
}

void PdfWriter::DrawLine(const Unit& u, double x, double y) {
  const double baseline = y + u.baseline;
  if (u.bullet) {
    cairo_new_path(cr_);
    // The bullet is a dot of radius 1.8 pt, 9 pt left of the text and 3.6 pt above the baseline;
    // 6.2832 is about 2π.
    cairo_arc(cr_, x - 9, baseline - 3.6, 1.8, 0, 6.2832);
    cairo_fill(cr_);
  }
  cairo_move_to(cr_, x, baseline);
  // Only line u.line of the shared layout is drawn, and it is drawn from its baseline, so one
  // paragraph can be split across pages.
  pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(u.layout.get(), u.line));
}

void PdfWriter::DrawCode(const Unit& u, double x, double y) {
  cairo_set_source_rgb(cr_, 0.94, 0.95, 0.97);
  // The tint covers the whole text width from the left margin, independent of the unit's x.
  cairo_rectangle(cr_, page_.left, y, page_.TextWidth(), u.height);
  cairo_fill(cr_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  Show(cr_, u.layout.get(), x, y + u.padTop);
}

// The row's width is the sum of its columns. The header alone is shaded, and then a 0.5 pt grey
// frame and the dividers are stroked together. Example: columns 100, 150 and 200 give width 450,
// with dividers at x + 100 and x + 250.
void PdfWriter::DrawRow(const Unit& u, double x, double y) {
  double width = 0;
  for (double w : u.columns)
    width += w;
  if (u.header) {
    cairo_set_source_rgb(cr_, 0.9, 0.91, 0.93);
    cairo_rectangle(cr_, x, y, width, u.height);
    cairo_fill(cr_);
  }
  cairo_set_source_rgb(cr_, 0, 0, 0);
  double cx = x;
  for (std::size_t c = 0; c < u.cells.size(); ++c) {
    Show(cr_, u.cells[c].get(), cx + kCellPadX, y + kCellPadY);
    cx += u.columns[c];
  }
  cairo_set_source_rgb(cr_, 0.35, 0.35, 0.35);
  cairo_set_line_width(cr_, 0.5);
  cairo_rectangle(cr_, x, y, width, u.height);
  cx = x;
  for (std::size_t c = 0; c + 1 < u.columns.size(); ++c) {
    cx += u.columns[c];
    cairo_move_to(cr_, cx, y);
    cairo_line_to(cr_, cx, y + u.height);
  }
  cairo_stroke(cr_);
}

void PdfWriter::DrawTocEntry(const Unit& u, double x, double y) {
  const std::string link = "dest='" + u.dest + "'";
  // The link tag wraps the title, the dots and the page number, so all three are clickable.
  cairo_tag_begin(cr_, CAIRO_TAG_LINK, link.c_str());
  Show(cr_, u.layout.get(), x, y);
  double baseline = 0, end = 0;
  LastLine(u.layout.get(), baseline, end);
  const auto number = ts_.Plain(u.pageText, u.level == 1 ? Style::TocChapter : Style::TocTopic, 0);
  const double right = page_.width - page_.right;
  const double numberX = right - Typesetter::Width(number.get());
  // The page number is right aligned at the right margin and shares the baseline of the entry's
  // last line.
  Show(cr_, number.get(), numberX,
       y + baseline - pango_units_to_double(pango_layout_get_baseline(number.get())));
  // Dots on a grid from the margin line up from entry to entry.
  const double firstDot = page_.left + std::ceil((x + end + 6 - page_.left) / 4) * 4;
  // The dots stay at least 4 pt clear of the page number. Example: text ending 113 pt from the
  // margin gives 113 + 6 = 119, rounded up to a multiple of 4, so the first dot is at 120.
  for (double dot = firstDot; dot < numberX - 4; dot += 4) {
    cairo_new_path(cr_);
    cairo_arc(cr_, dot, y + baseline - 1, 0.55, 0, 6.2832);
    cairo_fill(cr_);
  }
  cairo_tag_end(cr_, CAIRO_TAG_LINK);
}

void PdfWriter::DrawFigure(const Unit& u, double x, double y) {
  if (u.picture.surface) {
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, u.width, u.height);
    cairo_clip(cr_);
    cairo_translate(cr_, x, y);
    // The picture is scaled separately in x and y to fill the box, so a picture of another aspect
    // ratio is stretched. The clip keeps it inside the box.
    cairo_scale(cr_, u.width / u.picture.width, u.height / u.picture.height);
    cairo_set_source_surface(cr_, u.picture.surface.get(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
  } else {
    // Without a picture, a centred caption-style note names the missing NAME.png, and the frame
    // below is drawn dashed, 3 pt on and 3 pt off.
    const auto note =
        ts_.Plain("（此图 " + u.figure + ".png 由窗口程序在构建时绘制，本次构建没有窗口程序）",
                  Style::Caption, u.width - 2 * kCellPadX);
    pango_layout_set_alignment(note.get(), PANGO_ALIGN_CENTER);
    Show(cr_, note.get(), x + kCellPadX, y + (u.height - Typesetter::Height(note.get())) / 2);
    const double dash = 3;
    cairo_set_dash(cr_, &dash, 1, 0);
  }
  // A hairline frame sets a picture with a white edge off the page.
  cairo_set_source_rgb(cr_, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr_, 0.5);
  cairo_rectangle(cr_, x, y, u.width, u.height);
  cairo_stroke(cr_);
  // The dash is cleared so that later strokes, such as table rules, are solid again.
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void PdfWriter::EndPage() {
  ++pageNumber_;
  const auto number = ts_.Plain(std::to_string(pageNumber_), Style::Footer, 0);
  cairo_set_source_rgb(cr_, 0.25, 0.25, 0.25);
  // The number is centred across the full page width, and its baseline lies at footerBaseline.
  Show(cr_, number.get(), (page_.width - Typesetter::Width(number.get())) / 2,
       page_.footerBaseline - pango_units_to_double(pango_layout_get_baseline(number.get())));
  cairo_show_page(cr_);
}

std::string PdfWriter::Finish() {
  // Finishing flushes the last output through Append, so the bytes are complete only after this.
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS)
    throw ManualError(std::string("cannot write the PDF: ") + cairo_status_to_string(status));
  return std::move(bytes_);
}

}  // namespace kolvane::manual
