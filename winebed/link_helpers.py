"""Helpers for the end-to-end tests of TavrinoLink.exe (tests/e2e/test_link_*.py).

    with WineBed() as bed:
        link = Link(bed, "0312345678", AUTO_LINK=0)   # started, not waited for
        box = link.wait_error_box()                    # the box's window and texts
        bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(), 0)

Each Link runs a copy of the real exe from a temporary folder of its own with
a TavrinoLink.ini beside it (the demo settings file with some keys changed),
so the exe finds its settings by its own file-location rule.
"""

import os
import shutil
import time
import unittest

from winebed.demo_app import DemoApp, link_folder
from winebed import SCREEN, WineBed

# The texts the user sees, exactly as the program must show them.
PROGRAM_TITLE = "電話連携"
PROMPT_CAPTION = "タヴリノ連携"
PROMPT_QUESTION = "タヴリノで次の顧客情報を開きますか？"
PROMPT_TEL_LABEL = "電話番号"
YES_TEXT, NO_TEXT = "はい(&Y)", "いいえ(&N)"
ERROR_CAPTION = "エラー"
MSG_NO_NUMBER = "電話番号が渡されていません。"
MSG_NO_TAVRINO = "電話連携するにはタヴリノを起動してください。"
MSG_NO_MDI_CLIENT = "タヴリノの子画面(MDIClient)を取得できませんでした。"
MSG_MENU_COUNT = "タヴリノの仕様が変わって連携できません。"
MSG_NO_SEARCH = "タヴリノのメインメニューに戻ってください。"

LINK_WINDOW_CLASS = "TfrmTavrinoLink"
VK_RETURN, VK_ESCAPE = 0x0D, 0x1B
SS_TYPEMASK, SS_ICON = 0x1F, 0x03
WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU = 0x40000, 0x20000, 0x10000, 0x80000
WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x1, 0x80, 0x40000


class LinkTestCase(unittest.TestCase):
    """One Wine bed for the whole class; demos and links end with each test."""

    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)

    def start_demo(self, *options):
        demo = DemoApp(self.bed, *options)
        self.addCleanup(demo.close)
        return demo

    def start_link(self, *args, **settings):
        link = Link(self.bed, *args, **settings)
        self.addCleanup(link.kill)
        return link


class Link:
    """A running TavrinoLink.exe: a copy in a folder of its own beside its settings."""

    def __init__(self, bed, *args, **settings):
        self.bed = bed
        self.folder = link_folder(bed, **settings)
        self.started = time.monotonic()
        self.process = bed.start(os.path.join(self.folder, "TavrinoLink.exe"), list(args), cwd=self.folder)

    def wait(self, timeout=60):
        """The exit code once the program has ended by itself."""
        try:
            return self.process.wait(timeout=timeout)
        finally:
            self.ended = time.monotonic()
            shutil.rmtree(self.folder, ignore_errors=True)

    def running(self):
        return self.process.poll() is None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def windows(self):
        """The program's windows on the bed's desktop (it is the only one running)."""
        everything = self.bed.windows()
        ours = {w["pid"] for w in everything if w["class"] == LINK_WINDOW_CLASS}
        return [w for w in everything if w["pid"] in ours]

    def wait_window(self, condition, what, timeout=30):
        def look():
            if not self.running():
                raise AssertionError("TavrinoLink ended while waiting for " + what)
            found = [w for w in self.windows() if condition(w)]
            return found[0] if found else None
        return self.bed.wait_for(look, timeout, 0.2, what)

    def wait_error_box(self, timeout=30):
        """The error box once it is up: its window, its texts, its controls."""
        box = self.wait_window(lambda w: w["depth"] == 0 and w["visible"] and w["caption"] == ERROR_CAPTION,
                               "the error box", timeout)
        controls = [w for w in self.windows() if w["parent"] == box["hwnd"]]
        box["controls"] = controls
        box["texts"] = [w["caption"] for w in controls if w["class"].lower() == "static" and w["caption"]]
        return box

    def wait_prompt(self, timeout=30):
        """The confirmation prompt once it is opaque, with its controls by caption order."""
        prompt = self.wait_window(
            lambda w: w["class"] == LINK_WINDOW_CLASS and w["visible"] and not w["layered"], "the prompt", timeout)
        prompt["controls"] = [w for w in self.windows() if w["parent"] == prompt["hwnd"]]
        return prompt


def cursor(bed):
    p = bed.probe("cursor")[0]
    return p["x"], p["y"]


def window_rect(bed, hwnd):
    return bed.probe("tree", hwnd)[0]["rect"]


def screen_size():
    """The bed's screen in pixels (winebed.SCREEN, "WxHxDEPTH")."""
    width, height, _ = SCREEN.split("x")
    return int(width), int(height)
