#!/usr/bin/env bash
# Sets up, builds and starts the program with the example project. Arguments go to the window
# (a project file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >&2
# The example's results and its two pictures, also where there is no display.
mkdir -p build/examples
build/bin/kolvane-cli calc --case examples/sieve-tray.case \
  --diagram build/examples/sieve-tray_L.png --plan build/examples/sieve-tray_S.png
echo "Pictures: build/examples/sieve-tray_L.png (load performance diagram)," \
  "build/examples/sieve-tray_S.png (tray plan)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the window with 'xvfb-run -a build/bin/kolvane examples/sieve-tray.try'."
  exit 0
fi
if [ $# -eq 0 ]; then
  exec build/bin/kolvane examples/sieve-tray.try
fi
exec build/bin/kolvane "$@"
