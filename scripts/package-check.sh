#!/usr/bin/env bash
# Builds the Debian package from build/ (cpack -G DEB) into OUT (default build/) and checks it as
# a distribution would: lintian with no errors or warnings, the manual page through groff and
# mandoc's lint, the desktop entry through desktop-file-validate and the metainfo through
# appstreamcli, all as the package holds them. scripts/fresh-root.sh package installs it into a
# clean root and runs it.
#   scripts/package-check.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh lintian groff mandoc desktop-file-utils appstream dpkg-dev
out=$(realpath -m "${1:-build}")
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow afterglow_share
mkdir -p "$out"
(cd build && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/afterglow_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Section Depends

# lintian refuses to run as root only with a warning; its tags are what counts.
tags=$(lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$tags" ] || { echo "package: lintian: $tags" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
zcat "$work/usr/share/man/man6/afterglow.6.gz" > "$work/afterglow.6"
warnings=$(groff -ww -z -man "$work/afterglow.6" 2>&1; mandoc -Tlint -W warning "$work/afterglow.6" 2>&1 || true)
[ -z "$warnings" ] || { echo "package: the manual page: $warnings" >&2; exit 1; }
desktop-file-validate "$work"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/usr/share/metainfo/*.metainfo.xml >/dev/null
echo "package: lintian, the manual page, the desktop entry and the metainfo are clean"
