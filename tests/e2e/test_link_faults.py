"""TavrinoLink.exe against a Tavrino that stops answering, and the pin it puts
on Tavrino, under Wine.

A frozen Tavrino is reported on the link's own answering bound (the demo
stays frozen until the test has seen the box), in a box that stays
above it, with nothing pressed once it froze, and it is left unpinned once it
answers again. The pin is the link's own: a Tavrino its user keeps on top
stays on top, and a link that was ended from outside or crashed while Tavrino
was pinned leaves no pin behind (the next launch, or the crash itself,
releases it); a crash also says so in the log, with the number to search by
hand.
"""

import os
import shutil
import tempfile
import unittest

from winebed.demo_app import HELD_MS, MAIN_CLASS, SAMPLE_CUSTOMERS
from winebed.link_helpers import (ERROR_BOX_CLASS, MSG_NO_TAVRINO, MSG_STOPPED_RESPONDING, VK_RETURN,
                          LinkTestCase, naming, pin_mark, pin_mark_start)

from test_link_log import read_blocks, windows_path

NUMBER = "0312345678"
RECORD_ID = SAMPLE_CUSTOMERS[NUMBER][0]
# Frozen, until the test releases it, after the third character.
FROZEN_WHILE_TYPING = ["--hang-after-char", "3", "--hang-ms", HELD_MS]
STATUS_ACCESS_VIOLATION = 0xC0000005


