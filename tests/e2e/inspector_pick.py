"""TavrinoLinkCheck.exe --pick under Wine against the demo application.

The administrator points at the four controls in the order the link clicks
them and presses F8 at each; the inspector prints the settings lines of the
point it asked for: the MDI child's class and caption and the pointer's offset
from the child's outer frame, which must be the demo's known offsets
(demo/README.md), and after the fourth the whole [COMMON] section. F10 ends it. The pointer is moved and the keys pressed on the bed's X
display with xdotool, as a mouse and a keyboard would: the X server hands them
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
    return {int(m.group(1)): m.group(0) for m in re.finditer(r"^■ 記録 (\d+) .*?(?=^■ 記録|^位置の記録を終わります|\Z)",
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
        # The pointer goes there on the X display, as a mouse moves it, before
        # the key: the window under it hands Wine the move before the key
        # press, so the inspector's hot key comes with the pointer there. A
        # SetCursorPos of another process's would let a late move of the
        # point before, still queued there, put the pointer back.
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=self.bed.env, check=True, timeout=30)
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

    def test_a_calibration_prints_each_points_lines_and_then_the_whole_common_section(self):
        # A Tavrino nobody has configured yet: the main window's lines come
        # with the first pick, then each point gives its own pair only.
        unconfigured = {key: "" for key in ("MAIN_CLASS", "MAIN_CAPTION", "MENU_CLASS", "MENU_CAPTION",
                                            "FIND_CLASS", "FIND_CAPTION")}
        inspector, out = self.start_pick(AUTO_LINK=0, WAIT_SEC=20, **unconfigured)
        picks = [
            # (name, window, offset, patterns the block must hold, texts it must not)
            ("menu button", self.menu, MENU_BUTTON_POS,
             ["設定ではメインウィンドウが見つかりません。", "MAIN_CLASS=%s\n    MAIN_CAPTION=%s" % (MAIN_CLASS, MAIN_CAPTION),
              'ポインターの下の部品: 0x[0-9A-F]{8}  クラス "Button"  キャプション "顧客検索\\(&S\\)"',
              "「1 メインメニューのボタン」として記録しました。設定ファイルの行:\n    MENU_CLASS=%s\n    MENU_CAPTION=%s\n"
              "    MENU_BUTTON_POS_X=%d\n    MENU_BUTTON_POS_Y=%d\n" % ((MENU_CLASS, MENU_CAPTION) + MENU_BUTTON_POS)],
             ["FIND_CLASS=", "POS_X=%d" % TEL_POS[0]]),
            ("clear button", self.search, CLEAR_BUTTON_POS,
             ["FIND_CLASS=%s\n    FIND_CAPTION=%s\n    CLEAR_BUTTON_POS_X=%d\n    CLEAR_BUTTON_POS_Y=%d\n"
              % ((FIND_CLASS, FIND_CAPTION) + CLEAR_BUTTON_POS)], ["MENU_CLASS=", "TEL_POS_X", "FIND_BUTTON_POS_X"]),
            ("telephone field", self.search, TEL_POS,
             ["「3 電話番号欄」として記録しました。設定ファイルの行:\n    TEL_POS_X=%d\n    TEL_POS_Y=%d\n" % TEL_POS,
              'クラス "Edit"  テキスト 0 文字'], ["CLEAR_BUTTON_POS_X", "FIND_BUTTON_POS_X", "FIND_CLASS="]),
            ("search button", self.search, FIND_BUTTON_POS,
             ["    FIND_BUTTON_POS_X=%d\n    FIND_BUTTON_POS_Y=%d\n" % FIND_BUTTON_POS, "■ \\[COMMON\\] セクションの全体"],
             ["    TEL_POS_X"]),
        ]
        blocks = [self.pick(out, number, window, offset)
                  for number, (_, window, offset, _, _) in enumerate(picks, 1)]
        self.assertIn("位置の記録を終わります (4 件)。", self.finish(inspector, out))
        for block, (name, _, _, shown, not_shown) in zip(blocks, picks):
            with self.subTest(name):
                for pattern in shown:
                    self.assertRegex(block, pattern)
                for text in not_shown:
                    self.assertNotIn(text, block)
        section = re.search(r"^\[COMMON\]\n(.*?)\n\n", blocks[-1], re.S | re.M)
        self.assertIsNotNone(section, blocks[-1])
        keys = dict(line.split("=", 1) for line in section.group(1).split("\n"))
        expected = {"AUTO_LINK": "0", "WAIT_SEC": "20", "MAIN_CAPTION": MAIN_CAPTION, "MAIN_CLASS": MAIN_CLASS,
                    "MENU_CAPTION": MENU_CAPTION, "MENU_CLASS": MENU_CLASS, "FIND_CAPTION": FIND_CAPTION,
                    "FIND_CLASS": FIND_CLASS}
        for key, pos in (("MENU_BUTTON_POS", MENU_BUTTON_POS), ("TEL_POS", TEL_POS),
                         ("CLEAR_BUTTON_POS", CLEAR_BUTTON_POS), ("FIND_BUTTON_POS", FIND_BUTTON_POS)):
            expected[key + "_X"], expected[key + "_Y"] = str(pos[0]), str(pos[1])
        self.assertEqual(keys, expected)
        # After it, the [CONTROLS] section: the demo's own controls under the four points.
        controls = re.search(r"^\[CONTROLS\]\n(.*?)\n\n", blocks[-1], re.S | re.M)
        self.assertIsNotNone(controls, blocks[-1])
        self.assertLess(section.start(), controls.start())
        self.assertEqual(dict(line.split("=", 1) for line in controls.group(1).split("\n")),
                         {"MENU_BUTTON_CLASS": "Button", "MENU_BUTTON_TEXT": "顧客検索(&S)",
                          "CLEAR_BUTTON_CLASS": "Button", "CLEAR_BUTTON_TEXT": "クリア(&C)", "TEL_CLASS": "Edit",
                          "FIND_BUTTON_CLASS": "Button", "FIND_BUTTON_TEXT": "検索(&F)"})

    def test_a_spot_without_a_control_gives_the_pointers_offset(self):
        inspector, out = self.start_pick()
        self.pick(out, 1, self.menu, MENU_BUTTON_POS)
        block = self.pick(out, 2, self.search, BARE_SEARCH_SPOT)
        self.finish(inspector, out)
        self.assertIn("ポインターの下の部品: 子ウィンドウそのもの", block)
        self.assertIn("CLEAR_BUTTON_POS_X=%d\n    CLEAR_BUTTON_POS_Y=%d\n" % BARE_SEARCH_SPOT, block)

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
