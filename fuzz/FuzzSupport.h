#pragma once
// What the fuzz targets share: a file to hand the bytes to readers that take a path, and a
// case run as kolvane-cli runs it, without a window and without the network.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/KolvaneForm.h"
#include "core/SmithCorrelation.h"
#include "settings/UnitParams.h"
#include "study/CaseRun.h"
#include "study/CaseSetup.h"
#include "study/ConsoleHost.h"

namespace kolvane::fuzz {

// A file of this process, so that parallel fuzzing jobs do not share one.
inline std::string ScratchFile(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/kolvane-fuzz-" + std::to_string(::getpid()) +
         "-" + name;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
}

// A fresh case as kolvane-cli calc starts it, the layers applied, then the passes until it
// settles. The layers may raise std::invalid_argument for unknown names; the passes report
// their errors as boxes.
inline void RunCase(const TFormParams& params, const study::CaseInput& input) {
  KolvaneForm form;
  std::ostringstream err;
  study::ConsoleHost host(err);
  SmithCapacityFactor cfactor;
  CalcEnv env(form, params, host, cfactor);
  study::StartFreshCase(env, params, "");
  study::ApplyLayers(form, {&input});
  study::CaseRun run(env, host, err);
  run.Settle(10, true);
  run.ReportEnd();
  // To see what one input does: KOLVANE_FUZZ_SHOW=1 build-fuzz/params_fuzzer FILE
  if (std::getenv("KOLVANE_FUZZ_SHOW")) {
    std::fprintf(stderr, "%s; DD = %s\n%s", study::OutcomeName(run.Status().outcome),
                 form.Field(Var::D).Text().c_str(), err.str().c_str());
  }
}

}  // namespace kolvane::fuzz
