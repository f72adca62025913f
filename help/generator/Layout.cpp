/*
 * Sets the manual's blocks into units and puts the units on pages. BodyUnits sends each block to a
 * helper. A heading gets its bookmark's destination when the next bookmark points at that block.
 * Every text layout is checked for characters no font can draw. TocUnits builds the contents
 * entries, whose page numbers are filled in later. Paginate fills pages top down and drops
 * spaceBefore at a page's top. It moves a unit together with the chain of units it keeps with,
 * repeats a table's header row, and holds back a figure that does not fit until the next page.
 */
#include "help/generator/Layout.h"

#include <algorithm>
#include <numeric>

namespace kolvane::manual {

namespace {

constexpr double kParagraphSpace = 6;
constexpr double kListIndent = 16;
constexpr double kCodePad = 6;
// Formula blocks of up to this many lines are chained with keepWithNext and move as one; longer
// ones may break between any lines.
constexpr std::size_t kKeepCodeLines = 8;  // shorter formula blocks stay on one page

LayoutPtr Checked(LayoutPtr layout, const SourcePos& pos) {
  // The error quotes the layout's whole text, so the source position and the text together locate
  // the character.
  if (Typesetter::MissingGlyphs(layout.get()) > 0) {
    throw ManualError(pos, "no installed font can draw a character of \"" +
                               std::string(pango_layout_get_text(layout.get())) + "\"");
  }
  return layout;
}

// One unit per line, so that paragraphs and list items break between lines.
void AddLines(std::vector<Unit>& units, const LayoutPtr& layout, double x, double spaceBefore,
              bool bullet) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
  const int count = pango_layout_get_line_count(layout.get());
  int index = 0;
  // The iterator starts on the first line and the loop emits it before advancing, so even a
  // one-line layout gives one unit.
  do {
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    Unit u;
    u.kind = UnitKind::Line;
    u.layout = layout;
    u.line = index;
    u.x = x + pango_units_to_double(logical.x);  // a centred line starts further right
    u.height = pango_units_to_double(y1 - y0);
    // pango_layout_iter_get_baseline gives the baseline from the layout's top; subtracting the
    // line's top makes it relative to this unit.
    u.baseline = pango_units_to_double(pango_layout_iter_get_baseline(iter) - y0);
    u.spaceBefore = index == 0 ? spaceBefore : 0;
    u.bullet = bullet && index == 0;
    // Neither the first nor the last line of a paragraph alone on a page.
    u.keepWithNext = count >= 2 && (index == 0 || index == count - 2);
    units.push_back(std::move(u));
    ++index;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

void AddHeading(std::vector<Unit>& units, const Block& b, const Bookmark* mark,
                const Typesetter& ts, const PageGeometry& page) {
  Unit u;
  u.kind = UnitKind::Heading;
  u.keepWithNext = true;
  if (b.kind == BlockKind::Chapter) {
    u.level = 1;
    u.layout = Checked(ts.Plain(b.title, Style::Chapter, page.TextWidth()), b.pos);
    u.newPage = true;
    u.height = Typesetter::Height(u.layout.get()) + 18;  // with the rule below
  } else if (b.kind == BlockKind::Topic) {
    u.level = 2;
    u.layout = Checked(ts.Plain(b.title, Style::Topic, page.TextWidth()), b.pos);
    u.spaceBefore = 16;
    u.height = Typesetter::Height(u.layout.get()) + 4;
  } else {
    u.level = 3;
    u.layout = Checked(ts.Plain(b.title, Style::Subheading, page.TextWidth()), b.pos);
    u.spaceBefore = 10;
    u.height = Typesetter::Height(u.layout.get()) + 2;
  }
  // Subheadings have no bookmark and so no destination; only chapters and topics get one.
  if (mark) u.dest = mark->dest;
  units.push_back(std::move(u));
}

void AddTable(std::vector<Unit>& units, const Block& b, const Typesetter& ts,
              const PageGeometry& page) {
  // The column count comes from the first row, which is also the header, so the table needs at
  // least one row.
  const std::size_t columns = b.rows.front().size();
  std::vector<double> natural(columns, 0);
  for (std::size_t r = 0; r < b.rows.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const auto layout = ts.Make(b.rows[r][c], r == 0 ? Style::HeaderCell : Style::Cell, 0);
      // A column's natural width is its widest cell, plus the padding on both sides and one more
      // point.
      natural[c] = std::max(natural[c], Typesetter::Width(layout.get()) + 2 * kCellPadX + 1);
    }
  }
  // No column narrower than 40 points.
  const std::vector<double> widths = FitColumns(natural, page.TextWidth(), 40);
  // The index the header row will take among the units; every later row names it as the row to
  // repeat.
  const std::size_t headerIndex = units.size();
  for (std::size_t r = 0; r < b.rows.size(); ++r) {
    Unit u;
    u.kind = UnitKind::TableRow;
    u.columns = widths;
    u.header = r == 0;
    double tallest = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      u.cells.push_back(Checked(ts.Make(b.rows[r][c], u.header ? Style::HeaderCell : Style::Cell,
                                        widths[c] - 2 * kCellPadX),
                                b.pos));
      tallest = std::max(tallest, Typesetter::Height(u.cells.back().get()));
    }
    u.height = tallest + 2 * kCellPadY;
    u.spaceBefore = u.header ? 8 : 0;
    // The header keeps with the first data row, so it never ends a page alone. It has no row of
    // its own to repeat.
    u.keepWithNext = u.header;
    u.repeat = u.header ? -1 : static_cast<int>(headerIndex);
    units.push_back(std::move(u));
  }
}

void AddCode(std::vector<Unit>& units, const Block& b, const Typesetter& ts,
             const PageGeometry& page) {
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    Unit u;
    u.kind = UnitKind::Code;
    u.layout = Checked(ts.Plain(b.lines[i], Style::Code, page.TextWidth() - 2 * kCodePad), b.pos);
    // The padding goes above the first line and below the last, so a 3-line block's heights are
    // h+6, h, h+6 around one background.
    u.padTop = i == 0 ? kCodePad : 0;
    u.height =
        Typesetter::Height(u.layout.get()) + u.padTop + (i + 1 == b.lines.size() ? kCodePad : 0);
    u.x = kCodePad;
    u.spaceBefore = i == 0 ? 8 : 0;
    u.keepWithNext = i + 1 < b.lines.size() && b.lines.size() <= kKeepCodeLines;
    units.push_back(std::move(u));
  }
}

