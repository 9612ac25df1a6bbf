"""TavrinoLink.exe under Wine with [MESSAGES] RETRY=1 and [NUMBER] REPEAT_SEC.

再試行: the error box of a failure the agent can mend has 再試行(&R) and
キャンセル; the agent mends the cause (opens Tavrino's main menu late, starts
Tavrino) with the keyboard and mouse of the bed's X display, and 再試行 (a
click, or Enter) opens the caller's record; Esc, or Enter on キャンセル, links
nothing.
Without the setting the box keeps its one OK.

REPEAT_SEC: the same number twice, one launch after the other and two at
once, opens one search.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from winebed import WineBed
from winebed.link_helpers import (ERROR_CAPTION, MSG_MENU_COUNT, MSG_NO_TAVRINO, LinkTestCase, presses, typed)

FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]
RETRY_TEXT, CANCEL_TEXT = "再試行(&R)", "キャンセル"
# A demo that leaves the middle of the screen, where the error box is, uncovered.
CLEAR_OF_THE_BOX = ("--x", "0", "--y", "0", "--height", "400")


def centre(window):
    left, top, right, bottom = window["rect"]
    return (left + right) // 2, (top + bottom) // 2


def buttons(box):
    return [w["caption"] for w in box["controls"] if w["class"].lower() == "button"]


def link_presses(demo):
    """The link's own presses: the agent's clicks come through the X server, not injected."""
    return [target for target, _, injected in presses(demo) if injected == "1"]


class Retry(LinkTestCase):
    def agent(self, *args):
        """The agent's own keyboard and mouse, through the bed's X server."""
        subprocess.run(["xdotool", *args], env=self.bed.env, check=True, timeout=30)

    def x_focus(self):
        """The caption of the X window that has the keyboard (Wine names each after its window)."""
        done = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.bed.env, capture_output=True,
                              text=True, timeout=30)
        return done.stdout.strip()

    def click(self, x, y):
        # From a point beside it: a pointer that does not move gives Wine no
        # motion to enter the window by, and the press can go unseen.
        self.agent("mousemove", "--sync", str(x + 7), str(y + 3))
        self.agent("mousemove", "--sync", str(x), str(y), "click", "1")

    def activated(self, demo):
        return len(demo.events("activate", state="on"))

    def click_into(self, demo, x, y):
        """A click that brings the demo to the front; waits until it has."""
        before = self.activated(demo)
        self.click(x, y)
        self.bed.wait_for(lambda: self.activated(demo) > before, 20, what="the demo activated by the agent's click")

    def start_tavrino(self):
        """The agent starts Tavrino, which comes up in front of the box and
        takes the keyboard (on the X display too: its window mapped)."""
        demo = self.start_demo(*CLEAR_OF_THE_BOX)
        demo.wait_event("activate", state="on")
        self.bed.wait_for(lambda: self.x_focus() == "タヴリノ", 20, what="the X focus on Tavrino")
        return demo

    def bring_box_forward(self, link, box):
        """The agent clicks the box's message until the box has the keyboard:
        in front for the window system and the X server's focus on it, which
        Wine moves a moment later (keys go where that focus is). A window
        that came up late may take it back: the agent clicks again."""
        label = next(w for w in box["controls"] if w["class"].lower() == "static" and w["caption"])

        def in_front():
            return self.bed.probe("foreground")[0]["hwnd"] == box["hwnd"] and self.x_focus() == ERROR_CAPTION
        for attempt in range(4):
            self.click(*centre(label))
            try:
                self.bed.wait_for(in_front, 10, what="the error box in front with the keyboard")
                return
            except TimeoutError:
                if attempt == 3:
                    raise

    def assertOpened(self, demo, number="0312345678", customer="C001"):
        record = demo.wait_event("open", window="record")
        self.assertEqual(record["id"], customer)
        self.assertEqual(link_presses(demo), FULL_SEQUENCE)
        self.assertEqual(typed(demo), number)

    def test_retry_after_the_agent_opens_the_main_menu_opens_the_record(self):
        demo = self.start_demo("--menus", "0", "--menu-on-f2", *CLEAR_OF_THE_BOX)
        link = self.start_link("0312345678", MESSAGES_RETRY=1)
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [MSG_MENU_COUNT])
        self.assertEqual(buttons(box), [RETRY_TEXT, CANCEL_TEXT])
        self.assertEqual(link_presses(demo), [])
        # The agent opens Tavrino's main menu: a click into Tavrino, then F2.
        self.click_into(demo, 800, 300)
        self.bed.wait_for(lambda: self.x_focus() == "タヴリノ", 20, what="the X focus on Tavrino")
        self.agent("key", "F2")
        demo.wait_event("open", window="menu")
        # 再試行 runs the link again, for the same number.
        self.click(*centre(next(w for w in box["controls"] if w["caption"] == RETRY_TEXT)))
        self.assertEqual(link.wait(), 0)
        self.assertOpened(demo)

    def test_enter_is_retry_once_the_agent_has_started_tavrino(self):
        link = self.start_link("0312345678", MESSAGES_RETRY=1)
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [MSG_NO_TAVRINO])
        self.assertEqual(buttons(box), [RETRY_TEXT, CANCEL_TEXT])
        demo = self.start_tavrino()
        self.bring_box_forward(link, box)
        self.agent("key", "Return")
        self.assertEqual(link.wait(), 0)
        self.assertOpened(demo)

    def test_esc_is_cancel_and_without_the_setting_the_box_has_its_ok(self):
        cases = [(1, [RETRY_TEXT, CANCEL_TEXT], ["Escape"]), (1, [RETRY_TEXT, CANCEL_TEXT], ["Tab", "Return"]),
                 (0, ["OK"], ["Escape"])]
        for retry, expected, keys in cases:
            with self.case(retry=retry, keys=keys):
                link = self.start_link("0312345678", MESSAGES_RETRY=retry)
                box = link.wait_error_box()
                self.assertEqual(box["texts"], [MSG_NO_TAVRINO])
                self.assertEqual(buttons(box), expected)
                demo = self.start_tavrino()
                self.bring_box_forward(link, box)
                # Esc, or Enter on キャンセル once Tab has moved the focus there.
                self.agent("key", *keys)
                self.assertEqual(link.wait(), 0)
                self.assertEqual(link_presses(demo), [])
                self.assertEqual(demo.events("char"), [])


class RepeatSec(LinkTestCase):
    @classmethod
    def setUpClass(cls):
        # The record of the last search is a file of the user's: a C: drive of
        # this bed's own keeps the other beds' launches out of it.
        cls.bed = WineBed(own_drive=True).__enter__()
        cls.addClassCleanup(cls.bed.close)

    def test_the_same_number_twice_within_repeat_sec_opens_one_search(self):
        demo = self.start_demo()
        folder = tempfile.mkdtemp(prefix="tavrino-repeat-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = "Z:" + os.path.join(folder, "TavrinoLink.log").replace("/", "\\")
        self.assertEqual(self.start_link("0312345678", NUMBER_REPEAT_SEC=30).wait(), 0)
        demo.wait_event("search")
        # Again, as telephony that starts the program on ringing and on
        # answer does: nothing is pressed, typed or shown.
        self.assertEqual(self.start_link("0312345678", NUMBER_REPEAT_SEC=30, LOG_FILE=log).wait(timeout=30), 0)
        # Two at once: the second waits behind the first, then does nothing.
        second = [self.start_link("0662345678", NUMBER_REPEAT_SEC=30) for _ in range(2)]
        for link in second:
            self.assertEqual(link.wait(), 0)
        searches = [(e["tel"], e["id"]) for e in demo.events("search")]
        self.assertEqual(searches, [("0312345678", "C001"), ("0662345678", "C002")])
        self.assertEqual(len(demo.events("char")), 20)
        with open(os.path.join(folder, "TavrinoLink.log"), encoding="utf-8-sig") as f:
            self.assertIn("Outcome: not linked: the session's last link opened this number's search", f.read())

    def test_without_repeat_sec_the_same_number_links_each_time(self):
        demo = self.start_demo()
        for _ in range(2):
            self.assertEqual(self.start_link("0312345678").wait(), 0)
        self.bed.wait_for(lambda: len(demo.events("search")) == 2, 20, what="two searches")
        self.assertEqual([e["tel"] for e in demo.events("search")], ["0312345678", "0312345678"])


if __name__ == "__main__":
    unittest.main()
