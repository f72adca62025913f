// How long one relation takes to solve and to confirm, the work every pass repeats.
#include <benchmark/benchmark.h>

#include "core/KolvaneForm.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "tests/support/ScriptedHost.h"

namespace {

using namespace kolvane;

double MassFlowResidual(const double* m) {
  return m[0] - m[1] * m[2];
}

void BM_SolveFreshMember(benchmark::State& state) {
  KolvaneForm form;
  form.Field(Var::Denv).SetText("2.85");
  form.Field(Var::Wv).SetText("12.5");
  TEditD& vs = form.Field(Var::Vs);
  for (auto _ : state) {
    ClearComputed(vs);
    benchmark::DoNotOptimize(SolveRelation({&form.Field(Var::Wv), &vs, &form.Field(Var::Denv)},
                                           RelationColor(1), MassFlowResidual));
  }
}
BENCHMARK(BM_SolveFreshMember);

void BM_ConfirmSettledRelation(benchmark::State& state) {
  KolvaneForm form;
  form.Field(Var::Denv).SetText("2.85");
  form.Field(Var::Wv).SetText("12.5");
  TEditD* members[] = {&form.Field(Var::Wv), &form.Field(Var::Vs), &form.Field(Var::Denv)};
  SolveRelation(members, RelationColor(1), MassFlowResidual);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveRelation(members, RelationColor(1), MassFlowResidual));
  }
}
BENCHMARK(BM_ConfirmSettledRelation);

void BM_FormatStored(benchmark::State& state) {
  double x = 0.333333333333333;
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatStored(x));
}
BENCHMARK(BM_FormatStored);

}  // namespace
