// kolvane-cli: the calculation without a window.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/FieldListing.h"
#include "core/KolvaneForm.h"

int main(int argc, char** argv) {
  CLI::App app{"kolvane-cli: tray hydraulics of one column section, without a window"};
  bool listFields = false;
  bool json = false;
  app.add_flag("--list-fields", listFields,
               "List every numeric field with its label, units, start state and tab position");
  app.add_flag("--json", json, "Print JSON instead of a table");
  CLI11_PARSE(app, argc, argv);

  try {
    kolvane::KolvaneForm form;
    // Listing the fields is all this build can do without a case to rate.
    if (json) {
      std::cout << kolvane::cli::FieldListJson(form).dump(2) << '\n';
    } else {
      kolvane::cli::PrintFieldTable(form, std::cout);
    }
    (void)listFields;
  } catch (const std::exception& e) {
    std::cerr << "kolvane-cli: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
