#!/bin/sh
# Writes a program's man page, gzipped, with help2man from its --help and --version; the --help
# of each subcommand named after the name line follows as a section of its own.
#   man-page.sh PROGRAM NAME-LINE OUTPUT.1.gz [SUBCOMMAND...]
set -eu
program=$1
name=$2
out=$3
shift 3
include=$(mktemp)
trap 'rm -f "$include"' EXIT
for sub in "$@"; do
  printf '[%s COMMAND]\n.nf\n' "$(printf '%s' "$sub" | tr '[:lower:]' '[:upper:]')"
  # Backslashes and a leading dot or quote would be read as roff.
  "$program" "$sub" --help | sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
  printf '.fi\n'
done >"$include"
help2man --no-info --no-discard-stderr --name="$name" --include="$include" "$program" |
  gzip -9n >"$out.tmp"
mv "$out.tmp" "$out"
