#!/usr/bin/env bash
# Builds the headless programs and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests. The window, its tests, the
# LibreOffice check and the benchmarks are left out. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
# Leaks are reported at exit; the suppressions name only system libraries (Qt's platform
# plugins, fontconfig), never ours. The test discovery at build time runs the programs too, so
# these hold for the build as well.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:print_stacktrace=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DKOLVANE_SANITIZE=ON \
  -DKOLVANE_BUILD_WINDOW=OFF -DKOLVANE_LIBREOFFICE_TEST=OFF -DKOLVANE_BUILD_BENCH=OFF
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2
