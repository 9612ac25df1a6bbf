"""The test bed itself: code page 932, the demo application's windows as
TavrinoLink will look for them, and the demo settings file's offsets landing
on the controls they name."""

import os
import tempfile
import unittest

from winebed import WineBed
from winebed.demo_app import (CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CAPTION, FIND_CLASS, MAIN_CAPTION, MAIN_CLASS,
                              MENU_BUTTON_POS, MENU_CAPTION, MENU_CLASS, RECORD_CLASS, TEL_POS, DemoApp)


class BedSmoke(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)

    def find(self, cls, caption, parent=0):
        return self.bed.probe("find", cls, caption, parent)[0]["hwnd"]

    def rect(self, hwnd):
        return self.bed.probe("tree", hwnd)[0]["rect"]

    def click(self, hwnd, offset, button="left"):
        r = self.rect(hwnd)
        self.bed.probe("click", r[0] + offset[0], r[1] + offset[1], button)

    def test_ansi_code_page_is_932(self):
        self.assertEqual(self.bed.probe("acp")[0]["acp"], 932)

    def test_demo_windows_are_found_with_8bit_classes_and_captions(self):
        demo = DemoApp(self.bed)
        self.addCleanup(demo.close)
        # probe's arguments reach FindWindowExA as code page 932 bytes, as the
        # settings file's texts reach it in TavrinoLink.
        self.assertEqual(self.find(MAIN_CLASS, MAIN_CAPTION), demo.main)
        mdi = self.find("MDIClient", "-", demo.main)
        self.assertEqual(mdi, demo.mdiclient)
        self.assertNotEqual(self.find(MENU_CLASS, MENU_CAPTION, mdi), 0)
        self.assertEqual(self.find(FIND_CLASS, FIND_CAPTION, mdi), 0, "the search screen is not open yet")

        shot = os.path.join(tempfile.mkdtemp(prefix="tavrino-shot-"), "demo.png")
        self.bed.screenshot(shot)
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_demo_settings_offsets_hit_their_controls(self):
        demo = DemoApp(self.bed)
        self.addCleanup(demo.close)
        menu = self.find(MENU_CLASS, MENU_CAPTION, demo.mdiclient)
        self.click(menu, MENU_BUTTON_POS)
        demo.wait_event("open", window="search")
        search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)

        self.click(search, CLEAR_BUTTON_POS)
        demo.wait_event("clear")
        self.click(search, TEL_POS)
        self.bed.probe("char", search, *[ord(c) for c in "0312345678"], 0x82, 0x50)  # then a full-width 1
        self.click(search, FIND_BUTTON_POS)
        record = demo.wait_event("open", window="record")
        self.click(search, (6, 240), "right")
        demo.wait_event("mouse", button="right", action="up")

        downs = [(e["button"], e["target"], e["part"]) for e in demo.events("mouse", action="down")]
        self.assertEqual(downs, [("left", "btnOpenSearch", "client"), ("left", "btnClear", "client"),
                                 ("left", "edtTel", "client"), ("left", "btnSearch", "client"),
                                 ("right", "search", "client")])
        chars = [e["cp932"] for e in demo.events("char")]
        self.assertEqual(chars, ["30", "33", "31", "32", "33", "34", "35", "36", "37", "38", "8250"])
        self.assertEqual((record["id"], record["name"]), ("C001", "山田　太郎"))
        self.assertEqual(demo.events("search")[0]["tel"], "0312345678１")
        self.assertIsNotNone(demo.window(RECORD_CLASS))

    def test_demo_options_shape_its_windows(self):
        def classes_below(demo, depth):
            return sorted(w["class"] for w in demo.windows() if w["depth"] == depth)

        cases = [
            (["--menus", "2"], lambda d: self.assertEqual(classes_below(d, 2), [MENU_CLASS, MENU_CLASS])),
            (["--menus", "0", "--menu-grandchildren", "1"],
             lambda d: (self.assertEqual(classes_below(d, 2), ["TfrmPanel"]),
                        self.assertIn(MENU_CLASS, classes_below(d, 3)))),
            (["--menus", "2", "--open-search"],
             lambda d: self.assertEqual(classes_below(d, 2), [FIND_CLASS, MENU_CLASS, MENU_CLASS])),
            (["--no-mdi-client"], lambda d: self.assertEqual(classes_below(d, 1), [])),
            (["--show", "minimized"], lambda d: self.assertTrue(d.window(MAIN_CLASS)["iconic"])),
            (["--show", "maximized"], lambda d: self.assertTrue(d.window(MAIN_CLASS)["zoomed"])),
            (["--main-class", "Other", "--main-caption", "別の画面"],
             lambda d: self.assertEqual(self.find("Other", "別の画面"), d.main)),
        ]
        for options, check in cases:
            with self.subTest(options=options):
                demo = DemoApp(self.bed, *options)
                try:
                    check(demo)
                finally:
                    demo.close()

    def test_never_shown_main_window_refuses_to_show(self):
        demo = DemoApp(self.bed, "--show", "never")
        self.addCleanup(demo.close)
        self.bed.probe("show", demo.main, 9)  # SW_RESTORE, as TavrinoLink does
        self.assertFalse(demo.window(MAIN_CLASS)["visible"])
        self.assertEqual([e["state"] for e in demo.events("show")], ["hidden"])


if __name__ == "__main__":
    unittest.main()
