// One common pass on the example sieve tray: from the inputs alone, and after one changed input
// of a settled case (the usual case: the engineer leaves one field); and a whole case, from a
// new form to a settled result, as a study rates it (no pictures).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonPass.h"
#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/SieveCase.h"

namespace {

using namespace kolvane;

struct ExampleCase : test::CaseOnForm<SmithCapacityFactor> {
  ExampleCase() {
    UpdateTrayControls(env);
    test::EnterSieveCase(form);
  }
  // A few passes settle the case.
  void Settle() {
    for (int i = 0; i < 4; ++i)
      Pass();
  }
};

void BM_PassFromInputsOnly(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto c = std::make_unique<ExampleCase>();
    state.ResumeTiming();
    c->Pass();
    state.PauseTiming();
    c.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PassFromInputsOnly);

void BM_PassAfterOneChangedInput(benchmark::State& state) {
  ExampleCase c;
  c.Settle();
  bool high = false;
  for (auto _ : state) {
    high = !high;
    c.form.Field(Var::Vs).SetText(high ? "0.95" : "0.9");
    c.Pass();
  }
}
BENCHMARK(BM_PassAfterOneChangedInput);

void BM_PassOnSettledCase(benchmark::State& state) {
  ExampleCase c;
  c.Settle();
  for (auto _ : state)
    c.Pass();
}
BENCHMARK(BM_PassOnSettledCase);

// Everything a case costs on one core: the form, the inputs, and passes until the texts stop
// changing, as kolvane-cli settles a case.
void BM_CaseFromNewFormToSettled(benchmark::State& state) {
  int passes = 0;
  for (auto _ : state) {
    ExampleCase c;
    for (int i = 0; i < 10; ++i) {
      std::vector<std::string> before = FormTexts(c.form);
      c.Pass();
      ++passes;
      if (FormTexts(c.form) == before) break;
    }
    benchmark::DoNotOptimize(c.env.status.outcome);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CaseFromNewFormToSettled);

}  // namespace
