# Sourced by the scripts that run the Windows programs under Wine: sets up the
# machine, sets $build to the Windows build folder, and builds when one of the
# programs is missing there.
bash scripts/setup.sh
build="${TAVRINO_WINDOWS_BUILD_DIR:-$PWD/build/windows}"
for program in TavrinoLink.exe TavrinoDemo.exe probe.exe; do
  if [ ! -f "$build/$program" ]; then
    bash scripts/build.sh
    break
  fi
done
