#!/usr/bin/env bash
# Runs the tests under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
#   tools/sanitize.sh          the headless unit tests of the calculation, the settings, the
#                              project files, the simulator links and the capacity-factor client
#                              and service, built in build-fuzz/ on the code the fuzz targets
#                              already instrument (the test command)
#   tools/sanitize.sh --full   every headless program and test (all but the window, its tests,
#                              the LibreOffice check and the benchmarks) in build-asan/; about
#                              fifteen minutes on two cores
set -euo pipefail
cd "$(dirname "$0")/.."

# Leaks are reported at exit; the suppressions name only system libraries (Qt's platform
# plugins, fontconfig), never ours. The test discovery at build time runs the programs too, so
# these hold for the build as well.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:print_stacktrace=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" = "--full" ]; then
  build=build-asan
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DKOLVANE_SANITIZE=ON \
    -DKOLVANE_BUILD_WINDOW=OFF -DKOLVANE_LIBREOFFICE_TEST=OFF -DKOLVANE_BUILD_BENCH=OFF
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j2
  exit 0
fi

bash tools/install-packages.sh clang libclang-rt-14-dev
build=build-fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOLVANE_SANITIZED_TESTS=ON
cmake --build "$build"
# The tests write their scratch files here, away from other runs.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for program in "$build"/sanitized_*_tests; do
  echo "Under the sanitizers: $(basename "$program")"
  TMPDIR="$scratch" "$program" --gtest_brief=1 || status=1
done
exit $status
