#pragma once
// The manual's bookmarks: chapters and topics, their outline titles and destination names.
#include <string>
#include <vector>

#include "help/generator/ManualSource.h"

namespace kolvane::manual {

struct Bookmark {
  int level = 1;      // 1 chapter, 2 topic
  std::string title;  // the outline's title: the heading plus one blank
  std::string dest;   // the heading's destination name
  std::string heading;
  SourcePos pos;
  std::size_t block = 0;  // index of the heading's block
};

// Every chapter and topic in order. Throws when two outline titles are equal, since the
// program's help look-up could find only one of them.
std::vector<Bookmark> Bookmarks(const std::vector<Block>& blocks);

}  // namespace kolvane::manual
