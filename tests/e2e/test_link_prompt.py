"""TavrinoLink.exe in confirmation mode (AUTO_LINK=0) under Wine, and without
a number.

The prompt shows its question and the number at its designed place and size,
opaque; No, Esc and the countdown close it without linking; Enter links.
Started without a number the program shows its message, and after OK it ends.
"""

import subprocess
import time
import unittest

from winebed.demo_app import HELD_MS, DemoApp
from winebed.link_helpers import (MSG_NO_NUMBER, NO_TEXT, PROGRAM_TITLE, PROMPT_CAPTION, PROMPT_QUESTION,
                                  PROMPT_TEL_LABEL, VK_ESCAPE, VK_RETURN, WS_EX_APPWINDOW, WS_EX_DLGMODALFRAME,
                                  WS_EX_TOOLWINDOW, WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_SYSMENU, WS_THICKFRAME, YES_TEXT,
                                  Link, LinkTestCase)

VK_TAB = 0x09


def by_caption(prompt, caption):
    return next(w for w in prompt["controls"] if w["caption"] == caption)


def centre(window):
    left, top, right, bottom = window["rect"]
    return (left + right) // 2, (top + bottom) // 2


class Prompt(LinkTestCase):
    def setUp(self):
        self.demo = self.start_demo()

    def assertNothingLinked(self):
        self.assertEqual(self.demo.events("topmost", state="on"), [], "pinned")
        # The demo hears every click on the desktop; ours on the prompt land on
        # a foreign window.
        self.assertEqual([e for e in self.demo.events("mouse") if e["target"] != "foreign"], [], "clicked")
        self.assertEqual(self.demo.events("char"), [], "typed")

    def test_prompt_shows_question_and_number_as_designed_and_no_closes_it(self):
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        prompt = link.wait_prompt()

        self.assertEqual(prompt["caption"], PROMPT_CAPTION)
        self.assertIsNone(prompt["alpha"])
        self.assertEqual(prompt["rect"][:2], [575, 340], "placed as designed, not centred")
        self.assertEqual(prompt["client"][2:], [298, 142], "client area")
        self.assertTrue(prompt["style"] & WS_SYSMENU)
        self.assertFalse(prompt["style"] & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), "dialog border")
        self.assertTrue(prompt["exstyle"] & WS_EX_DLGMODALFRAME)

        def client_box(control):
            left, top, right, bottom = control["rect"]
            x0, y0 = prompt["client"][:2]
            return [left - x0, top - y0, right - left, bottom - top]

        self.assertEqual(client_box(by_caption(prompt, PROMPT_QUESTION))[:2], [12, 12])
        self.assertEqual(client_box(by_caption(prompt, PROMPT_TEL_LABEL))[:2], [12, 52])
        self.assertEqual(client_box(by_caption(prompt, "0312345678")), [92, 40, 185, 41], "the number's panel")
        self.assertEqual(client_box(by_caption(prompt, YES_TEXT)), [20, 92, 109, 41])
        self.assertEqual(client_box(by_caption(prompt, NO_TEXT)), [160, 92, 109, 41])
        # The taskbar entry is the program's, under its title: an unowned
        # visible window that owns the prompt, so the prompt has none of its own.
        entry = next(w for w in link.windows() if w["depth"] == 0 and w["visible"] and w["caption"] == PROGRAM_TITLE)
        self.assertEqual(entry["owner"], 0)
        self.assertFalse(entry["exstyle"] & WS_EX_TOOLWINDOW)
        self.assertEqual(prompt["owner"], entry["hwnd"])
        self.assertFalse(prompt["exstyle"] & WS_EX_APPWINDOW)

        self.bed.probe("click", *centre(by_caption(prompt, NO_TEXT)))
        self.assertEqual(link.wait(timeout=20), 0)
        self.assertNothingLinked()

    def test_esc_closes_the_prompt_without_linking(self):
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.bed.probe("key", VK_ESCAPE)
        self.assertEqual(link.wait(timeout=20), 0)
        self.assertNothingLinked()

    def test_countdown_closes_the_prompt_without_linking(self):
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=2)
        link.wait_prompt()
        self.assertEqual(link.wait(timeout=30), 0)
        # A lower bound only: a countdown can run long, never short.
        self.assertGreaterEqual(link.ended - link.started, 2.0)
        self.assertNothingLinked()

    def test_enter_presses_yes_and_links(self):
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=30), 0)
        self.assertEqual(self.demo.wait_event("open", window="record")["id"], "C001")

    def press(self, combo):
        """A key combination held the way a user holds it (Alt with a letter)."""
        subprocess.run(["xdotool", "key", combo], env={"DISPLAY": self.bed.env["DISPLAY"]}, check=True)

    def test_focus_starts_on_yes_and_the_access_keys_act(self):
        # Tab from Yes reaches No, so Enter then answers No.
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.bed.probe("key", VK_TAB, VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)
        self.assertNothingLinked()

        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.press("alt+n")
        self.assertEqual(link.wait(timeout=20), 0)
        self.assertNothingLinked()

        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.press("alt+y")
        self.assertEqual(link.wait(timeout=30), 0)
        self.assertEqual(self.demo.wait_event("open", window="record")["id"], "C001")

    def test_countdown_running_out_during_a_link_lets_the_link_finish(self):
        # A busy Tavrino, held until the countdown would have ended, holds the
        # link past it.
        self.demo.close()
        self.demo = DemoApp(self.bed, "--busy-ms", HELD_MS)
        self.addCleanup(self.demo.close)
        # A countdown long enough for the agent's Enter (the X server's, which
        # needs no program start of its own) to come within it on a loaded machine.
        link = self.start_link("0312345678", AUTO_LINK=0, WAIT_SEC=4)
        link.wait_prompt()
        countdown_end = time.monotonic() + 4.0
        self.press("Return")
        self.demo.wait_event("topmost", state="on")
        time.sleep(max(0.0, countdown_end - time.monotonic()))
        self.assertTrue(link.running(), "the countdown ended the link")
        self.demo.release_when_held("busy")
        self.assertEqual(link.wait(timeout=30), 0)
        self.assertEqual(self.demo.wait_event("open", window="record")["id"], "C001")
        self.assertEqual([e["state"] for e in self.demo.events("topmost")], ["off", "on", "off"])

    def test_no_number_shows_its_message_and_the_program_ends_after_ok(self):
        for mode in ("1", "0"):
            with self.subTest(AUTO_LINK=mode):
                link = Link(self.bed, AUTO_LINK=mode, WAIT_SEC=0)
                try:
                    box = link.wait_error_box()
                    self.assertEqual(box["texts"], [MSG_NO_NUMBER])
                    ok = next(w for w in box["controls"] if w["caption"] == "OK")
                    self.bed.probe("click", *centre(ok))
                    self.assertEqual(link.wait(timeout=20), 0)
                finally:
                    link.kill()
        self.assertNothingLinked()


if __name__ == "__main__":
    unittest.main()
