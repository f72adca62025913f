#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >&2
# The desktop window is not built yet; the command-line program rates a case.
if [ $# -eq 0 ]; then
  # Without arguments: rate the example sieve tray, show every field and write its two pictures.
  mkdir -p build/examples
  build/bin/kolvane-cli calc --case examples/sieve-tray.case \
    --diagram build/examples/sieve-tray_L.png --plan build/examples/sieve-tray_S.png
  echo "Pictures: build/examples/sieve-tray_L.png (load performance diagram)," \
    "build/examples/sieve-tray_S.png (tray plan)"
  exit 0
fi
exec build/bin/kolvane-cli "$@"
