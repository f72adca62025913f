#pragma once
// A small manual for tests, written with cairo the way the real one is: each bookmark title is
// a heading on its page, a named destination and an outline entry pointing at it.
#include <filesystem>
#include <string>
#include <vector>

namespace kolvane::test {

struct FixtureBookmark {
  std::string title;  // kept exactly, trailing blank included
  int pageNumber;     // from 1
  // The heading's top in points from the page's top; unset, below the page's heading before it.
  double top = -1;
};

inline constexpr double kFixtureHeadingHeight = 29;  // a heading's line, in points

// Pages up to the highest page number; each page shows its headings and a line of body text.
// A heading is drawn at its destination, which carries the heading's position.
void MakeFixtureManual(const std::filesystem::path& path,
                       const std::vector<FixtureBookmark>& bookmarks);

// The bookmarks most tests use: the first chapter, the vapour density and a later topic.
std::vector<FixtureBookmark> StandardFixtureBookmarks();

}  // namespace kolvane::test
