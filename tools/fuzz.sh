#!/usr/bin/env bash
# Builds the form record fuzzer with clang into build-fuzz/ and runs it on a copy of the seed
# corpus. Exits non-zero when it finds a crash, a leak or a hang.
#   tools/fuzz.sh [seconds]      random inputs for a fixed time (default 30, or FUZZ_SECONDS)
#   FUZZ_RUNS=N tools/fuzz.sh    N inputs from a fixed seed: the same run every time, as the
#                                test command wants
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-packages.sh clang libclang-rt-14-dev

seconds="${1:-${FUZZ_SECONDS:-30}}"
build=build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

# The fuzzer adds what it finds to its corpus; the seeds in the tree stay as they are.
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
cp tests/data/project/corpus/* "$corpus"/

if [ -n "${FUZZ_RUNS:-}" ]; then
  echo "Fuzzing form record files: ${FUZZ_RUNS} inputs from seed 1"
  limit=(-runs="$FUZZ_RUNS" -seed=1)
else
  echo "Fuzzing form record files for ${seconds} s"
  limit=(-max_total_time="$seconds")
fi
"$build/form_record_fuzzer" \
  "${limit[@]}" -rss_limit_mb=2048 -timeout=10 \
  -dict=fuzz/form_record.dict -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$corpus"
