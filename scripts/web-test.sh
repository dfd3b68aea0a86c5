#!/usr/bin/env bash
# The browser test: builds the native program and the web page, then drives Debian's Chromium and
# Firefox ESR, headless, from tests/web/browser-test.mjs (puppeteer-core from the npm registry,
# installed into tests/web/node_modules at the version its package-lock.json pins: the DevTools
# protocol for Chromium, WebDriver BiDi for Firefox). The page's lock-step trace and canvas must
# equal the native headless show's; a real-time run must play with sound and its pictures on the
# beat, pause, end and play again without growing, and the page must meet its visitors well (link
# preview, loading, errors, touch, fullscreen, sharp scaling). The sound really plays: into a null
# sink of a PulseAudio server of the test's own, so that each browser's own timing is measured.
#   WEB_BROWSERS="chromium firefox" (the default) chooses the browsers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh chromium firefox-esr nodejs pulseaudio
command -v npm >/dev/null || scripts/deps.sh npm  # Debian's nodejs comes without it
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow
scripts/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

# The sound server: private to this run, its only output a null sink.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime PULSE_SERVER=unix:$runtime/pulse/native
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load="module-native-protocol-unix auth-anonymous=1" --load="module-null-sink sink_name=afterglow" \
  --load="module-always-sink" >"$runtime/pulseaudio.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do [ -S "$runtime/pulse/native" ] && break; sleep 0.1; done
[ -S "$runtime/pulse/native" ] || { cat "$runtime/pulseaudio.log" >&2; echo "web test: the sound server did not start" >&2; exit 1; }

status=0
for browser in ${WEB_BROWSERS:-chromium firefox}; do
  case "$browser" in
    chromium) program=$(command -v chromium) ;;
    firefox) program=$(command -v firefox-esr) ;;
    *) echo "web test: no browser '$browser' (chromium, firefox)" >&2; exit 2 ;;
  esac
  node tests/web/browser-test.mjs build/afterglow "${WEB_BUILD_DIR:-build-web}" "$program" "$browser" || status=1
done
exit $status
