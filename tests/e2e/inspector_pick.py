"""TavrinoLinkCheck.exe --pick under Wine against the demo application.

The administrator points at a control and presses F8; the inspector prints the
settings lines for that point: the MDI child's class and caption and the
pointer's offset from the child's outer frame, which must be the demo's known
offsets (demo/README.md). F10 ends it. The keys are pressed on the bed's X
display with xdotool, as a keyboard would press them: the X server hands them
to the demo's window, which has the focus, and Wine turns them into the hot
keys the inspector holds.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from winebed.demo_app import (CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CAPTION, FIND_CLASS, MAIN_CAPTION, MAIN_CLASS,
                      MENU_BUTTON_POS, MENU_CAPTION, MENU_CLASS, TEL_POS, DemoApp, write_settings)
from winebed import WineBed

READY = "F10 キーで終わります。"
# A spot of the search screen's client area with no control on it: a control
# Tavrino draws itself, without a window, would be found only by the pointer.
BARE_SEARCH_SPOT = (420, 240)


def pick_blocks(text):
    """{number: block text} of the picks in an output."""
    return {int(m.group(1)): m.group(0) for m in re.finditer(r"^■ 記録 (\d+) .*?(?=^■|^位置の記録を終わります|\Z)",
                                                              text, re.S | re.M)}


class PickModeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.folder = tempfile.mkdtemp(prefix="tavrino-pick-")
        cls.exe = os.path.join(cls.folder, "TavrinoLinkCheck.exe")
        shutil.copy(cls.bed.exe("TavrinoLinkCheck.exe"), cls.exe)

    @classmethod
    def tearDownClass(cls):
        cls.bed.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.demo = DemoApp(self.bed, "--open-search")
        self.addCleanup(self.demo.close)
        self.menu = self.demo.window(MENU_CLASS)
        self.search = self.demo.window(FIND_CLASS)

    def start_pick(self, **overrides):
        """A running inspector in pick mode and the file it writes to, once its keys are taken."""
        settings = write_settings(self.folder, "pick.ini", **overrides)
        out = open(os.path.join(self.folder, "pick-out.txt"), "w+b")
        self.addCleanup(out.close)
        inspector = self.bed.start(self.exe, ["--pick", "Z:" + settings.replace("/", "\\")], stdout=out)
        self.addCleanup(lambda: inspector.poll() is None and inspector.kill())
        self.bed.wait_for(lambda: READY in self.output(out), what="the pick mode's keys")
        return inspector, out

    @staticmethod
    def output(out):
        out.seek(0)
        return out.read().decode("utf-8", "replace").replace("\r\n", "\n")

    def pick(self, out, number, window, offset):
        x, y = window["rect"][0] + offset[0], window["rect"][1] + offset[1]
        self.bed.probe("move", x, y)
        self.press("F8")
        block = self.bed.wait_for(lambda: pick_blocks(self.output(out)).get(number), what="pick %d" % number)
        self.assertTrue(block.startswith("■ 記録 %d  画面 (%d, %d)\n" % (number, x, y)), block)
        return block

    def press(self, key):
        subprocess.run(["xdotool", "key", key], env=self.bed.env, check=True, timeout=30)

    def finish(self, inspector, out):
        self.press("F10")
        self.assertEqual(inspector.wait(timeout=30), 0)
        return self.output(out)

    def test_each_pick_prints_the_lines_of_its_point(self):
        unconfigured = {key: "" for key in ("MAIN_CLASS", "MAIN_CAPTION", "MENU_CLASS", "MENU_CAPTION",
                                            "FIND_CLASS", "FIND_CAPTION")}
        runs = [
            # (settings overrides, picks of one run: (name, window, offset, patterns the block must
            # hold, texts it must not))
            ({}, [
                ("menu button", "menu", MENU_BUTTON_POS,
                 ["設定で見つかるメインメニューです。", "MENU_CLASS=%s\n    MENU_CAPTION=%s" % (MENU_CLASS, MENU_CAPTION),
                  "MENU_BUTTON_POS_X=%d\n    MENU_BUTTON_POS_Y=%d" % MENU_BUTTON_POS,
                  'ポインターの下の部品: 0x[0-9A-F]{8}  クラス "Button"  キャプション "顧客検索\\(&S\\)"'],
                 ["FIND_CLASS=", "MAIN_CLASS="]),
                ("clear button", "search", CLEAR_BUTTON_POS,
                 ["CLEAR_BUTTON_POS_X=%d\n    CLEAR_BUTTON_POS_Y=%d" % CLEAR_BUTTON_POS], ["MENU_CLASS="]),
                ("telephone field", "search", TEL_POS,
                 ["設定で見つかる検索画面です。", "FIND_CLASS=%s\n    FIND_CAPTION=%s" % (FIND_CLASS, FIND_CAPTION),
                  "TEL_POS_X=%d\n    TEL_POS_Y=%d" % TEL_POS, 'クラス "Edit"  テキスト 0 文字'], ["MENU_CLASS="]),
                ("search button", "search", FIND_BUTTON_POS,
                 ["FIND_BUTTON_POS_X=%d\n    FIND_BUTTON_POS_Y=%d" % FIND_BUTTON_POS], []),
                ("no control under the pointer", "search", BARE_SEARCH_SPOT,
                 ["ポインターの下の部品: 子ウィンドウそのもの", "TEL_POS_X=%d\n    TEL_POS_Y=%d" % BARE_SEARCH_SPOT], []),
            ]),
            # A Tavrino nobody has configured: the main window's lines, and
            # both roles offered for the child under the pointer.
            (unconfigured, [
                ("telephone field, settings empty", "search", TEL_POS,
                 ["設定ではメインウィンドウが見つかりません。",
                  "MAIN_CLASS=%s\n    MAIN_CAPTION=%s" % (MAIN_CLASS, MAIN_CAPTION),
                  "MENU_CLASS=%s\n    MENU_CAPTION=%s\n    MENU_BUTTON_POS_X=%d" % (FIND_CLASS, FIND_CAPTION, TEL_POS[0]),
                  "FIND_CLASS=%s\n    FIND_CAPTION=%s" % (FIND_CLASS, FIND_CAPTION),
                  "TEL_POS_X=%d\n    TEL_POS_Y=%d" % TEL_POS], []),
            ]),
        ]
        windows = {"menu": self.menu, "search": self.search}
        for overrides, picks in runs:
            inspector, out = self.start_pick(**overrides)
            blocks = [self.pick(out, number, windows[window], offset)
                      for number, (_, window, offset, _, _) in enumerate(picks, 1)]
            self.assertIn("位置の記録を終わります (%d 件)。" % len(picks), self.finish(inspector, out))
            for block, (name, _, _, shown, not_shown) in zip(blocks, picks):
                with self.subTest(name):
                    for pattern in shown:
                        self.assertRegex(block, pattern)
                    for text in not_shown:
                        self.assertNotIn(text, block)

    def test_keys_another_program_holds_stop_the_pick_mode_and_say_so(self):
        inspector, out = self.start_pick()
        code, report, _ = self.bed.run(self.exe, ["--pick"], timeout=60)
        self.assertEqual(code, 4, report)
        self.assertIn("F8 キーか F10 キーをほかのプログラムが使っているため、位置の記録を始められません。", report)
        # The refused one gave back nothing of the first one's keys.
        self.pick(out, 1, self.search, TEL_POS)
        self.finish(inspector, out)


if __name__ == "__main__":
    unittest.main()
