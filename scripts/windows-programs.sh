# Sourced by the scripts that run the Windows programs under Wine: sets up the
# machine, sets $build to the Windows build folder, builds when one of the
# programs is missing there, and exports what their Python needs.
bash scripts/setup.sh
build="${TAVRINO_WINDOWS_BUILD_DIR:-$PWD/build/windows}"
for program in TavrinoLink.exe TavrinoDemo.exe probe.exe; do
  if [ ! -f "$build/$program" ]; then
    bash scripts/build.sh
    break
  fi
done
# The Python under scripts/ and demo/ imports the Wine bed (winebed/) from the root.
export TAVRINO_WINDOWS_BUILD_DIR="$build"
export PYTHONPATH="$PWD${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1
