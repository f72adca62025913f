#pragma once
// The manual's bookmarks: chapters and topics and their destination names.
#include <string>
#include <vector>

#include "help/generator/ManualSource.h"

namespace kolvane::manual {

// Its outline title is help::BookmarkTitle(heading).
struct Bookmark {
  int level = 1;     // 1 chapter, 2 topic
  std::string dest;  // the heading's destination name
  std::string heading;
  std::size_t block = 0;  // index of the heading's block
};

// Every chapter and topic in order. Throws when two outline titles are equal, since the
// program's help look-up could find only one of them.
std::vector<Bookmark> Bookmarks(const std::vector<Block>& blocks);

}  // namespace kolvane::manual
