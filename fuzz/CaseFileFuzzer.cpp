// Any bytes as a case file of kolvane-cli: it is read, applied to a fresh case with the built-in
// settings, and the passes run. Errors the program reports are fine; a crash, hang, leak or
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/Errors.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolvane;
  // A settings file that never exists: the built-in rows.
  static const TFormParams params(fuzz::ScratchFile("no-Params.ini"));
  static const std::string file = fuzz::ScratchFile("input.case");
  fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    study::CaseInput input;
    study::ReadCaseFile(file, input);
    fuzz::RunCase(params, input);
  } catch (const std::invalid_argument&) {
  } catch (const EConvertError&) {
  }
  return 0;
}
