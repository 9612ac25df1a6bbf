#!/usr/bin/env bash
# Usage: scripts/demo.sh [NUMBER]
# Builds what changed, starts the demo customer application under Wine, runs
# TavrinoLink.exe with NUMBER (a sample customer's number when none is given)
# and the demo settings file, and prints which customer record opened. Uses
# $DISPLAY when it is set, otherwise a private display whose screenshot goes
# to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows-programs.sh
exec python3 demo/run_demo.py "$@"