// The picture, centred, and its caption below it, centred too; the two stay on one page.
void AddFigure(std::vector<Unit>& units, const Block& b, const Typesetter& ts,
               const PageGeometry& page, const FigureOptions& figures) {
  Unit u;
  u.kind = UnitKind::Figure;
  u.picture = LoadFigure(figures, b);
  u.figure = b.figure;
  // A missing picture becomes a frame as wide as the text and 90 points tall.
  double width = page.TextWidth(), height = kMissingFigureHeight;
  if (u.picture.surface) {
    width = u.picture.width * kPointsPerPixel;
    height = u.picture.height * kPointsPerPixel;
    // Scaling never enlarges. A 1000×400-pixel picture is 750×300 points; with a 450-point text
    // width, fit is 0.6, giving 450×180, unless the height share limits it further.
    const double fit =
        std::min({1.0, page.TextWidth() / width, page.TextHeight() * kFigureHeightShare / height});
    width *= fit;
    height *= fit;
  }
  u.width = width;
  u.height = height;
  u.x = (page.TextWidth() - width) / 2;
  u.spaceBefore = 10;
  u.keepWithNext = true;
  units.push_back(std::move(u));
  const LayoutPtr caption = Checked(ts.Plain(b.title, Style::Caption, page.TextWidth()), b.pos);
  pango_layout_set_alignment(caption.get(), PANGO_ALIGN_CENTER);
  // The caption's lines start at x 0. Centring comes from each line's logical x offset added in
  // AddLines, with 5 points above the first line.
  AddLines(units, caption, 0, 5, false);
}

}  // namespace

