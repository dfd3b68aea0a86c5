#!/usr/bin/env bash
# Fetches the source of the integer Vorbis decoder (Debian source package libvorbisidec) and of
# libogg (source package libogg) for the builds that compile them themselves: the console program,
# the co-processor firmware and the web page. The PC builds link Debian's binary packages instead.
#
# apt reads the deb-src twins of this machine's own Debian entries in a temporary configuration (the
# system's lists are left alone) and names each package's upstream tarball with its SHA256 from the
# signed archive index; apt's helper downloads it and checks that hash. The tarballs are unpacked into
#   ${AFTERGLOW_DEPS:-<repo>/.deps}/src/tremor  and  .../src/libogg
# and the script prints those two folders. A later run finds them and fetches nothing.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
deps=${AFTERGLOW_DEPS:-$repo/.deps}
out=$deps/src
stamp=$out/.fetched

if [ ! -f "$stamp" ]; then
  "$repo/scripts/deps.sh" xz-utils  # libogg's tarball is .tar.xz
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/parts" "$tmp/lists/partial" "$tmp/get"
  : > "$tmp/sources.list"
  # deb-src twins of the enabled entries, in both of apt's formats.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$tmp/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >> "$tmp/sources.list"
  done
  apt_opts=(-o "Dir::Etc::SourceList=$tmp/sources.list" -o "Dir::Etc::SourceParts=$tmp/parts"
            -o "Dir::State::Lists=$tmp/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" -qq update
  # Lines of --print-uris: 'URI' NAME SIZE SHA256:HASH
  apt-get "${apt_opts[@]}" -qq source --print-uris libvorbisidec libogg 2>/dev/null \
    | grep "^'.*\.orig\.tar\." > "$tmp/uris" || true
  [ "$(wc -l < "$tmp/uris")" -eq 2 ] || { echo "fetch-tremor: no source tarballs found for libvorbisidec and libogg" >&2; exit 1; }
  while read -r uri name _size hash; do
    /usr/lib/apt/apt-helper -qq download-file "${uri//\'/}" "$tmp/get/$name" "$hash" 2>/dev/null \
      || { echo "fetch-tremor: could not download $name" >&2; exit 1; }
  done < "$tmp/uris"

  rm -rf "$out/tremor" "$out/libogg"
  mkdir -p "$out"
  unpack() {  # unpack NAME TARBALL: the tarball's single top folder becomes $out/NAME
    mkdir -p "$tmp/unpack-$1"
    tar -xf "$2" -C "$tmp/unpack-$1"
    mv "$tmp/unpack-$1"/*/ "$out/$1"
  }
  unpack tremor "$(ls "$tmp"/get/libvorbisidec_*.orig.tar.*)"
  unpack libogg "$(ls "$tmp"/get/libogg_*.orig.tar.*)"
  (cd "$tmp/get" && sha256sum ./*) > "$stamp"
fi
echo "$out/tremor"
echo "$out/libogg"
