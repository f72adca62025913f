#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing. Options before the package names
# (such as --no-install-recommends) go to apt-get.
set -euo pipefail

options=()
while (($#)) && [[ $1 == -* ]]; do
  options+=("$1")
  shift
done
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
fi
