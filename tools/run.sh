#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >&2
# The desktop window is not built yet; the command-line program rates a case.
if [ $# -eq 0 ]; then
  # Without arguments: rate the example sieve tray and show every field.
  exec build/bin/kolvane-cli calc --case examples/sieve-tray.case
fi
exec build/bin/kolvane-cli "$@"
