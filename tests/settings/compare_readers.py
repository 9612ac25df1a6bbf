#!/usr/bin/env python3
"""Reads every settings file of the corpus with the portable reader (native
settings_dump) and with Windows' own profile reader (settings_dump.exe under
Wine), and fails when the two print anything different.

    compare_readers.py --native <settings_dump_native> --windows-build <dir> --corpus <dir>
"""

import argparse
import difflib
import os
import subprocess
import sys

from winebed import WineBed

# Raw lookups made in every file besides the 17 values.
RAW_KEYS = [
    ("COMMON", "MAIN_CAPTION"), ("common", "main_class"), (" COMMON ", " WAIT_SEC "),
    ("COMMON", ";MAIN_CLASS"), ("COMMON", "STOP_STEP"), ("CHECK", "STOP_STEP"),
    ("EXTRA", "K1"), ("EXTRA", "K2"), ("EXTRA", "K3"), ("EXTRA", "K4"), ("EXTRA", "K5"),
    ("EXTRA", "K6"), ("EXTRA", "K7"), ("EXTRA", "K8"), ("", "TOP"), ("[NESTED]", "K1"),
]
MISSING = "no_such_settings_file.ini"


def query_args():
    return [part for pair in RAW_KEYS for part in pair]


def windows_path(path):
    # Wine's Z: drive is the Linux root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def native_dump(exe, path):
    out = subprocess.run([exe, path, *query_args()], capture_output=True, check=True, timeout=60).stdout
    return out.decode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--corpus", required=True)
    args = parser.parse_args()

    files = sorted(os.path.join(args.corpus, name) for name in os.listdir(args.corpus) if name.endswith(".ini"))
    files.append(os.path.join(args.corpus, MISSING))
    # The bed finds its own helper programs in the same build folder.
    os.environ["TAVRINO_WINDOWS_BUILD_DIR"] = args.windows_build
    failures = 0
    with WineBed(build_dir=args.windows_build) as bed:
        dumper = bed.exe("settings_dump.exe")
        for path in files:
            name = os.path.basename(path)
            native = native_dump(args.native, path)
            code, windows, err = bed.run(dumper, [windows_path(path), *query_args()], timeout=60)
            windows = windows.replace("\r\n", "\n")
            if code != 0:
                print("FAIL %s: settings_dump.exe exited %d: %s" % (name, code, err.strip()))
                failures += 1
            elif native != windows:
                print("FAIL %s: the readers disagree (- Windows, + portable)" % name)
                sys.stdout.writelines(difflib.unified_diff(windows.splitlines(True), native.splitlines(True)))
                failures += 1
            else:
                print("ok   %s" % name)
    print("%d passed, %d failed" % (len(files) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
