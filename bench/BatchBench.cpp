// The batch engine on a generated study: the example's liquid and vapour loads swept over a grid,
// every case from the base (a fresh case) to a settled result with the load diagram's values but
// no pictures, read and written as JSON Lines, on one worker and on one worker a core. Reported
// as cases per second (items_per_second).
#include <benchmark/benchmark.h>

#include <sstream>
#include <thread>

#include "core/SmithCorrelation.h"
#include "settings/UnitParams.h"
#include "study/Batch.h"

namespace {

using namespace kolvane;

constexpr const char* kSieve =
    R"("tray": "筛板", "arrangement": 0, "DenvD": "2.85 kg/m3", "kbD": 0.6, "DenlD": "800 kg/m3",)"
    R"( "SlD": "20 Dyne/cm", "HTD": "450 mm", "DCND": 1, "WsD": "70 mm", "WcD": "50 mm",)"
    R"( "kfD": 70, "kwdD": 70, "HwD": "50 mm", "HnD": "0 mm", "HoD": "25 mm", "DoD": "5 mm",)"
    R"( "TTD": "3 mm")";

// A 40 × 50 grid: liquid 3 to 12.75 m3/h, vapour 2000 to 4450 m3/h.
const std::string& Study() {
  static const std::string text = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 50; ++j) {
        s += std::string("{") + kSieve + ", \"LsD\": \"" + std::to_string(3 + 0.25 * i) +
             " m3/h\", \"VsD\": \"" + std::to_string(2000 + 50 * j) + " m3/h\"}\n";
      }
    }
    return s;
  }();
  return text;
}

void BM_BatchStudy(benchmark::State& state) {
  TFormParams params{"/nonexistent/kolvane-bench/Params.ini"};
  study::BatchOptions options;
  options.jobs = static_cast<int>(state.range(0));
  options.makeCapacityFactor = [] { return std::make_unique<SmithCapacityFactor>(); };
  long long cases = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(Study());
    study::BatchSummary summary = study::RunBatch(
        in, [&bytes](std::string_view record) { bytes += record.size(); }, params, options);
    cases += summary.cases;
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(cases);
}
BENCHMARK(BM_BatchStudy)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->ArgName("jobs")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
