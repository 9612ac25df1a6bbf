# Sourced by the scripts that run the Windows programs under Wine (demo.sh,
# bench.sh): sets up the machine, builds the Windows programs and exports what
# their Python needs. The build runs every time, incrementally (ninja rebuilds
# only what changed; a fifth of a second when nothing did), so an edit is never
# demonstrated or measured with an old exe.
#
# $TAVRINO_WINDOWS_BUILD_DIR names another, already configured, Windows build
# to use instead of the preset's build/windows; it is brought up to date too.
bash scripts/setup.sh
build="${TAVRINO_WINDOWS_BUILD_DIR:-$PWD/build/windows}"
if [ "$(realpath -m "$build")" = "$(realpath -m build/windows)" ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$(nproc)"
elif [ -f "$build/CMakeCache.txt" ]; then
  cmake --build "$build" -j "$(nproc)"
else
  echo "$0: $build is not a configured Windows build" >&2
  exit 1
fi
# The Python under scripts/ and demo/ imports the Wine bed (winebed/) from the root.
export TAVRINO_WINDOWS_BUILD_DIR="$build"
export PYTHONPATH="$PWD${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1
