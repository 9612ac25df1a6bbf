#!/usr/bin/env bash
# Usage: scripts/bench.sh [--runs N] [--start-runs N] [--start-rounds N] [--start-only] [--number DIGITS]
#                         [--exe PATH] [--quiet-wait S] [--pacing-runs N] [--pacing-only]
# The timing benchmark: builds what changed, then runs full links of
# TavrinoLink.exe against the demo application under Wine on a private display
# and prints the pauses, the overhead beyond the pauses the link must hold,
# the time to the first click, the start beside an empty and a minimal
# windowed program, the exe's size, imports and peak memory (scripts/bench.py
# says how each is measured). Prints figures; never fails on a timing.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows-programs.sh
exec python3 scripts/bench.py "$@"
