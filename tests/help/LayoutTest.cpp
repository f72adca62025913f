// Pagination and table columns on made-up sizes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "help/generator/Layout.h"

namespace kolvane::manual {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

// Describes one unit for a test case; brace lists fill height, spaceBefore, keep (keep with next),
// newPage and repeat in that order, so {10, 0, true} is a 10-high unit kept with the one after it.
struct Box {
  double height;
  double spaceBefore = 0;
  bool keep = false;
  bool newPage = false;
  // Index of a unit that is placed again at the top of a new page when a run carrying this value
  // breaks; -1 means none. In the table case, rows carry 0, so unit 0 (the header) reappears on
  // page two.
  int repeat = -1;
  UnitKind kind = UnitKind::Line;
};

// A figure's picture, kept with its caption after it; a topic's heading, kept with its text.
Box Figure(double height) {
  return {height, 0, true, false, -1, UnitKind::Figure};
}
Box Heading(double height) {
  return {height, 0, true, false, -1, UnitKind::Heading};
}

// Each page as the units on it, by index.
std::vector<std::vector<std::size_t>> PageUnits(const std::vector<Box>& boxes, double height) {
  std::vector<Unit> units;
  for (const Box& b : boxes) {
    Unit u;
    u.height = b.height;
    u.spaceBefore = b.spaceBefore;
    u.keepWithNext = b.keep;
    u.newPage = b.newPage;
    u.repeat = b.repeat;
    u.kind = b.kind;
    units.push_back(u);
  }
  std::vector<std::vector<std::size_t>> pages;
  for (const Page& p : Paginate(units, height)) {
    pages.emplace_back();
    for (const Placed& placed : p)
      pages.back().push_back(placed.unit);
  }
  return pages;
}

struct PaginationCase {
  const char* name;
  std::vector<Box> boxes;
  std::vector<std::vector<std::size_t>> pages;
};

// Every case uses a page 100 high. The heading case: 40+40+10 fits, but the heading is kept with
// the next 20, and 110 would not fit, so both move. The figure cases: 40, then figure 60 plus
// caption 10 makes 110, so figure and caption open page two while the later 20 and 20 fill page
// one (40+20+20=80).
TEST(LayoutTest, Paginate) {
  const PaginationCase cases[] = {
      {"units fill a page exactly", {{50}, {50}, {1}}, {{0, 1}, {2}}},
      {"a heading is not left alone at a page's foot",
       {{40}, {40}, {10, 0, true}, {20}},
       {{0, 1}, {2, 3}}},
      {"headings in a row go over together",
       {{70}, {10, 0, true}, {10, 0, true}, {20}},
       {{0}, {1, 2, 3}}},
      {"the space before a unit counts inside a page", {{60}, {35, 10}}, {{0}, {1}}},
      {"a chapter starts a page, an empty one is not made",
       {{10, 0, false, true}, {10}, {10, 0, false, true}},
       {{0, 1}, {2}}},
      {"a unit taller than a page stands alone", {{10}, {150}, {10}}, {{0}, {1}, {2}}},
      {"a broken table repeats its header row",
       {{10, 0, true},
        {30, 0, false, false, 0},
        {30, 0, false, false, 0},
        {30, 0, false, false, 0},
        {30, 0, false, false, 0}},
       {{0, 1, 2, 3}, {0, 4}}},
      {"a figure that fits stays in its place", {{20}, Figure(60), {10}, {20}}, {{0, 1, 2}, {3}}},
      {"a figure that does not fit opens the next page, the text after it fills this one",
       {{40}, Figure(60), {10}, {20}, {20}},
       {{0, 3, 4}, {1, 2}}},
      {"text that runs over follows the figure on the next page",
       {{40}, Figure(60), {10}, {30}, {30}, {30}},
       {{0, 3, 4}, {1, 2, 5}}},
      {"the next heading waits for the figure",
       {{40}, Figure(60), {10}, {20}, Heading(10), {20}},
       {{0, 3}, {1, 2, 4, 5}}},
      {"a chapter after the figure still starts a page of its own",
       {{40}, Figure(60), {10}, {20}, {10, 0, false, true}},
       {{0, 3}, {1, 2}, {4}}},
      {"a heading just before a figure goes over with it",
       {{40}, Heading(10), Figure(60), {10}},
       {{0}, {1, 2, 3}}},
  };
  for (const PaginationCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageUnits(c.boxes, 100), c.pages);
  }
}

// 90+8+20 overflows, so unit 1 starts page two, where its 8 of space before would push it to y=8;
// the test expects it at 0.
TEST(LayoutTest, SpaceBeforeIsDroppedAtThePageTop) {
  std::vector<Unit> units(2);
  units[0].height = 90;
  units[1].height = 20;
  units[1].spaceBefore = 8;
  const auto pages = Paginate(units, 100);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1][0].y, 0);
}

struct ColumnCase {
  const char* name;
  std::vector<double> natural;
  std::vector<double> widths;
};

// Text width 400, minimum 40. Case two: the 50 keeps its width, and the 350 left is split 600:200
// into 262.5 and 87.5. Case four: 190 is left after the three 70s; 120's share of 190×120/3120 is
// below 40, so it is raised to 40 and the 3000 gets 150. Case five: 140 falls below 40 and is
// raised, then 150's share of the 360 left is raised too, leaving 320.
TEST(LayoutTest, FitColumns) {
  const ColumnCase cases[] = {
      {"narrow columns stretch to the text width", {50, 150}, {100, 300}},
      {"narrow columns keep their width, wide ones share the rest",
       {50, 600, 200},
       {50, 262.5, 87.5}},
      {"wide columns of one size share equally",
       {1000, 1000, 1000, 1000, 1000},
       {80, 80, 80, 80, 80}},
      {"no column below the minimum, and the others make room for it",
       {70, 70, 70, 3000, 120},
       {70, 70, 70, 150, 40}},
      {"a column raised to the minimum can take another below it", {1205, 140, 150}, {320, 40, 40}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> widths = FitColumns(c.natural, 400, 40);
    EXPECT_THAT(widths, Pointwise(DoubleNear(1e-9), c.widths));
    // Every table keeps to the margin.
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), 400, 1e-9);
  }
}

}  // namespace
}  // namespace kolvane::manual
