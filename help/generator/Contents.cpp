/*
 * Picks the chapter and topic headings out of the blocks, in order, as bookmarks of level 1 and 2.
 * Throws on a repeated heading and names the file and line where the first one stood.
 */
#include "help/generator/Contents.h"

#include <map>

namespace kolvane::manual {

std::vector<Bookmark> Bookmarks(const std::vector<Block>& blocks) {
  std::vector<Bookmark> marks;
  std::map<std::string, SourcePos> seen;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    if (b.kind != BlockKind::Chapter && b.kind != BlockKind::Topic) continue;
    // Destinations count bookmarks only, so the third bookmark is "t2" whatever block index it
    // has.
    Bookmark mark{b.kind == BlockKind::Chapter ? 1 : 2, "t" + std::to_string(marks.size()), b.title,
                  i};
    // Equal headings give equal outline titles.
    const auto [it, fresh] = seen.emplace(mark.heading, b.pos);
    if (!fresh)
      throw ManualError(b.pos, "the title \"" + b.title + "\" stands already at " +
                                   it->second.file + ":" + std::to_string(it->second.line));
    marks.push_back(std::move(mark));
  }
  return marks;
}

}  // namespace kolvane::manual
