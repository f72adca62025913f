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
};

// Pages up to the highest page number; each page shows its headings and a line of body text.
void MakeFixtureManual(const std::filesystem::path& path,
                       const std::vector<FixtureBookmark>& bookmarks);

// The bookmarks most tests use: the first chapter, the vapour density and a later topic.
std::vector<FixtureBookmark> StandardFixtureBookmarks();

}  // namespace kolvane::test
