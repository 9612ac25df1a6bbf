#!/usr/bin/env python3
"""Takes the guide's pictures and sample outputs from the real programs under
Wine, on a private display (the bed, winebed/). From the repository's root:

    scripts/guide_pictures.sh [OUTPUT_FOLDER]

writes into OUTPUT_FOLDER (default docs/images), from the Windows build in
$TAVRINO_WINDOWS_BUILD_DIR (default build/windows):

    prompt.png              the confirmation prompt (AUTO_LINK=0, number 0312345678)
    error-box.png           a box about the set-up: started without a number
    error-box-caller.png    a box naming a caller who was not opened: the
                            telephone field's point lies off Tavrino
    error-box-hung.png      the box for a Tavrino that does not answer, shown
                            in front of everything
    inspector-overlay.png   the demo with the inspector's four marks on it
    inspector-report.txt    the inspector's report of the demo, as it writes
                            it to a file (UTF-8 with a byte-order mark)
    inspector-pick.txt      a whole calibration in pick mode with a settings
                            file whose classes and captions are still empty

Into docs/images, it also puts the two outputs in place of the blocks of the
guide (docs/ja/admin-guide.md) and of README.md that quote them.

The inspector's console is not photographed: Wine's console draws Japanese
text in cells twice as wide as Windows' console does, which would show the
administrator a screen that does not look like theirs. Its texts are the
program's own output instead.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from winebed import REPO, WineBed
from winebed.demo_app import (CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CLASS, MAIN_CLASS, MENU_BUTTON_POS, MENU_CLASS,
                              TEL_POS, DemoApp, write_settings)
from winebed.link_helpers import ERROR_CAPTION

MARGIN = 8
STABLE_FOLDER = "/tmp/TavrinoLink"
OVERLAY_CLASS = "TavrinoLinkCheckMarkers"


def crop(shot, rect, out, margin=MARGIN):
    left, top, right, bottom = rect
    geometry = "%dx%d+%d+%d" % (right - left + 2 * margin, bottom - top + 2 * margin, left - margin, top - margin)
    # Without the PNG's time stamps, so a new take of the same picture is the same file.
    subprocess.run(["convert", shot, "-crop", geometry, "+repage", "-strip", out], check=True)


def visible(bed, condition):
    return [w for w in bed.windows(children=False) if w["visible"] and condition(w)]


class Pictures:
    def __init__(self, bed, work, out_dir):
        self.bed, self.work, self.out_dir = bed, work, out_dir
        self.shot = os.path.join(work, "screen.png")
        # A folder named as an administrator would name it, so the paths in
        # the outputs read like theirs (Z: is the bed's root), and the same
        # at each take unless another take holds it.
        try:
            os.mkdir(STABLE_FOLDER)
            self.folder = STABLE_FOLDER
        except FileExistsError:
            self.folder = os.path.join(work, "TavrinoLink")
            os.makedirs(self.folder)
        for exe in ("TavrinoLink.exe", "TavrinoLinkCheck.exe"):
            shutil.copy(bed.exe(exe), os.path.join(self.folder, exe))

    def path(self, name):
        return os.path.join(self.out_dir, name)

    def settings(self, **overrides):
        return write_settings(self.folder, "TavrinoLink.ini", **overrides)

    def error_box(self, name, args, **overrides):
        """Runs a link that fails and photographs its box, then closes it."""
        self.settings(**overrides)
        link = self.bed.start(os.path.join(self.folder, "TavrinoLink.exe"), args, cwd=self.folder)
        box = self.bed.wait_for(lambda: visible(self.bed, lambda w: w["caption"] == ERROR_CAPTION),
                                timeout=90, what="the error box for " + name)[0]
        self.bed.screenshot(self.shot)
        crop(self.shot, box["rect"], self.path(name), margin=0)
        # Closed by a message, not a key: a key released late would count as
        # the agent's input against the next take's link.
        self.bed.probe("close", box["hwnd"])
        link.wait(timeout=30)

    def prompt(self):
        self.settings(AUTO_LINK=0, WAIT_SEC=0)
        link = self.bed.start(os.path.join(self.folder, "TavrinoLink.exe"), ["0312345678"], cwd=self.folder)
        window = self.bed.wait_for(
            lambda: visible(self.bed, lambda w: w["class"] == "TfrmTavrinoLink" and not w["layered"]),
            what="the prompt")[0]
        self.bed.screenshot(self.shot)
        crop(self.shot, window["rect"], self.path("prompt.png"))
        self.bed.probe("close", window["hwnd"])
        link.wait(timeout=30)

    def boxes(self):
        # Without a number the link window is still transparent; on a display
        # without a compositor it shows anyway, so only the box is cut out.
        self.error_box("error-box.png", [])
        demo = DemoApp(self.bed)
        try:
            self.error_box("error-box-caller.png", ["0312345678"], TEL_POS_X=5000)
        finally:
            demo.close()
        # Longer than the link waits for a Tavrino that does not answer (30 s).
        demo = DemoApp(self.bed, "--hang-at-start", "90000")
        try:
            self.error_box("error-box-hung.png", ["0312345678"])
        finally:
            demo.close()

    def inspector(self, args, out_name):
        """A running inspector writing to out_name in the work folder."""
        out = open(os.path.join(self.work, out_name), "w+b")
        process = self.bed.start(os.path.join(self.folder, "TavrinoLinkCheck.exe"), args, cwd=self.folder, stdout=out)
        return process, out

    @staticmethod
    def text(out):
        out.seek(0)
        return out.read().decode("utf-8-sig", "replace")

    def save_text(self, out, name):
        # As the inspector wrote it: UTF-8 with a byte-order mark, CRLF.
        out.seek(0)
        with open(self.path(name), "wb") as f:
            f.write(out.read())

    def overlay_and_report(self):
        self.settings()
        demo = DemoApp(self.bed, "--open-search")
        try:
            process, out = self.inspector(["--no-wait", "--seconds", "10"], "report.txt")
            self.bed.wait_for(lambda: visible(self.bed, lambda w: w["class"] == OVERLAY_CLASS), timeout=60,
                              what="the inspector's marks")
            # The main window down to a little below its two children: the
            # rest of its MDI area is empty.
            left, top, right, _ = demo.window(MAIN_CLASS)["rect"]
            bottom = max(demo.window(MENU_CLASS)["rect"][3], demo.window(FIND_CLASS)["rect"][3]) + 24
            self.bed.screenshot(self.shot)
            crop(self.shot, (left, top, right, bottom), self.path("inspector-overlay.png"))
            process.wait(timeout=90)
            self.save_text(out, "inspector-report.txt")
            out.close()
        finally:
            demo.close()

    def pick(self):
        empty = {key: "" for key in ("MAIN_CLASS", "MAIN_CAPTION", "MENU_CLASS", "MENU_CAPTION", "FIND_CLASS",
                                     "FIND_CAPTION")}
        self.settings(**empty)
        demo = DemoApp(self.bed, "--open-search")
        try:
            process, out = self.inspector(["--pick"], "pick.txt")
            self.bed.wait_for(lambda: "F10 キーで終わります。" in self.text(out), what="the pick mode's keys")
            menu, search = demo.window(MENU_CLASS), demo.window(FIND_CLASS)
            points = [(menu, MENU_BUTTON_POS), (search, CLEAR_BUTTON_POS), (search, TEL_POS),
                      (search, FIND_BUTTON_POS)]
            for number, (window, offset) in enumerate(points, 1):
                # On the X display, as a mouse moves it, so the hot key comes
                # with the pointer on the point (as tests/e2e/inspector_pick.py).
                x, y = window["rect"][0] + offset[0], window["rect"][1] + offset[1]
                subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=self.bed.env, check=True,
                               timeout=30)
                subprocess.run(["xdotool", "key", "F8"], env=self.bed.env, check=True, timeout=30)
                self.bed.wait_for(lambda: re.search(r"^■ 記録 %d .*?(次は|もう一度)" % number, self.text(out), re.S | re.M),
                                  what="pick %d" % number)
            subprocess.run(["xdotool", "key", "F10"], env=self.bed.env, check=True, timeout=30)
            process.wait(timeout=30)
            self.save_text(out, "inspector-pick.txt")
            out.close()
        finally:
            demo.close()


def replace_block(path, starts, holds, text):
    """Puts `text` in place of the fenced block of the file at `path` whose
    first line starts with `starts` and which holds `holds`."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    fences = [i for i, line in enumerate(lines) if line.startswith("```")]
    blocks = [(a, b) for a, b in zip(fences[::2], fences[1::2])
              if lines[a] == "```" and lines[a + 1].startswith(starts) and holds in "\n".join(lines[a + 1:b])]
    if len(blocks) != 1:
        raise SystemExit("%s: %d blocks start with %r and hold %r" % (path, len(blocks), starts, holds))
    a, b = blocks[0]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines[:a + 1] + text.split("\n") + lines[b:]))


