// kolvane-manual SOURCE_DIR OUTPUT.pdf [--figures DIR] [--frame-missing-figures]: builds the user
// manual from its Markdown source, with the figures' pictures from DIR.
#include <exception>
#include <iostream>
#include <string_view>

#include "help/generator/Manual.h"

// Options are read only after the two positional arguments. The first bad option stops the loop.
// "--figures" without a folder after it counts as bad. Usage faults exit with 2, a failed build
// exits with 1 and prints the error, and success exits with 0.
int main(int argc, char** argv) {
  kolvane::manual::FigureOptions figures;
  bool usage = argc < 3;
  for (int i = 3; i < argc && !usage; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--figures" && i + 1 < argc)
      figures.dir = argv[++i];
    else if (arg == "--frame-missing-figures")
      figures.frameMissing = true;
    else
      usage = true;
  }
  if (usage) {
    std::cerr << "usage: kolvane-manual SOURCE_DIR OUTPUT.pdf [--figures DIR] "
                 "[--frame-missing-figures]\n"
                 "  --figures DIR              the figures' pictures, DIR/NAME.png\n"
                 "  --frame-missing-figures    draw a missing picture as a frame that says so\n";
    return 2;
  }
  try {
    kolvane::manual::WriteManual(argv[1], argv[2], figures);
  } catch (const std::exception& e) {
    std::cerr << "kolvane-manual: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