class LinkFaults(LinkTestCase):
    @staticmethod
    def presses(demo):
        """The demo's controls that the hook saw pressed (not our clicks elsewhere)."""
        return [e["target"] for e in demo.events("mouse", button="left", action="down") if e["target"] != "foreign"]

    @staticmethod
    def typed(demo):
        return "".join(chr(int(e["code"], 16)) for e in demo.events("char"))

    @staticmethod
    def pins(demo):
        return [e["state"] for e in demo.events("topmost")]

    def main_window(self, demo):
        return demo.window(MAIN_CLASS)

    def wait_box_up(self):
        """Waits for an error box: one lookup a poll, lighter than listing every window."""
        self.bed.wait_for(lambda: self.bed.probe("find", ERROR_BOX_CLASS, "-")[0]["hwnd"], timeout=60,
                          interval=0.05, what="the error box")

    def assertUnpinnedOnceAnswering(self, demo, pinned):
        """Tavrino, answering again, is out of the top-most band and carries no mark."""
        self.assertTrue(self.bed.probe("responds", demo.main, 10000)[0]["responds"])
        self.bed.wait_for(lambda: not self.main_window(demo)["topmost"], timeout=10, what="Tavrino unpinned")
        self.assertEqual(self.pins(demo), ["off", "on", "off"] if pinned else ["off"])
        self.assertEqual(pin_mark(self.bed, demo.main), 0)

    def test_a_frozen_tavrino_is_told_within_the_bound_with_nothing_pressed_after_and_is_left_unpinned(self):
        # A Tavrino already frozen when the call comes is waited for instead
        # (test_link_busy).
        cases = [
            # (demo options, message, presses and characters before the freeze, pinned by then)
            (FROZEN_WHILE_TYPING, MSG_STOPPED_RESPONDING, ["btnOpenSearch", "btnClear", "edtTel"], NUMBER[:3], True),
        ]
        for options, message, pressed, typed, pinned in cases:
            with self.subTest(options=options), self.demo_and_links(*options) as (demo, start_link):
                link = start_link(NUMBER)
                # Tavrino stays frozen until the test releases it: the box
                # can only come from the link's own bound.
                self.wait_box_up()
                box = link.wait_error_box()

                self.assertEqual(box["texts"], [naming(message, NUMBER)])
                # A Tavrino that froze pinned cannot leave the top-most band
                # until it wakes: the box stays above it.
                self.assertTrue(box["topmost"])
                order = [w["hwnd"] for w in self.bed.windows(children=False)]
                self.assertLess(order.index(box["hwnd"]), order.index(demo.main))

                # The link gave up on its own bound: Tavrino is still frozen.
                self.assertEqual(demo.events("hang", state="off"), [], "the message waited for Tavrino")
                demo.release_when_held("hang")
                self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(timeout=20), 0)
                self.assertUnpinnedOnceAnswering(demo, pinned)
                # Presses made during the hang would be handled now that the
                # demo answers; its hook does not see them, its buttons do.
                self.assertEqual(self.presses(demo), pressed)
                self.assertEqual([e["target"] for e in demo.events("command")],
                                 [p for p in pressed if p.startswith("btn")])
                self.assertEqual(self.typed(demo), typed)
                self.assertEqual(demo.events("search"), [])

    def test_a_tavrino_kept_on_top_by_its_user_stays_on_top_after_the_link(self):
        demo = self.start_demo("--topmost")
        self.assertEqual(self.start_link(NUMBER).wait(), 0)

        self.assertEqual(demo.wait_event("open", window="record")["id"], RECORD_ID)
        self.assertEqual(self.presses(demo), ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"])
        self.assertEqual(self.pins(demo), ["on"], "the link took Tavrino out of the top-most band")
        self.assertTrue(self.main_window(demo)["topmost"])
        self.assertEqual(pin_mark(self.bed, demo.main), 0)

    def wait_pinned_by(self, demo, link):
        """Waits for the pin; the pinning launch's process id, read from its mark."""
        demo.wait_event("topmost", state="on")
        pid = link.wait_number_shown()
        self.assertEqual(pin_mark(self.bed, demo.main), pid + 1)
        return pid

    def test_a_link_ended_from_outside_while_pinned_leaves_its_pin_to_the_next_launch_to_release(self):
        cases = [
            # (demo options, the event the link is ended at, presses by then)
            # Pinned, and waiting for a Tavrino that is not yet idle for input.
            (["--busy-ms", HELD_MS], "busy", []),
            # Pinned, and waiting for a Tavrino that froze while it typed: the
            # release must not wait for it either.
            (FROZEN_WHILE_TYPING, "hang", ["btnOpenSearch", "btnClear", "edtTel"]),
        ]
        for options, stalled, pressed in cases:
            with self.subTest(options=options), self.demo_and_links(*options) as (demo, start_link):
                link = start_link(NUMBER)
                pid = self.wait_pinned_by(demo, link)
                demo.wait_event(stalled, state="on")
                link.process.kill()
                link.process.wait(timeout=10)
                self.assertTrue(self.main_window(demo)["topmost"])
                self.assertEqual(pin_mark(self.bed, demo.main), pid + 1, "the dead link's mark")
                self.assertNotEqual(pin_mark_start(self.bed, demo.main), 0, "the mark names its maker's start")

                # The next launch fails at its first lookup, but released the
                # dead link's pin before it, without waiting for Tavrino.
                failing = start_link(NUMBER, MAIN_CLASS="Wrong")
                self.wait_box_up()
                self.assertEqual(failing.wait_error_box()["texts"], [MSG_NO_TAVRINO])
                self.assertEqual((pin_mark(self.bed, demo.main), pin_mark_start(self.bed, demo.main)), (0, 0))
                self.bed.probe("key", VK_RETURN)
                self.assertEqual(failing.wait(timeout=20), 0)

                # Tavrino is still held: the release did not wait for it.
                self.assertEqual(demo.events(stalled, state="off"), [], "the release waited for Tavrino")
                demo.release_when_held(stalled)
                self.assertUnpinnedOnceAnswering(demo, pinned=True)
                self.assertEqual(self.presses(demo), pressed)
                self.assertEqual(demo.events("search"), [])

    def test_a_link_that_crashes_while_pinned_releases_the_pin_and_the_turn_and_says_so_in_the_log(self):
        # Pinned, the link waits for Tavrino to be idle for input: until then
        # it presses nothing and releases nothing by itself.
        folder = tempfile.mkdtemp(prefix="tavrino-crash-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = os.path.join(folder, "TavrinoLink.log")
        demo = self.start_demo("--busy-ms", HELD_MS)
        link = self.start_link(NUMBER, LOG_FILE=windows_path(log))
        pid = self.wait_pinned_by(demo, link)

        crash = self.bed.probe("crash", pid)[0]
        self.assertEqual((crash["crashed"], crash["exit_code"]), (True, STATUS_ACCESS_VIOLATION))
        link.process.wait(timeout=10)
        self.bed.wait_for(lambda: not self.main_window(demo)["topmost"], timeout=10, what="Tavrino unpinned")
        self.assertEqual(pin_mark(self.bed, demo.main), 0)

        self.assertEqual(demo.events("busy", state="off"), [], "released by the crash, not by a link that went on")
        demo.release_when_held("busy")
        self.assertEqual(self.pins(demo), ["off", "on", "off"])
        self.assertEqual(self.presses(demo), [])

        # The fault struck a thread of its own (injected from outside), where
        # no box may come up while the launch's thread runs on: the log says
        # it, and the process ended at once, with nothing pressed after.
        [block] = read_blocks(log)
        self.assertIn("Outcome: the program stopped on a fault (exception C0000005)", block)
        self.assertTrue(any(line.startswith("Message: 連携中に問題が起きたため、連携を中止しました。電話番号 ******5678 ")
                            for line in block), block)


if __name__ == "__main__":
    unittest.main()
