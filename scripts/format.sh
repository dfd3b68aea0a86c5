#!/usr/bin/env bash
# Formats every C and C++ file of the tree with .clang-format (clang-format 14). With --check it
# changes nothing and fails, naming file and line, where a file is not formatted: what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") mode=(-i) ;;
  --check) mode=(--dry-run --Werror) ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
scripts/deps.sh clang-format
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format "${mode[@]}"
