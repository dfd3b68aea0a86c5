#!/usr/bin/env bash
# Proves the quick start on a fresh Debian 12 machine: makes a minimal Debian root (mmdebstrap
# --variant=apt, with git and ca-certificates: the Essential packages, apt and the clone), clones
# this checkout's committed HEAD into it and runs there, as root, with nothing installed beforehand:
#   test      ./test
#   run       ./run --headless --frames 600 --trace ... (compared with the same run outside)
#   console   scripts/console-build.sh, scripts/console-twin.sh, scripts/console-system.sh 2,
#             scripts/console-faults.sh
#   package   the Debian package built here (cpack in build/), checked by lintian, its manual page,
#             desktop entry and metainfo by their validators, then installed into the root with
#             apt, which brings its dependencies; the installed afterglow's first 100 frames'
#             trace is compared with the build's (best alone: the root is then a clean system)
# Each step's time and the packages the project's own scripts installed are printed; a failure
# names its step. The root gets /proc, /dev and /sys in a private mount namespace (nothing stays
# mounted after the run) and is itself a mount point, as a machine's root is. The root is removed
# at the end (KEEP_ROOT=1 keeps it and prints where). It needs root, and the machine's Debian
# package sources: apt inside the root uses the same ones, and the machine's proxy settings if any.
#   scripts/fresh-root.sh [STEP ...]   (default: test run console)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 0
fi
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(test run console)
for s in "${steps[@]}"; do
  case "$s" in test | run | console | package) ;; *) echo "fresh root: no step '$s' (test, run, console, package)" >&2; exit 2 ;; esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh root: needs root (a chroot and mounts); run it as root" >&2
  exit 1
fi
scripts/deps.sh mmdebstrap mount

# The machine's own Debian sources, so that the root reaches the same mirror (or proxy) as apt here.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^(deb |Types:.*\bdeb\b)' "$f" && grep -q debian "$f" && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "fresh root: no Debian package sources in /etc/apt" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/afterglow-fresh-root.XXXXXX")
root=$work/root
cleanup() {
  if [ "${KEEP_ROOT:-}" = 1 ]; then echo "fresh root: kept in $root"; else rm -rf "$work"; fi
}
trap cleanup EXIT

elapsed() { echo $(($(date +%s) - $1)); }
times=()
fail() {
  echo "fresh root: step '$1' failed (its output is above)" >&2
  exit 1
}

t=$(date +%s)
mmdebstrap --quiet --variant=apt --include=git,ca-certificates bookworm "$root" "${sources[@]}" || fail root
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# A proxy that this machine's apt uses, read as it is (nothing of it goes into the repository).
for f in /etc/apt/apt.conf.d/*; do
  [ -f "$f" ] && grep -qi 'proxy' "$f" && cp "$f" "$root/etc/apt/apt.conf.d/"
done
git clone --quiet --no-hardlinks "$PWD" "$root/afterglow" || fail clone
# The decoder sources: fetched in the root by its own apt (nothing from here is copied).
unset AFTERGLOW_DEPS
before=$(chroot "$root" dpkg-query -W -f='${Package}\n' | sort)
times+=("root: $(elapsed "$t") s")

# Runs a command line in the root as its root user, with the machine's kernel file systems bound
# in a mount namespace of this call's own, and the proxy variables of this environment.
inside() {
  unshare --mount --propagation private -- /bin/sh -ec '
    root=$1; shift
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 CI="${CI:-}" http_proxy="${http_proxy:-}" https_proxy="${https_proxy:-}" no_proxy="${no_proxy:-}" \
      /bin/bash -ec "cd /afterglow && $*"' inside "$root" "$@"
}

for s in "${steps[@]}"; do
  t=$(date +%s)
  case "$s" in
    test) inside ./test || fail test ;;
    run)
      inside ./run --headless --frames 600 --trace /tmp/fresh-trace.txt >/dev/null || fail run
      ./run --headless --frames 600 --trace "$work/trace.txt" >/dev/null || fail "run (outside)"
      cmp "$root/tmp/fresh-trace.txt" "$work/trace.txt" || fail "run (the trace differs from the one outside)"
      echo "fresh root: the first 600 frames' trace equals the one outside"
      ;;
    console)
      inside scripts/console-build.sh || fail console-build
      inside scripts/console-twin.sh || fail console-twin
      inside scripts/console-system.sh 2 || fail console-system
      inside scripts/console-faults.sh || fail console-faults
      ;;
    package)
      scripts/package-check.sh "$work/deb" || fail "package (built and checked here)"
      cp "$work"/deb/afterglow_*.deb "$root/tmp/"
      inside 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/afterglow_*.deb >/dev/null' ||
        fail "package (apt install)"
      inside 'PATH=$PATH:/usr/games afterglow --headless --frames 100 --trace /tmp/package-trace.txt' ||
        fail "package (the installed afterglow)"
      build/afterglow --headless --frames 100 --trace "$work/trace-100.txt"
      cmp "$root/tmp/package-trace.txt" "$work/trace-100.txt" || fail "package (the installed program's trace differs)"
      echo "fresh root: the installed package's first 100 frames equal the build's"
      ;;
  esac
  times+=("$s: $(elapsed "$t") s")
done

after=$(chroot "$root" dpkg-query -W -f='${Package}\n' | sort)
added=$(comm -13 <(echo "$before") <(echo "$after") | wc -l)
echo "fresh root: the project's scripts installed $added packages into a root of $(echo "$before" | wc -l)"
echo "fresh root: passed (${times[*]})"
