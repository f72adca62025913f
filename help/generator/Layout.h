#pragma once
// Blocks set into units (a heading, one line of a paragraph or list item, a formula line, a
// table row, a contents entry, a figure's picture) and the units put on pages: a chapter starts
// a page, a unit that keeps with the next one never ends a page alone, a table broken across
// pages repeats its header row, a figure that does not fit opens the next page while the text
// after it, up to the next heading, fills the page before.
#include <string>
#include <vector>

#include "help/generator/Contents.h"
#include "help/generator/Figures.h"
#include "help/generator/ManualSource.h"
#include "help/generator/Typesetter.h"

namespace kolvane::manual {

enum class UnitKind { Heading, Line, Code, TableRow, TocEntry, Figure };

struct Unit {
  UnitKind kind = UnitKind::Line;
  double height = 0;
  double spaceBefore = 0;  // dropped at the top of a page
  bool newPage = false;
  bool keepWithNext = false;
  int repeat = -1;  // a table row: index of its header row, repeated when the row starts a page

  LayoutPtr layout;
  int line = -1;        // Line: the layout's line it draws
  double x = 0;         // the layout's left edge from the left margin
  double baseline = 0;  // Line: from the unit's top
  double padTop = 0;    // Code: room above the text inside the background
  bool bullet = false;
  int level = 0;                 // Heading: 1 to 3; TocEntry: 1 or 2
  std::string dest;              // Heading: its bookmark's destination; TocEntry: where it links
  std::vector<LayoutPtr> cells;  // TableRow
  std::vector<double> columns;   // TableRow: column widths
  bool header = false;           // TableRow
  std::string pageText;          // TocEntry: filled once the body has its pages
  FigureImage picture;           // Figure: drawn width and height, height holding the latter
  double width = 0;
  std::string figure;  // Figure: its name
};

struct Placed {
  std::size_t unit;  // index into the units
  double y;          // from the top margin
};
using Page = std::vector<Placed>;

std::vector<Unit> BodyUnits(const std::vector<Block>& blocks, const std::vector<Bookmark>& marks,
                            const Typesetter& ts, const PageGeometry& page,
                            const FigureOptions& figures = {});
std::vector<Unit> TocUnits(const std::vector<Bookmark>& marks, const Typesetter& ts,
                           const PageGeometry& page);

std::vector<Page> Paginate(const std::vector<Unit>& units, double textHeight);

// Column widths from the widths the columns' text would take unwrapped: all of them when they
// fit, else narrow columns keep theirs and the rest share what remains by their size, none below
// the minimum.
std::vector<double> FitColumns(const std::vector<double>& natural, double available,
                               double minimum);

inline constexpr double kTocNumberWidth = 36;
// A figure's picture at 96 pixels an inch, smaller where it would be wider than the text or
// taller than this share of the text's height.
inline constexpr double kPointsPerPixel = 0.75;
inline constexpr double kFigureHeightShare = 0.6;
// A missing picture's frame.
inline constexpr double kMissingFigureHeight = 90;
// Room between a table cell's text and its rules, measured and drawn alike.
inline constexpr double kCellPadX = 4, kCellPadY = 3;

}  // namespace kolvane::manual
