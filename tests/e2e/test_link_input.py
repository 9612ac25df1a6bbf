"""TavrinoLink.exe's search-screen input under Wine, seen from the demo
application: the clicks it received (which control, injected), the characters
typed into the search window, and the customer record that opened.
"""

import unittest

from winebed.demo_app import (CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CAPTION, FIND_CLASS, MENU_BUTTON_POS,
                              MENU_CAPTION, MENU_CLASS, TEL_POS, DemoApp)
from winebed.link_helpers import MSG_NO_SEARCH, VK_RETURN, Link, LinkTestCase, cursor, window_rect

FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]


class SearchInput(LinkTestCase):
    def link(self, *args, **settings):
        """Runs the link to its end by itself; its exit code."""
        return self.start_link(*args, **settings).wait()

    def find(self, cls, caption, parent):
        return self.bed.probe("find", cls, caption, parent)[0]["hwnd"]

    @staticmethod
    def presses(demo):
        """Where each left press landed, and whether it was injected."""
        return [(e["target"], e["part"], e["injected"]) for e in demo.events("mouse", button="left", action="down")]

    @staticmethod
    def typed(demo):
        return "".join(chr(int(e["code"], 16)) for e in demo.events("char"))

    def test_full_link_opens_the_callers_record(self):
        demo = self.start_demo()
        self.assertEqual(self.link("0312345678"), 0)
        record = demo.wait_event("open", window="record")

        self.assertEqual(self.presses(demo), [(t, "client", "1") for t in FULL_SEQUENCE])
        # Each press on its very pixel: its window's frame plus its offset.
        menu, search = demo.window(MENU_CLASS)["rect"][:2], demo.window(FIND_CLASS)["rect"][:2]
        points = [(menu, MENU_BUTTON_POS), (search, CLEAR_BUTTON_POS), (search, TEL_POS), (search, FIND_BUTTON_POS)]
        self.assertEqual([(int(e["x"]), int(e["y"])) for e in demo.events("mouse", button="left")],
                         [(left + dx, top + dy) for (left, top), (dx, dy) in points for _ in ("down", "up")])
        self.assertEqual(self.typed(demo), "0312345678")
        self.assertEqual((record["id"], record["name"]), ("C001", "山田　太郎"))
        self.assertEqual([e["state"] for e in demo.events("topmost")], ["off", "on", "off"])

        # A second call while the search screen is open: the menu is still the
        # only menu window, so the same sequence runs; the clear button empties
        # the field first.
        self.assertEqual(self.link("09012345678"), 0)
        second = demo.wait_event("open", window="record", id="C004")
        self.assertEqual(second["name"], "高橋　美咲")
        self.assertEqual(demo.events("search")[-1]["tel"], "09012345678")

    def test_two_menu_windows_skip_the_menu_click(self):
        demo = self.start_demo("--menus", "2", "--open-search")
        # The menu's halt step is left out with the menu step: it halts nothing.
        self.assertEqual(self.link("0662345678", STOP_STEP=1), 0)
        record = demo.wait_event("open", window="record")

        self.assertEqual([p[0] for p in self.presses(demo)], FULL_SEQUENCE[1:])
        self.assertEqual(demo.events("command", target="btnOpenSearch"), [])
        self.assertEqual(record["id"], "C002")

    def test_each_halt_step_leaves_the_pointer_on_its_point_with_nothing_pressed(self):
        cases = [
            (1, (MENU_CLASS, MENU_CAPTION), MENU_BUTTON_POS, []),
            (2, (FIND_CLASS, FIND_CAPTION), CLEAR_BUTTON_POS, FULL_SEQUENCE[:1]),
            (3, (FIND_CLASS, FIND_CAPTION), TEL_POS, FULL_SEQUENCE[:2]),
            (4, (FIND_CLASS, FIND_CAPTION), FIND_BUTTON_POS, FULL_SEQUENCE[:3]),
        ]
        for step, (cls, caption), offset, pressed in cases:
            with self.subTest(STOP_STEP=step):
                demo = DemoApp(self.bed)
                try:
                    # A halt shows no message: the program ends by itself.
                    link = Link(self.bed, "0312345678", STOP_STEP=step)
                    try:
                        self.assertEqual(link.wait(timeout=30), 0)
                    finally:
                        link.kill()
                    window = self.find(cls, caption, demo.mdiclient)
                    self.assertNotEqual(window, 0)
                    left, top = window_rect(self.bed, window)[:2]
                    self.assertEqual(cursor(self.bed), (left + offset[0], top + offset[1]))

                    self.assertEqual([p[0] for p in self.presses(demo)], pressed)
                    self.assertEqual(demo.events("mouse", action="up")[len(pressed):], [])
                    self.assertEqual(self.typed(demo), "0312345678" if step == 4 else "")
                    self.assertEqual(demo.events("search"), [], "the search button was pressed")
                    self.assertEqual([e["state"] for e in demo.events("topmost")], ["off", "on", "off"])
                finally:
                    demo.close()

    def test_search_window_missing_after_the_menu_click_releases_the_pin_then_tells(self):
        demo = self.start_demo("--menu-button-noop")
        link = Link(self.bed, "0312345678")
        self.addCleanup(link.kill)
        box = link.wait_error_box()

        self.assertEqual(box["texts"], [MSG_NO_SEARCH])
        # While the message is up Tavrino is no longer pinned; its menu button
        # was pressed before the search screen was looked for.
        self.assertFalse(demo.window("TfrmTavrinoMain")["topmost"])
        self.assertEqual([e["state"] for e in demo.events("topmost")], ["off", "on", "off"])
        self.assertEqual([p[0] for p in self.presses(demo)], ["btnOpenSearch"])
        self.assertEqual(demo.events("char"), [])
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_quoted_number_with_blanks_types_the_blanks_and_later_arguments_are_ignored(self):
        demo = self.start_demo()
        # Wine quotes an argument that holds blanks on the Windows command line.
        self.assertEqual(self.link(" 03 1234 5678", "0662345678"), 0)
        search = demo.wait_event("search")

        self.assertEqual(self.typed(demo), " 03 1234 5678")
        self.assertEqual([e["cp932"] for e in demo.events("char")][:4], ["20", "30", "33", "20"])
        self.assertEqual(search["tel"], " 03 1234 5678")

    def test_full_width_digit_arrives_as_its_two_code_page_932_bytes(self):
        # The launch argument reaches the program as code page 932 bytes ...
        self.assertEqual(self.bed.probe("cmdline", "０")[0]["hex"][-6:], "20824F")

        demo = self.start_demo()
        self.assertEqual(self.link("０312345678"), 0)
        demo.wait_event("search")
        # ... and is sent byte by byte: 0x82, then 0x4F. The search window gets
        # them as one character, the lead byte held back until its trail byte
        # came, as every Windows program receiving WM_CHAR from another process.
        chars = demo.events("char")
        self.assertEqual([e["cp932"] for e in chars], ["824F", "33", "31", "32", "33", "34", "35", "36", "37", "38"])
        self.assertEqual(chars[0]["code"], "0xFF10")
        self.assertEqual(demo.events("search")[0]["tel"], "０312345678")


if __name__ == "__main__":
    unittest.main()
