#!/usr/bin/env bash
# Usage: scripts/guide_pictures.sh [OUTPUT_FOLDER]
# Builds what changed and takes the administrator's guide's pictures and sample
# outputs from the real programs under Wine (scripts/guide_pictures.py says
# which). They are committed in docs/images; scripts/package.sh ships them with
# the guide's HTML.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows-programs.sh
exec python3 scripts/guide_pictures.py "$@"
