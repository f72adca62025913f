#!/bin/sh
# Writes a program's man page, gzipped, with help2man from its --help and --version; the --help
# of each subcommand named after the name line follows as a section of its own.
#   man-page.sh PROGRAM NAME-LINE OUTPUT.1.gz [SUBCOMMAND...]
set -eu
# Run by name, as a user runs it, so the usage lines name it without its folder.
PATH="$(cd "$(dirname "$1")" && pwd):$PATH"
program=$(basename "$1")
name=$2
out=$3
shift 3
include=$(mktemp)
trap 'rm -f "$include" "$include.sub" "$include.1"' EXIT
for sub in "$@"; do
  printf '[%s COMMAND]\n.nf\n' "$(printf '%s' "$sub" | tr '[:lower:]' '[:upper:]')"
  # Backslashes and a leading dot or quote would be read as roff.
  "$program" "$sub" --help >"$include.sub"
  sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/" "$include.sub"
  printf '.fi\n'
done >"$include"
# help2man refuses an empty include file.
[ -s "$include" ] || printf '[SEE ALSO]\nkolvane-cli(1)\n' >"$include"
# The help texts hold Chinese: in its default C locale help2man writes a ? for each byte.
help2man --locale=C.UTF-8 --no-info --no-discard-stderr --name="$name" --include="$include" \
  --output="$include.1" "$program"
gzip -9n <"$include.1" >"$out"
