#!/usr/bin/env python3
"""Takes the pictures of the prompt and of the error box for the docs, under
Wine on a private display (the bed, winebed/), from the repository's root:

    PYTHONPATH=. python3 tests/app/take_screenshots.py [OUTPUT_FOLDER]

writes prompt.png (confirmation mode, number 0312345678) and error-box.png
(started without a number) into OUTPUT_FOLDER (default docs/images). Uses the
Windows build in $TAVRINO_WINDOWS_BUILD_DIR (default build/windows).
"""
import os
import shutil
import subprocess
import sys
import tempfile

from winebed import REPO, WineBed

MARGIN = 8


def crop(shot, rect, out, margin=MARGIN):
    left, top, right, bottom = rect
    geometry = "%dx%d+%d+%d" % (right - left + 2 * margin, bottom - top + 2 * margin, left - margin, top - margin)
    subprocess.run(["convert", shot, "-crop", geometry, "+repage", out], check=True)


def visible(bed, window_class):
    return [w for w in bed.windows(children=False) if w["class"] == window_class and w["visible"]]


def main():
    out_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "docs", "images"))
    os.makedirs(out_dir, exist_ok=True)
    with WineBed() as bed, tempfile.TemporaryDirectory() as work:
        exe = os.path.join(work, "TavrinoLink.exe")
        shutil.copy(bed.exe("TavrinoLink.exe"), exe)
        with open(os.path.join(work, "TavrinoLink.ini"), "w", newline="") as f:
            f.write("[COMMON]\r\nAUTO_LINK=0\r\nWAIT_SEC=0\r\n")
        shot = os.path.join(work, "screen.png")

        prompt = bed.start(exe, ["0312345678"])
        window = bed.wait_for(lambda: [w for w in visible(bed, "TfrmTavrinoLink") if not w["layered"]],
                              what="the prompt")[0]
        bed.screenshot(shot)
        crop(shot, window["rect"], os.path.join(out_dir, "prompt.png"))
        bed.probe("close", window["hwnd"])
        prompt.wait(timeout=10)

        # Without a number the link window is still transparent; on a display
        # without a compositor it shows anyway, so only the box is cut out,
        # with no margin.
        error = bed.start(exe, [])
        box = bed.wait_for(lambda: visible(bed, "TavrinoErrorBox"), what="the error box")[0]
        bed.screenshot(shot)
        crop(shot, box["rect"], os.path.join(out_dir, "error-box.png"), margin=0)
        subprocess.run(["xdotool", "key", "Return"], env=bed.env, check=True)
        error.wait(timeout=10)
    print("wrote prompt.png and error-box.png to", out_dir)


if __name__ == "__main__":
    main()
