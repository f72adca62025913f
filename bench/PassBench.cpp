// One common pass on the example sieve tray: from the inputs alone, and after one changed input
// of a settled case (the usual case: the engineer leaves one field).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/CommonPass.h"
#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "settings/UnitParams.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SieveCase.h"

namespace {

using namespace kolvane;

struct ExampleCase {
  KolvaneForm form;
  TFormParams params{"/nonexistent/kolvane-bench/Params.ini"};
  test::ScriptedHost host;
  SmithCapacityFactor cfactor;
  CalcEnv env{form, params, host, cfactor};

  ExampleCase() {
    UpdateTrayControls(env);
    const std::pair<Var, const char*> inputs[] = {
        {Var::Denv, "2.85"}, {Var::Vs, "0.9"},   {Var::kb, "0.6"},   {Var::Denl, "800"},
        {Var::Sl, "0.02"},   {Var::Ls, "0.002"}, {Var::HT, "0.45"},  {Var::DCN, "1"},
        {Var::Ws, "0.07"},   {Var::Wc, "0.05"},  {Var::kf, "70"},    {Var::kwd, "70"},
        {Var::Hw, "0.05"},   {Var::Hn, "0"},     {Var::Ho, "0.025"}, {Var::TT, "0.003"},
        {Var::Do, "0.005"},
    };
    for (const auto& [v, text] : inputs)
      form.Field(v).SetText(text);
  }
  void Pass() {
    form.SetRecalcPending(true);
    DenvDExit(env, nullptr);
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
  for (int i = 0; i < 4; ++i)
    c.Pass();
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
  for (int i = 0; i < 4; ++i)
    c.Pass();
  for (auto _ : state)
    c.Pass();
}
BENCHMARK(BM_PassOnSettledCase);

}  // namespace