std::vector<double> FitColumns(const std::vector<double>& natural, double available,
                               double minimum) {
  const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
  std::vector<double> widths = natural;
  if (total <= available) {
    // Stretch to the text width so that every table has the same right edge.
    for (double& w : widths)
      w *= available / total;
    return widths;
  }
  // A column narrower than an equal share keeps its width; the others share what is left in
  // proportion to their text.
  std::vector<bool> fixed(natural.size(), false);
  double left = available;
  std::size_t open = natural.size();
  // Fixing a narrow column raises the equal share of the rest, so the pass repeats until nothing
  // changes. With 50, 300 and 400 in 450 points, the share is 150 and fixes 50. It then rises to
  // 200, which fixes neither of the others. They get 400·300/700 ≈ 171.4 and 400·400/700 ≈ 228.6.
  for (bool changed = true; changed && open > 0;) {
    changed = false;
    const double equal = left / static_cast<double>(open);
    for (std::size_t c = 0; c < natural.size(); ++c) {
      if (!fixed[c] && natural[c] <= equal) {
        fixed[c] = true;
        left -= natural[c];
        --open;
        changed = true;
      }
    }
  }
  // A share below the minimum is raised to it and the others shrink to make up for it, so the
  // table keeps to the margin.
  auto share = [&] {
    double sum = 0;
    for (std::size_t c = 0; c < natural.size(); ++c)
      if (!fixed[c]) sum += natural[c];
    return sum;
  };
  // With 100, 100, 10 and 1000 in 300 points, the first loop fixes 10, leaving 290. Both 100s
  // would get 290·100/1200 ≈ 24.2, so they are set to 40, leaving 210 for the 1000 column. That
  // gives widths of 40, 40, 10 and 210.
  for (bool changed = true; changed && open > 0;) {
    changed = false;
    // Shares as the pass starts: raising a column only lowers the others'.
    const double sum = share(), room = left;
    for (std::size_t c = 0; c < natural.size(); ++c) {
      if (!fixed[c] && room * natural[c] / sum < minimum) {
        fixed[c] = true;
        widths[c] = minimum;
        left -= minimum;
        --open;
        changed = true;
      }
    }
  }
  const double sum = share();
  for (std::size_t c = 0; c < natural.size(); ++c)
    if (!fixed[c]) widths[c] = left * natural[c] / sum;
  return widths;
}

std::vector<Unit> BodyUnits(const std::vector<Block>& blocks, const std::vector<Bookmark>& marks,
                            const Typesetter& ts, const PageGeometry& page,
                            const FigureOptions& figures) {
  std::vector<Unit> units;
  auto mark = marks.begin();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    switch (b.kind) {
      case BlockKind::Chapter:
      case BlockKind::Topic:
      case BlockKind::Subheading: {
        const Bookmark* m = nullptr;
        // Bookmarks come in block order, so one iterator walks them alongside the blocks.
        // Subheadings never match, because they have no bookmark.
        if (mark != marks.end() && mark->block == i) m = &*mark++;
        AddHeading(units, b, m, ts, page);
        break;
      }
      case BlockKind::Paragraph: {
        // A table, formula block or figure has no margin of its own below it.
        const bool afterBox = i > 0 && (blocks[i - 1].kind == BlockKind::Table ||
                                        blocks[i - 1].kind == BlockKind::Code ||
                                        blocks[i - 1].kind == BlockKind::Figure);
        AddLines(units, Checked(ts.Make(b.text, Style::Body, page.TextWidth()), b.pos), 0,
                 afterBox ? 2 * kParagraphSpace : kParagraphSpace, false);
        break;
      }
      case BlockKind::List:
        for (std::size_t k = 0; k < b.items.size(); ++k) {
          // Each item is indented 16 points with a bullet on its first line. The first item has 6
          // points above it and the later ones 2.
          AddLines(units,
                   Checked(ts.Make(b.items[k], Style::Body, page.TextWidth() - kListIndent), b.pos),
                   kListIndent, k == 0 ? kParagraphSpace : 2, true);
        }
        break;
      case BlockKind::Table:
        AddTable(units, b, ts, page);
        break;
      case BlockKind::Code:
        AddCode(units, b, ts, page);
        break;
      case BlockKind::Figure:
        AddFigure(units, b, ts, page, figures);
        break;
    }
  }
  return units;
}

