#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs one of them on a copy of its seed
# corpus. Exits non-zero when it finds a crash, a leak, a hang or a sanitizer report.
#   tools/fuzz.sh [TARGET] [seconds]   random inputs for a fixed time (default 30, or
#                                      FUZZ_SECONDS); TARGET is one of
#       project    the project file reader (the default)
#       params     Params.ini, then a small case rated with those settings
#       case       the case file of kolvane-cli, then the case rated
#       profile    tray profile files (CSV and JSON), then the loads of each column
#   FUZZ_RUNS=N tools/fuzz.sh [TARGET] N inputs from a fixed seed: the same run every time, as
#                                      the test command wants
# What a run finds is written to build-fuzz/artifacts/; add it to the target's regression
# folder (tests/data/fuzz/TARGET/) once its cause is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

target=project
if [ $# -gt 0 ] && ! [[ "$1" =~ ^[0-9]+$ ]]; then
  target="$1"
  shift
fi
seconds="${1:-${FUZZ_SECONDS:-30}}"

shopt -s nullglob
case "$target" in
  project)
    fuzzer=form_record_fuzzer
    dict=fuzz/form_record.dict
    seeds=(tests/data/project/corpus/*)
    what="form record files"
    ;;
  params)
    fuzzer=params_fuzzer
    dict=fuzz/params.dict
    seeds=(tests/data/settings/*.ini)
    what="settings files"
    ;;
  case)
    fuzzer=case_file_fuzzer
    dict=fuzz/case_file.dict
    seeds=(examples/*.case)
    what="case files"
    ;;
  profile)
    fuzzer=tray_profile_fuzzer
    dict=fuzz/tray_profile.dict
    seeds=(examples/*.csv examples/*.json tests/data/links/*)
    what="tray profile files"
    ;;
  *)
    echo "tools/fuzz.sh: no target '$target'; the targets are project, params, case and profile" >&2
    exit 2
    ;;
esac
seeds+=(tests/data/fuzz/"$target"/*)

bash tools/install-packages.sh clang libclang-rt-14-dev

build=build-fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

# The fuzzer adds what it finds to its corpus; the seeds in the tree stay as they are.
corpus="$build/corpus-$target"
artifacts="$build/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
cp "${seeds[@]}" "$corpus"/

if [ -n "${FUZZ_RUNS:-}" ]; then
  echo "Fuzzing $what: ${FUZZ_RUNS} inputs from seed 1"
  limit=(-runs="$FUZZ_RUNS" -seed=1)
else
  echo "Fuzzing $what for ${seconds} s"
  limit=(-max_total_time="$seconds")
fi
# The scratch files the targets write their input to go here, away from other runs.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
TMPDIR="$scratch" "$build/$fuzzer" \
  "${limit[@]}" -rss_limit_mb=2048 -timeout=10 \
  -dict="$dict" -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
  "$corpus"
