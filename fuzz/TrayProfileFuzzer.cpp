// Any bytes as a tray profile file (CSV, or JSON when it begins with "{"), then the loads of
// every column it holds, automatic and at its first and last stage. A refusal is fine; a crash,
// hang, leak or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "links/ProfileLoads.h"
#include "links/TrayProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolvane::links;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    TrayProfileCase profile = ParseTrayProfile(bytes, "profile.dat");
    for (const ProfileColumn& column : profile.columns) {
      if (column.stages.empty()) __builtin_trap();
      LoadsFromProfile(column, std::nullopt);
      LoadsFromProfile(column, column.stages.front().number);
      LoadsFromProfile(column, column.stages.back().number);
    }
  } catch (const ProfileError&) {
  }
  return 0;
}
