"""TavrinoLink.exe in automatic mode under Wine: finding and readying Tavrino.

Each failure before the pin shows its message in the error box and touches
nothing in the demo application; Enter or Esc closes the box and the program
ends with exit code 0; Ctrl+C copies the box as Windows' own message boxes
copy theirs. A minimised Tavrino comes back maximised; the main
window is pinned on top for the length of the link and released after it;
the link waits until a slow-starting Tavrino is idle for input.
"""

import unittest

from winebed.demo_app import HELD_MS, DemoApp
from winebed.link_helpers import (ERROR_CAPTION, LINK_WINDOW_CLASS, MSG_MENU_COUNT, MSG_NO_MDI_CLIENT, MSG_NO_NUMBER,
                                  MSG_NO_TAVRINO, PROGRAM_TITLE, SS_ICON, SS_TYPEMASK, VK_ESCAPE, VK_RETURN, Link,
                                  LinkTestCase, screen_size)

CTRL_C = "0x11+0x43"  # VK_CONTROL held while C is pressed


class Readying(LinkTestCase):
    def test_tavrino_missing_shows_the_error_box_and_enter_ends_the_program(self):
        link = self.start_link("0312345678")
        box = link.wait_error_box()

        self.assertEqual(box["caption"], ERROR_CAPTION)
        self.assertEqual(box["texts"], [MSG_NO_TAVRINO])
        buttons = [w for w in box["controls"] if w["class"].lower() == "button"]
        self.assertEqual([b["caption"] for b in buttons], ["OK"])
        self.assertTrue(any(w["class"].lower() == "static" and w["style"] & SS_TYPEMASK == SS_ICON
                            for w in box["controls"]), "the stop icon")
        width, height = screen_size()
        left, top, right, bottom = box["rect"]
        self.assertLessEqual(abs((left + right) - width), 1, "centred across the screen: %s" % box["rect"])
        self.assertLessEqual(abs((top + bottom) - height), 1, "centred down the screen: %s" % box["rect"])

        # Behind the box: the link window, disabled and still fully transparent,
        # and the program's taskbar entry under its title.
        windows = link.windows()
        form = next(w for w in windows if w["class"] == LINK_WINDOW_CLASS)
        self.assertFalse(form["enabled"])
        self.assertTrue(form["layered"])
        self.assertEqual(form["alpha"], 0)
        self.assertIn(PROGRAM_TITLE, [w["caption"] for w in windows if w["depth"] == 0 and w["visible"]])

        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_ctrl_c_copies_title_and_message_as_a_windows_message_box_does(self):
        link = self.start_link()
        self.assertEqual(link.wait_error_box()["texts"], [MSG_NO_NUMBER])

        self.bed.probe("key", CTRL_C)
        copied = self.bed.wait_for(lambda: self.bed.probe("clipboard")[0].get("text"), what="text on the clipboard")
        rule = "-" * 27 + "\r\n"
        expected = rule + ERROR_CAPTION + "\r\n" + rule + MSG_NO_NUMBER + "\r\n" + rule + "OK\r\n" + rule
        self.assertEqual(copied, expected)
        self.assertTrue(link.running(), "Ctrl+C closed the box")

        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)
        # Pasted after OK, as an operator does: the text outlives the program.
        self.assertEqual(self.bed.probe("clipboard")[0].get("text"), expected)

    def test_failures_before_the_pin_touch_nothing(self):
        cases = [
            (["--no-mdi-client"], MSG_NO_MDI_CLIENT, VK_RETURN),
            (["--menus", "0"], MSG_MENU_COUNT, VK_ESCAPE),
            (["--menus", "3"], MSG_MENU_COUNT, VK_RETURN),
            # Counted through every level below the MDI client: one menu
            # window plus two inside a panel make three.
            (["--menus", "1", "--menu-grandchildren", "2"], MSG_MENU_COUNT, VK_ESCAPE),
        ]
        for options, message, key in cases:
            with self.subTest(options=options):
                demo = DemoApp(self.bed, *options)
                try:
                    link = Link(self.bed, "0312345678")
                    try:
                        self.assertEqual(link.wait_error_box()["texts"], [message])
                        self.assertEqual(demo.events("topmost", state="on"), [], "pinned")
                        self.assertEqual(demo.events("mouse"), [], "clicked")
                        self.assertEqual(demo.events("char"), [], "typed")
                        self.bed.probe("key", key)
                        self.assertEqual(link.wait(timeout=20), 0)
                    finally:
                        link.kill()
                finally:
                    demo.close()

    def test_minimised_tavrino_comes_back_maximised_and_the_link_goes_on(self):
        demo = self.start_demo("--show", "minimized")
        link = self.start_link("0312345678")
        self.assertEqual(link.wait(), 0)

        maximised = demo.wait_event("show", state="maximized")
        first_press = demo.events("mouse", action="down")[0]
        self.assertGreater(first_press.usec, maximised.usec)
        # The maximise is followed by its fixed one-second wait before the
        # first click (a lower bound: a wait can only run long).
        self.assertGreaterEqual(first_press.usec - maximised.usec, 1_000_000)
        self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
        self.assertTrue(demo.window("TfrmTavrinoMain")["zoomed"])

    def test_main_window_is_pinned_during_the_link_and_released_after_it(self):
        demo = self.start_demo()
        link = self.start_link("0312345678")
        self.assertEqual(link.wait(), 0)
        demo.wait_event("open", window="record")

        pins = demo.events("topmost")
        self.assertEqual([e["state"] for e in pins], ["off", "on", "off"], "at start, pinned, released")
        presses = demo.events("mouse")
        self.assertLess(pins[1].usec, presses[0].usec, "pinned before the first press")
        self.assertGreater(pins[2].usec, presses[-1].usec, "released after the last release")
        self.assertFalse(demo.window("TfrmTavrinoMain")["topmost"])

    def test_link_waits_until_a_slow_starting_tavrino_is_idle_for_input(self):
        # The demo answers sent messages (the pin, the show state) but takes
        # no input until the test releases it, once pinned: the first click
        # must come after that.
        demo = self.start_demo("--busy-ms", HELD_MS)
        link = self.start_link("0312345678")
        demo.wait_event("topmost", state="on")
        busy_end = demo.release_when_held("busy")
        self.assertEqual(link.wait(), 0)
        demo.wait_event("open", window="record")

        first_press = demo.events("mouse", action="down")[0]
        self.assertGreater(first_press.usec, busy_end.usec, "the first click waited for the demo")


if __name__ == "__main__":
    unittest.main()
