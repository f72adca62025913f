// The built-in capacity factor, asked once per calculation pass whenever HT - Hl or Flv moved.
#include <benchmark/benchmark.h>

#include <string>

#include "core/SmithCorrelation.h"

namespace {

void BM_SmithCapacityFactorInRange(benchmark::State& state) {
  kolvane::SmithCapacityFactor source;
  std::string notice;
  const double points[][2] = {{0.06, 0.01}, {0.15, 0.1}, {0.30, 0.03}, {0.45, 0.1}, {0.60, 1.0}};
  std::size_t i = 0;
  for (auto _ : state) {
    const double* p = points[i++ % std::size(points)];
    benchmark::DoNotOptimize(source.C20(p[0], p[1], notice));
  }
}
BENCHMARK(BM_SmithCapacityFactorInRange);

}  // namespace