std::vector<Unit> TocUnits(const std::vector<Bookmark>& marks, const Typesetter& ts,
                           const PageGeometry& page) {
  std::vector<Unit> units;
  Unit title;
  title.kind = UnitKind::Heading;
  title.level = 1;
  title.layout = ts.Plain("目录", Style::TocHeading, page.TextWidth());
  title.height = Typesetter::Height(title.layout.get()) + 12;
  title.keepWithNext = true;
  units.push_back(std::move(title));
  for (const Bookmark& m : marks) {
    Unit u;
    u.kind = UnitKind::TocEntry;
    u.level = m.level;
    u.dest = m.dest;
    // Topics are indented 18 points. The layout's width leaves kTocNumberWidth free for the page
    // number.
    u.x = m.level == 1 ? 0 : 18;
    u.layout = ts.Plain(m.heading, m.level == 1 ? Style::TocChapter : Style::TocTopic,
                        page.TextWidth() - u.x - kTocNumberWidth);
    u.height = Typesetter::Height(u.layout.get()) + 1;
    u.spaceBefore = m.level == 1 ? 8 : 0;
    // A chapter's entry keeps with the entry after it, so it never ends a page alone.
    u.keepWithNext = m.level == 1;
    units.push_back(std::move(u));
  }
  return units;
}

std::vector<Page> Paginate(const std::vector<Unit>& units, double textHeight) {
  // Starts with one empty page. A unit always fits on an empty page, however tall it is.
  std::vector<Page> pages(1);
  double y = 0;
  // A figure with its caption that did not fit on the page: it opens the next page, and the
  // text after it fills this one meanwhile.
  std::vector<std::size_t> deferred;
  auto place = [&](std::size_t i) {
    // spaceBefore is dropped at the top of a page.
    const double at = y + (pages.back().empty() ? 0 : units[i].spaceBefore);
    pages.back().push_back({i, at});
    y = at + units[i].height;
  };
  auto newPage = [&] {
    // An empty page is reused, so consecutive breaks leave no blank page. A held-back figure and
    // its caption open the new page before anything else.
    if (!pages.back().empty()) pages.emplace_back();
    y = 0;
    for (std::size_t i : deferred)
      place(i);
    deferred.clear();
  };
  // The unit with the units it keeps with.
  auto need = [&](std::size_t i) {
    // The height of the chain that starts at unit i: each following unit, with its spaceBefore,
    // while the previous one keeps with the next.
    double height = units[i].height;
    for (std::size_t k = i; k + 1 < units.size() && units[k].keepWithNext; ++k)
      height += units[k + 1].spaceBefore + units[k + 1].height;
    return height;
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // A figure stays in its topic: the next heading waits for it.
    if (!deferred.empty() && (u.newPage || u.kind == UnitKind::Heading)) newPage();
    if (u.newPage) newPage();
    const bool fits = pages.back().empty() || y + u.spaceBefore + need(i) <= textHeight;
    // Only one figure is held back at a time; a second one that does not fit moves to a new page
    // like any other unit. The loop takes the figure's keepWithNext chain too and advances i past
    // it.
    if (!fits && u.kind == UnitKind::Figure && deferred.empty()) {
      deferred.push_back(i);
      while (units[i].keepWithNext && i + 1 < units.size())
        deferred.push_back(++i);
      continue;
    }
    // Must fit, unless the page is empty anyway.
    if (!fits) {
      newPage();
      // A table row that starts a page places its header row first and moves y below the header.
      if (u.repeat >= 0) {
        pages.back().push_back({static_cast<std::size_t>(u.repeat), y});
        y += units[static_cast<std::size_t>(u.repeat)].height;
      }
    }
    place(i);
  }
  // A figure still held back at the end gets a page of its own.
  if (!deferred.empty()) newPage();
  return pages;
}

}  // namespace kolvane::manual
