#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# One test opens the saved report in LibreOffice, as an engineer's word processor would.
bash tools/install-packages.sh --no-install-recommends libreoffice-writer-nogui
# The form record reader against random and mutated files, for a fixed time.
bash tools/fuzz.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure
