#!/usr/bin/env bash
# Builds the portable code with its unit tests (build/native) and the Windows
# programs (build/windows). Extra arguments go to both builds.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows "$@"
cmake --preset native >/dev/null
cmake --build --preset native "$@"
