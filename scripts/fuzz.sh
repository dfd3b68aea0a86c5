#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under ASan + UBSan and runs each for a bounded
# time on its seed corpus from the asset bank (FUZZ_SECONDS, default 30). A crash stops the script
# with the fuzzer's report; the input it saved (crash-*) becomes a fixed case in the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh clang
# The sanitizer and libFuzzer runtimes of the clang that is installed, whichever version it is.
scripts/deps.sh "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
dir=${BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DAFTERGLOW_FUZZ=ON -DAFTERGLOW_SANITIZE=ON -DAFTERGLOW_TESTS=OFF -DAFTERGLOW_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz_all
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in mesh unpack paths polyjob lines options; do
  work="$dir/fuzz/work/$target"
  log="$dir/fuzz/work/$target.log"
  mkdir -p "$work"
  echo "fuzz_$target: ${seconds}s"
  # New inputs go to the work folder; the seeds stay as the build wrote them.
  if ! (cd "$work" && "../../fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 . "../../corpus/$target") >"$log" 2>&1; then
    grep -E -A12 "ERROR|runtime error" "$log" | head -40
    grep -E "Test unit written" "$log"
    exit 1
  fi
  grep -E "^Done|new_units_added" "$log"
done