def quote_outputs(out_dir):
    """The guide and the README quote the outputs: they follow each new take."""
    def output(name):
        with open(os.path.join(out_dir, name), encoding="utf-8-sig") as f:
            return f.read().replace("\r\n", "\n").rstrip("\n")
    report, pick = output("inspector-report.txt"), output("inspector-pick.txt")
    guide = os.path.join(REPO, "docs", "ja", "admin-guide.md")
    replace_block(guide, "TavrinoLinkCheck ", "■ 設定値", report)
    replace_block(guide, "TavrinoLinkCheck ", "■ 位置の記録", pick)
    last = pick.rindex("■ 記録 ")
    replace_block(os.path.join(REPO, "README.md"), "■ 記録 ", "[COMMON]",
                  pick[last:pick.index("位置の記録を終わります")].rstrip("\n"))


def main():
    default_dir = os.path.join(REPO, "docs", "images")
    out_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else default_dir)
    os.makedirs(out_dir, exist_ok=True)
    with WineBed() as bed, tempfile.TemporaryDirectory() as work:
        pictures = Pictures(bed, work, out_dir)
        try:
            pictures.prompt()
            pictures.boxes()
            pictures.overlay_and_report()
            pictures.pick()
        finally:
            if pictures.folder == STABLE_FOLDER:
                shutil.rmtree(STABLE_FOLDER, ignore_errors=True)
    if out_dir == os.path.abspath(default_dir):
        quote_outputs(out_dir)
    print("wrote the guide's pictures and outputs to", out_dir)


if __name__ == "__main__":
    main()
