#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and
# builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-pdf-dev libqt6pdfwidgets6 qt6-translations-l10n
  libcairo2-dev libpango1.0-dev
  zlib1g-dev libsimpleini-dev libcpp-httplib-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fonts-liberation2 xvfb xauth clang-format
  help2man librsvg2-bin
)

bash tools/install-packages.sh "${PACKAGES[@]}"

# Line tables only (-g1): a crash still shows function, file and line, and the build takes about
# half the time that full debugging information takes.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build
