/*
 * Checks the manual's figures and loads their pictures. CheckFigures counts the figure blocks in
 * order and matches each caption's number against that count. It then flattens the figure's topic
 * (paragraphs, list items, table cells) to text and searches it for the figure's number.
 * LoadFigure reads NAME.png from the options' folder through cairo, or returns an empty image for
 * a missing picture when frames are allowed.
 */
#include "help/generator/Figures.h"

#include <regex>

namespace kolvane::manual {

namespace {

bool IsHeading(const Block& b) {
  return b.kind == BlockKind::Chapter || b.kind == BlockKind::Topic;
}

std::string InlineText(const Inline& text) {
  std::string all;
  for (const Span& span : text)
    all += span.text;
  return all;
}

// The running text of a block: what a reader reads a reference in.
std::string BlockText(const Block& b) {
  std::string text;
  switch (b.kind) {
    case BlockKind::Paragraph:
      return InlineText(b.text);
    case BlockKind::List:
      for (const Inline& item : b.items)
        text += InlineText(item) + "\n";
      return text;
    case BlockKind::Table:
      for (const auto& row : b.rows)
        for (const Inline& cell : row)
          text += InlineText(cell) + "\n";
      return text;
    // Headings, formula blocks and figures give no text, so a caption never counts as its own
    // reference.
    default:
      return text;
  }
}

bool RefersTo(const std::string& text, int number) {
  // The number must be followed by a non-digit or the end, so "图 12" is no reference to 图 1.
  const std::regex reference("图 " + std::to_string(number) + "([^0-9]|$)");
  return std::regex_search(text, reference);
}

}  // namespace

int FigureNumber(const std::string& caption) {
  // The whole caption must match, with the number free of a leading zero and followed by a blank.
  // "图 3 Loads" gives 3; "图 03 Loads" and "图 3" give 0.
  static const std::regex kNumbered("图 ([1-9][0-9]*) .*");
  std::smatch m;
  return std::regex_match(caption, m, kNumbered) ? std::stoi(m.str(1)) : 0;
}

void CheckFigures(const std::vector<Block>& blocks) {
  int number = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& figure = blocks[i];
    if (figure.kind != BlockKind::Figure) continue;
    ++number;
    if (FigureNumber(figure.title) != number)
      throw ManualError(figure.pos, "the caption \"" + figure.title + "\" must start with 图 " +
                                        std::to_string(number) +
                                        " and a blank: figures are "
                                        "numbered in their order");
    // from walks back to the nearest heading, or to block 0 when none comes before. to stops at
    // the next heading or the end, so the scanned range is the figure's topic.
    std::size_t from = i, to = i + 1;
    while (from > 0 && !IsHeading(blocks[from]))
      --from;
    while (to < blocks.size() && !IsHeading(blocks[to]))
      ++to;
    bool referred = false;
    // The scan stops at the first block that refers to the figure.
    for (std::size_t k = from; k < to && !referred; ++k)
      referred = RefersTo(BlockText(blocks[k]), number);
    if (!referred)
      throw ManualError(figure.pos, "图 " + std::to_string(number) +
                                        " is referred to nowhere in the text of its topic \"" +
                                        blocks[from].title + "\"");
  }
}

FigureImage LoadFigure(const FigureOptions& options, const Block& figure) {
  if (options.dir.empty())
    throw ManualError(figure.pos, "the figure " + figure.figure +
                                      " needs the folder of the pictures (--figures DIR)");
  const std::filesystem::path file = options.dir / (figure.figure + ".png");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // An empty FigureImage has a null surface and zero size, and the layout draws it as a frame.
    if (options.frameMissing) return {};
    throw ManualError(figure.pos, "the figure's picture " + file.string() + " does not exist");
  }
  std::shared_ptr<cairo_surface_t> surface(
      cairo_image_surface_create_from_png(file.string().c_str()), cairo_surface_destroy);
  // On failure cairo returns an error surface rather than null, so its status is what tells a bad
  // file.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw ManualError(figure.pos, "the figure's picture " + file.string() +
                                      " cannot be read as PNG: " +
                                      cairo_status_to_string(cairo_surface_status(surface.get())));
  return {surface, cairo_image_surface_get_width(surface.get()),
          cairo_image_surface_get_height(surface.get())};
}

}  // namespace kolvane::manual
