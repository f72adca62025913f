#pragma once
// The manual's figures: pictures the program drew at build time (PNG files named after the
// figure), numbered in order and each referred to by its number in its topic's text.
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "help/generator/ManualSource.h"

namespace kolvane::manual {

struct FigureOptions {
  std::filesystem::path dir;  // where the pictures are: NAME.png
  // A build without the window program has none of its pictures: each is drawn as a frame that
  // says so, where otherwise a missing picture is an error.
  bool frameMissing = false;
};

// Throws unless the figures' captions start "图 1 ", "图 2 " ... in order and each number is
// written ("图 N", not followed by a digit) in the text of the figure's topic: the blocks from
// the heading before it to the next chapter or topic.
void CheckFigures(const std::vector<Block>& blocks);

// The caption's number: "图 12 ..." gives 12; 0 when it has none.
int FigureNumber(const std::string& caption);

struct FigureImage {
  std::shared_ptr<cairo_surface_t> surface;  // null: the picture is missing, drawn as a frame
  int width = 0, height = 0;                 // pixels
};

// The figure's picture; throws when it is missing (unless frameMissing) or no PNG.
FigureImage LoadFigure(const FigureOptions& options, const Block& figure);

}  // namespace kolvane::manual
