#!/usr/bin/env bash
# By hand, as root (it installs into /usr and removes again): the Debian package installs, its
# programs run, and removing it leaves /usr and /etc as they were. Not part of the test command.
#   (cd build && cpack -G DEB) && sudo tools/check-deb.sh [build/kolvane_VERSION_ARCH.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
debs=(build/kolvane_*.deb)
deb="$(realpath "${1:-${debs[-1]}}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "check-deb: $*" >&2
  exit 1
}
# Caches the packages' triggers rewrite in place are left out.
snapshot() {
  find /usr /etc -xdev \( -path /usr/share/mime -o -path /usr/share/applications/mimeinfo.cache \
    -o -path '/usr/share/icons/*/icon-theme.cache' \) -prune -o -print | sort
}
dpkg-query -W kolvane >/dev/null 2>&1 && fail "kolvane is installed already"
snapshot >"$scratch/before.txt"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$scratch/work"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$scratch/work"
# In a subshell, so that the package is removed whatever failed.
status=0
(
  # The control fields name the maintainers by the plain address the metainfo gives for them,
  # and the project's home page as the metainfo does.
  metainfo=/usr/share/metainfo/org.kolvane.Kolvane.metainfo.xml
  name="$(sed -n 's:.*<developer_name>\(.*\)</developer_name>.*:\1:p' "$metainfo")"
  mail="$(sed -n 's:.*<update_contact>\(.*\)</update_contact>.*:\1:p' "$metainfo")"
  home="$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$metainfo")"
  [ -n "$name" ] && [ -n "$mail" ] && [ -n "$home" ] ||
    fail "the metainfo names no maintainers or no home page"
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "$name <$mail>" ] ||
    fail "the package's Maintainer is not '$name <$mail>'"
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$home" ] || fail "the package's Homepage is not $home"
  case "$mail" in
    *reply*) fail "the maintainers' address $mail is one nobody reads" ;;
  esac
  for p in kolvane kolvane-cli kolvane-cfactor-service; do
    "$p" --version || fail "$p --version failed"
  done
  kolvane-cli calc --case /usr/share/kolvane/examples/sieve-tray.case --diagram load.png |
    grep -q '^status: done' || fail "the installed kolvane-cli did not rate the example"
  # New's templates, one for each tray type.
  for type in 筛板 导向 浮阀 固阀 斜孔 梯形导向浮阀 斜孔梯形浮阀 ADV; do
    kolvane-cli calc --template "/usr/share/kolvane/templates/$type.trt" | grep -q '^status: done' ||
      fail "the installed template $type.trt does not complete"
  done
  # The window keeps running (killed by timeout: 124) and opens its manual.
  timeout 10 kolvane /usr/share/kolvane/examples/sieve-tray.try >/dev/null 2>&1 ||
    [ $? -eq 124 ] || fail "the installed window did not start"
  timeout 60 kolvane --screenshot-help help.png >/dev/null 2>&1 ||
    fail "the installed window did not show its manual"
  grep -q 'application/x-kolvane-project' /usr/share/mime/globs2 ||
    fail "the MIME database does not know projects"
  grep -q 'kolvane.desktop' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not know the entry"
) || status=$?
cd /
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kolvane >/dev/null
snapshot | diff "$scratch/before.txt" - || fail "removing the package left /usr or /etc changed"
! grep -q kolvane /usr/share/mime/globs2 || fail "the MIME database still knows projects"
[ $status -eq 0 ] || exit $status
echo "check-deb: $(basename "$deb") installed, ran and was removed cleanly"
