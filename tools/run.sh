#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >&2
# The desktop window is not built yet; the command-line program lists the fields of a case.
exec build/bin/kolvane-cli "$@"
