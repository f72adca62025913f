#pragma once
// The manual's source (docs/manual/NN-*.md, a small Markdown subset) read into blocks.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane::manual {

struct SourcePos {
  std::string file;
  int line = 0;
};

// A fault in the source or in its typesetting; the text starts with "file:line: ".
class ManualError : public std::runtime_error {
 public:
  ManualError(const SourcePos& pos, const std::string& message);
  explicit ManualError(const std::string& message) : std::runtime_error(message) {}
};

// One run of inline text: plain, `code` or **bold**.
struct Span {
  std::string text;
  bool code = false;
  bool bold = false;
  bool operator==(const Span&) const = default;
};
using Inline = std::vector<Span>;

enum class BlockKind { Chapter, Topic, Subheading, Paragraph, List, Table, Code, Figure };

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  SourcePos pos;
  std::string title;                      // headings, as written; a figure's caption
  std::string figure;                     // a figure's name: the picture the build drew
  Inline text;                            // paragraph
  std::vector<Inline> items;              // list
  std::vector<std::vector<Inline>> rows;  // table, the header row first
  std::vector<std::string> lines;         // code, as written
};

Inline ParseInline(std::string_view text, const SourcePos& pos);

// One file's text; fileName only names it in errors.
std::vector<Block> ParseManualText(std::string_view text, const std::string& fileName);

// The source files NN-*.md of a folder in the order of their names.
std::vector<std::filesystem::path> ManualFiles(const std::filesystem::path& dir);

// Every source file of the folder in order; the first block is a chapter.
std::vector<Block> ReadManual(const std::filesystem::path& dir);

}  // namespace kolvane::manual
