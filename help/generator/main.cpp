// kolvane-manual SOURCE_DIR OUTPUT.pdf: builds the user manual from its Markdown source.
#include <exception>
#include <iostream>

#include "help/generator/Manual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kolvane-manual SOURCE_DIR OUTPUT.pdf\n";
    return 2;
  }
  try {
    kolvane::manual::WriteManual(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "kolvane-manual: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
