#!/usr/bin/env bash
# Builds the form record fuzzer with clang into build-fuzz/ and runs it on a copy of the seed
# corpus for a fixed time. Exits non-zero when it finds a crash, a leak or a hang.
#   tools/fuzz.sh [seconds]      (default 30, or FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")/.."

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

echo "Fuzzing form record files for ${seconds} s"
"$build/form_record_fuzzer" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -dict=fuzz/form_record.dict -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$corpus"
