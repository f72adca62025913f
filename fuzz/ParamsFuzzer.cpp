// Any bytes as Params.ini: the settings load them or keep their built-in rows and say why; a
// small case is then rated with them. Errors the program reports are fine; a crash, hang, leak
// or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/Errors.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace kolvane;

// The sieve tray of examples/sieve-tray.case, in SI units so that no unit choice is involved.
study::CaseInput SmallCase() {
  study::CaseInput input;
  input.trayType = "0";
  input.arrangement = "0";
  input.sets = {"DenvD=2.85", "VsD=0.9", "kbD=0.6",   "DenlD=800", "SlD=0.02", "LsD=0.002",
                "HTD=0.45",   "DCND=1",  "WsD=0.07",  "WcD=0.05",  "kfD=70",   "kwdD=70",
                "HwD=0.05",   "HnD=0",   "HoD=0.025", "DoD=0.005", "TTD=0.003"};
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const study::CaseInput kCase = SmallCase();
  static const std::string file = fuzz::ScratchFile("Params.ini");
  fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  TFormParams params(file);
  try {
    fuzz::RunCase(params, kCase);
  } catch (const EConvertError&) {
  } catch (const EFileError&) {
  }
  return 0;
}
