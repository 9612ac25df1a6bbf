#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the unit tests
# natively, the same tests and the fuzz targets under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the end-to-end tests under Wine.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/setup.sh
bash scripts/build.sh -j "$jobs"

echo "== unit and end-to-end tests"
ctest --preset native -j "$jobs"

echo "== sanitizers and fuzzing"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

echo "== all tests passed"
