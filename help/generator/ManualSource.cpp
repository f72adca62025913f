/*
 * Reads the manual's Markdown subset into a flat list of blocks. ReadManual takes the NN-*.md
 * files of a folder in name order, and ParseManualText splits each file at newlines and feeds the
 * lines, numbered from 1, to a Parser. The Parser collects at most one open paragraph, list, table
 * or code block at a time. A blank line, a heading, a figure or a line of another kind closes it,
 * and closing parses its inline markup or checks its table. Headings and figures become blocks at
 * once, and every fault in the source throws ManualError with its file and line.
 */
#include "help/generator/ManualSource.h"

#include <algorithm>
#include <optional>
#include <regex>

#include "core/FileIO.h"
#include "core/Numbers.h"

namespace kolvane::manual {

// Callers pass only the fault; the position is put in front of it as "file:line: ".
ManualError::ManualError(const SourcePos& pos, const std::string& message)
    : std::runtime_error(pos.file + ":" + std::to_string(pos.line) + ": " + message) {}

// Splits text into spans at backticks and at "**" pairs. Example: "a **b** `c`" gives "a " plain,
// "b" bold, " " plain and "c" code. An empty plain run is dropped, but `` still gives an empty
// code span.
Inline ParseInline(std::string_view text, const SourcePos& pos) {
  Inline spans;
  bool bold = false;
  std::string run;
  // A code span is never marked bold, even inside a bold run.
  auto flush = [&](bool code) {
    if (!run.empty() || code) spans.push_back({run, code, code ? false : bold});
    run.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    // Everything up to the next backtick is taken as it stands, so "**" inside code does not
    // toggle bold.
    if (text[i] == '`') {
      const std::size_t end = text.find('`', i + 1);
      if (end == std::string_view::npos) throw ManualError(pos, "` without its closing `");
      flush(false);
      run = std::string(text.substr(i + 1, end - i - 1));
      flush(true);
      i = end + 1;
    } else if (text.compare(i, 2, "**") == 0) {
      flush(false);
      bold = !bold;
      i += 2;
    } else {
      run += text[i++];
    }
  }
  // Bold must be closed within the same text, so in a paragraph it cannot stay open past the
  // paragraph's end.
  if (bold) throw ManualError(pos, "** without its closing **");
  flush(false);
  return spans;
}

namespace {

// The cells of "| a | b |"; "\|" stands for a "|" inside a cell.
std::vector<std::string> SplitRow(std::string_view line, const SourcePos& pos) {
  // Any text before the first | is skipped, because the loop starts at index 1. Every later
  // unescaped | closes a cell, so "| a \| b | c |" gives "a | b" and "c", and "||" gives one empty
  // cell.
  const std::string_view row = Trim(line);
  if (row.size() < 2 || row.back() != '|' || (row.size() >= 3 && row[row.size() - 2] == '\\'))
    throw ManualError(pos, "a table row must end with |");
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (row[i] == '|') {
      cells.emplace_back(Trim(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

bool IsSeparator(const std::vector<std::string>& cells) {
  // Alignment colons are accepted here but not kept anywhere.
  static const std::regex kRule(":?-+:?");
  return std::all_of(cells.begin(), cells.end(),
                     [](const std::string& c) { return std::regex_match(c, kRule); });
}

class Parser {
 public:
  explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

  // Blank lines only close the open block, so several blank lines in a row act like one.
  void Line(std::string_view line, int number) {
    pos_ = {file_, number};
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\t') != std::string_view::npos)
      throw ManualError(pos_, "a tab character: use blanks");
    if (Trim(line).empty()) {
      Close();
      return;
    }
    const std::size_t indent = line.find_first_not_of(' ');
    const bool inList = open_ && open_->kind == BlockKind::List;
    // Inside a list, any line indented by two or more blanks (four included) continues the item. A
    // formula block right after a list therefore needs a blank line before it.
    if (indent >= 2 && inList) {  // the list item goes on
      itemText_ += Trim(line);
      return;
    }
    // Only the first four blanks are removed, and any deeper indent stays part of the formula
    // line.
    if (indent >= 4) return CodeLine(line.substr(4));
    if (indent > 0)
      throw ManualError(pos_, "a line indented by " + std::to_string(indent) +
                                  " blanks: four start a formula line, two continue a list item");
    if (line[0] == '#') return Heading(line);
    if (line.starts_with("![")) return Figure(line);
    if (line.starts_with("- ")) return ListItem(Trim(line.substr(2)));
    if (line[0] == '|') return TableRow(line);
    // This test runs after the "- " test, so "- -" is a list item, while "-" and "---" are errors.
    if (line.find_first_not_of('-') == std::string_view::npos)
      throw ManualError(pos_, "a line of - only: rules are not part of the manual's markup");
    Text(line);
  }

  // Closes the last open block, which may still throw, for example for a table that has only its
  // header.
  std::vector<Block> Finish() {
    Close();
    return std::move(blocks_);
  }

 private:
  void Heading(std::string_view line) {
    const std::size_t level = line.find_first_not_of('#');
    // "#word", or a line of # alone, is not a heading and goes on as paragraph text.
    if (level == std::string_view::npos || line[level] != ' ') return Text(line);
    if (level > 3)
      throw ManualError(pos_, "a heading of level " + std::to_string(level) +
                                  ": the manual has #, ## and ### only");
    Close();
    Block b;
    b.kind = level == 1   ? BlockKind::Chapter
             : level == 2 ? BlockKind::Topic
                          : BlockKind::Subheading;
    b.pos = pos_;
    b.title = std::string(Trim(line.substr(level)));
    if (b.title.empty()) throw ManualError(pos_, "a heading without a title");
    blocks_.push_back(std::move(b));
  }

  // ![图 N caption](figure:name) on a line of its own.
  void Figure(std::string_view line) {
    // The regex must match the whole line: no text may come before it, and only blanks may follow
    // it. The caption is trimmed.
    static const std::regex kFigure(R"(!\[([^\]]+)\]\(figure:([a-z0-9][a-z0-9-]*)\) *)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(line.begin(), line.end(), m, kFigure))
      throw ManualError(pos_,
                        "a figure is written ![图 N caption](figure:name) on a line of its "
                        "own, name in lower-case letters, digits and -");
    Close();
    Block b;
    b.kind = BlockKind::Figure;
    b.pos = pos_;
    b.title = std::string(Trim(m.str(1)));
    b.figure = m.str(2);
    blocks_.push_back(std::move(b));
  }

  // A new item first stores the previous one. A list item after a block of another kind opens a
  // new list, which closes that block.
  void ListItem(std::string_view text) {
    if (!open_ || open_->kind != BlockKind::List)
      Open(BlockKind::List);
    else
      EndItem();
    // The item keeps the position of its first line, so inline errors in continued lines report
    // that line.
    itemPos_ = pos_;
    itemText_ = std::string(text);
  }

  // The first row is the header and sets the column count. The second row must be the separator,
  // which is checked but not stored. Every later row must have the header's count.
  void TableRow(std::string_view line) {
    std::vector<std::string> cells = SplitRow(line, pos_);
    if (!open_ || open_->kind != BlockKind::Table) {
      Open(BlockKind::Table);
      open_->rows.push_back(Cells(cells));
      separator_ = false;
      return;
    }
    const std::size_t columns = open_->rows.front().size();
    if (!separator_) {
      if (!IsSeparator(cells))
        throw ManualError(pos_, "the second row of a table must be its separator |---|---|");
      if (cells.size() != columns)
        throw ManualError(pos_, "the separator has " + std::to_string(cells.size()) +
                                    " columns, the header " + std::to_string(columns));
      separator_ = true;
      return;
    }
    if (cells.size() != columns)
      throw ManualError(pos_, "a table row with " + std::to_string(cells.size()) +
                                  " cells, the header has " + std::to_string(columns));
    open_->rows.push_back(Cells(cells));
  }

  // Inline errors in a cell are reported at the row's line.
  std::vector<Inline> Cells(const std::vector<std::string>& cells) const {
    std::vector<Inline> row;
    for (const std::string& c : cells)
      row.push_back(ParseInline(c, pos_));
    return row;
  }

  // Consecutive formula lines gather into one Code block.
  void CodeLine(std::string_view text) {
    if (!open_ || open_->kind != BlockKind::Code) Open(BlockKind::Code);
    open_->lines.emplace_back(text);
  }

  void Text(std::string_view line) {
    if (!open_ || open_->kind != BlockKind::Paragraph) {
      Open(BlockKind::Paragraph);
      paragraph_.clear();
    }
    paragraph_ += line;  // Chinese lines join without a blank
  }

  // Any other open block is closed first, and the new block takes the current line as its
  // position.
  void Open(BlockKind kind) {
    Close();
    open_.emplace();
    open_->kind = kind;
    open_->pos = pos_;
  }

  void EndItem() {
    open_->items.push_back(ParseInline(itemText_, itemPos_));
    itemText_.clear();
  }

  // Paragraph text is parsed only here, so an inline error anywhere in a paragraph is reported at
  // the paragraph's first line.
  void Close() {
    if (!open_) return;
    switch (open_->kind) {
      case BlockKind::Paragraph:
        open_->text = ParseInline(paragraph_, open_->pos);
        break;
      case BlockKind::List:
        EndItem();
        break;
      case BlockKind::Table:
        if (!separator_)
          throw ManualError(open_->pos, "a table without its separator row |---|---|");
        break;
      default:
        break;
    }
    blocks_.push_back(std::move(*open_));
    open_.reset();
  }

  std::string file_;
  // The position of the line being read; Open and inline errors take it from here.
  SourcePos pos_;
  std::vector<Block> blocks_;
  // The block being collected; it is pushed onto blocks_ only by Close.
  std::optional<Block> open_;
  std::string paragraph_;
  std::string itemText_;
  SourcePos itemPos_;
  // Whether the open table has had its separator row; TableRow resets it on each new table.
  bool separator_ = false;
};

}  // namespace

// A final newline does not add an empty line, because the loop stops once the text is used up. A
// "\r" before each "\n" is removed in Line. Empty text gives no blocks.
std::vector<Block> ParseManualText(std::string_view text, const std::string& fileName) {
  Parser parser(fileName);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    parser.Line(text.substr(0, end), ++number);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return parser.Finish();
}

std::vector<std::filesystem::path> ManualFiles(const std::filesystem::path& dir) {
  // The whole file name must match: two digits, a "-", and the ".md" ending.
  static const std::regex kName("[0-9][0-9]-.*\\.md");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), kName))
      files.push_back(entry.path());
  }
  // The directory iterator has no set order. Sorting the paths of this one folder orders them by
  // name, so "02-a.md" comes before "10-b.md".
  std::sort(files.begin(), files.end());
  return files;
}

// Errors about the folder or a file have no line, so they use the constructor without a position.
std::vector<Block> ReadManual(const std::filesystem::path& dir) {
  if (!std::filesystem::is_directory(dir))
    throw ManualError("the source folder " + dir.string() + " does not exist");
  std::vector<Block> manual;
  for (const auto& path : ManualFiles(dir)) {
    // An empty result means the file was listed but could no longer be read.
    const std::optional<std::string> text = ReadFileIfExists(path, "manual source file");
    if (!text) throw ManualError("the source file " + path.string() + " is gone");
    for (Block& b : ParseManualText(*text, path.string())) {
      // Only the first block of the whole manual must be a chapter, so a later file may go on with
      // the previous file's chapter.
      if (manual.empty() && b.kind != BlockKind::Chapter)
        throw ManualError(b.pos, "the manual must start with a chapter (# title)");
      manual.push_back(std::move(b));
    }
  }
  // This is reached when the folder has no matching file, or when every matching file is empty or
  // blank.
  if (manual.empty()) throw ManualError("no chapters (NN-name.md) in " + dir.string());
  return manual;
}

}  // namespace kolvane::manual
