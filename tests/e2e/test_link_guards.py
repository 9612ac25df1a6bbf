"""TavrinoLink.exe's guards under Wine, seen from the demo application.

Just before each press the link checks that the pointer is where it was put,
that Tavrino's main window is what lies under it, that no box of Tavrino's
own is up and that the window the point came from is still there; when a
check fails nothing is pressed there, the pin is released and the error box
names the press and the number. A number the link could not type as it is
is refused before anything is touched. Yes stops the prompt's countdown, and
a normal start links exactly once.

Every fault is one of the demo's options or a window of probe.exe.
"""

import subprocess
import time
import unittest

from winebed.demo_app import HELD_MS, CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CLASS, MAIN_CLASS, TEL_POS
from winebed.link_helpers import (MSG_NO_SEARCH, MSG_NUMBER_REFUSED, MSG_POINT_OFF_TAVRINO, MSG_SCREEN_CHANGED,
                          STEP_MENU_BUTTON, STEP_SEARCH_BUTTON, STEP_TEL_FIELD, VK_RETURN, LinkTestCase, filled,
                          presses, typed)

NUMBER = "0312345678"
FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]


def topmost_states(demo):
    return [e["state"] for e in demo.events("topmost")]


def injected_clicks(*targets):
    return [(t, "client", "1") for t in targets]


class PressGuards(LinkTestCase):
    def assertStoppedWithMessage(self, demo, link, message, pressed, pin_seen=True):
        """The error box shows the message over an unpinned Tavrino; only
        `pressed` were pressed, each on its control; Enter ends the program."""
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [message])
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
        self.assertEqual(topmost_states(demo), ["off", "on", "off"] if pin_seen else ["off"])
        self.assertEqual(presses(demo), injected_clicks(*pressed))
        self.assertEqual(len(demo.events("mouse", action="up")), len(pressed))
        self.assertEqual(demo.events("search"), [], "searched")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_a_point_outside_tavrino_is_not_pressed_one_inside_it_is(self):
        stopped_at_search = filled(MSG_POINT_OFF_TAVRINO, NUMBER, STEP_SEARCH_BUTTON)
        cases = [
            # The system clips the pointer to the screen: it rests elsewhere.
            ("beyond the screen's edge", {"FIND_BUTTON_POS_X": 5000}, stopped_at_search, FULL_SEQUENCE[:3]),
            # On the screen, below Tavrino's main window: nothing of Tavrino's there.
            ("on the desktop below Tavrino", {"FIND_BUTTON_POS_Y": 900}, stopped_at_search, FULL_SEQUENCE[:3]),
            # Tavrino's own MDI area below the search screen: a press there is
            # harmless, so it is made and the link goes on.
            ("in Tavrino beside the search screen", {"CLEAR_BUTTON_POS_Y": 400}, None,
             ["btnOpenSearch", "mdiclient", "edtTel", "btnSearch"]),
        ]
        for what, settings, message, pressed in cases:
            with self.case(point=what):
                demo = self.start_demo()
                link = self.start_link(NUMBER, **settings)
                if message:
                    self.assertStoppedWithMessage(demo, link, message, pressed)
                else:
                    self.assertEqual(link.wait(), 0)
                    self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
                    self.assertEqual(presses(demo), injected_clicks(*pressed))
                # Typed before the search button either way.
                self.assertEqual(typed(demo), NUMBER)

    def test_another_programs_top_most_window_over_a_press(self):
        cases = [
            # Shown while the number is typed, over the search button: after
            # the last press that could bring Tavrino up again (under Wine a
            # press into Tavrino's controls puts its main window above a
            # top-most window shown since the pin), within a few milliseconds
            # of the first character and half a second before the search
            # button's press.
            ("shown while the number is typed", "cover", FIND_BUTTON_POS,
             filled(MSG_POINT_OFF_TAVRINO, NUMBER, STEP_SEARCH_BUTTON)),
            # Already on top before the link, over the clear button: the pin
            # puts Tavrino above it. Not over the search button: under Wine a
            # press goes to the window under its point when Tavrino reads it
            # from its queue, not when it is made, so the release of the pin
            # just after the last press could hand a press Tavrino had not
            # yet read to this window (which drops it), a race that only a
            # loaded machine shows. Presses before the last are read while
            # the pin still holds.
            ("on top before the link", "topmost-window", CLEAR_BUTTON_POS, None),
        ]
        for what, command, offset, message in cases:
            with self.case(window=what):
                # The search screen open from the start, so that the button's
                # place is known before the link; the menu button still opens it.
                demo = self.start_demo("--open-search")
                left, top = demo.window(FIND_CLASS)["rect"][:2]
                x, y = left + offset[0], top + offset[1]
                trigger = ["--when-text", demo.window_at("Edit", left + TEL_POS[0], top + TEL_POS[1])["hwnd"]]
                _, said = self.start_probe(command, *(trigger if command == "cover" else []),
                                           "--rect", x - 30, y - 15, 60, 30, "--seconds", 60)
                # This probe's own window is there (the cover hidden until the
                # typing begins; the top-most window shown once it has said
                # so). Not the last case's: a killed probe's window may linger
                # a moment, and a link started before this one is up would
                # meet it only after its pin.
                if command == "cover":
                    def own_window():
                        return [w for w in self.bed.windows(children=False)
                                if w["class"] == "ProbeCover" and not w["visible"]]
                else:
                    def own_window():
                        shown = said()
                        return shown and [w for w in self.bed.windows(children=False)
                                          if w["hwnd"] == shown[0]["hwnd"]]
                other = self.bed.wait_for(own_window, what="the probe's window")[0]
                self.assertEqual((other["visible"], other["topmost"]), (message is None, True))

                link = self.start_link(NUMBER)
                if message:
                    self.assertStoppedWithMessage(demo, link, message, FULL_SEQUENCE[:3])
                    self.assertTrue(said()[0]["covered"])
                    self.assertEqual(typed(demo), NUMBER)
                else:
                    self.assertEqual(link.wait(), 0)
                    self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
                    self.assertEqual(presses(demo), injected_clicks(*FULL_SEQUENCE))
                    self.assertEqual(topmost_states(demo), ["off", "on", "off"])

    def test_search_screen_closed_by_the_clear_button_stops_before_the_telephone_field(self):
        demo = self.start_demo("--close-search-after-clear")
        link = self.start_link(NUMBER)
        self.assertStoppedWithMessage(demo, link, filled(MSG_SCREEN_CHANGED, NUMBER, STEP_TEL_FIELD),
                                      FULL_SEQUENCE[:2])
        self.assertEqual(len(demo.events("close", window="search")), 1)
        self.assertEqual(typed(demo), "")

    def test_a_box_of_tavrinos_own_stops_before_the_first_press(self):
        demo = self.start_demo("--modal-box")
        demo.wait_event("modal", state="on")
        link = self.start_link(NUMBER)
        # Wine 8 keeps a main window whose modal box is up out of the top-most
        # band (probe's SetWindowPos succeeds there too and changes nothing),
        # so the demo sees no pin; the box is what the link must notice.
        self.assertStoppedWithMessage(demo, link, filled(MSG_SCREEN_CHANGED, NUMBER, STEP_MENU_BUTTON), [],
                                      pin_seen=False)
        self.assertEqual(typed(demo), "")


class LaunchGuards(LinkTestCase):
    def test_a_number_that_cannot_be_typed_as_it_is_is_refused_before_anything_is_touched(self):
        long_number = "0312345678" * 6 + "12345"
        cases = [
            ("a Tab", "03\t12345678", "03<09>12345678"),
            ("a DEL", "03\x7f12345678", "03<7F>12345678"),
            # The message quotes the first 32 characters of what arrived.
            ("65 bytes", long_number, long_number[:32]),
        ]
        self.assertEqual(len(long_number), 65)
        # The Tab reaches the program inside quotes: one argument, "03<Tab>12345678".
        self.assertTrue(self.bed.probe("cmdline", "03\t12345678")[0]["hex"].endswith("22303309313233343536373822"))
        for what, number, shown in cases:
            with self.case(number=what):
                demo = self.start_demo()
                link = self.start_link(number)
                self.assertEqual(link.wait_error_box()["texts"], [filled(MSG_NUMBER_REFUSED, shown)])
                self.assertEqual(topmost_states(demo), ["off"], "pinned")
                self.assertEqual(demo.events("mouse"), [], "clicked")
                self.assertEqual(demo.events("char"), [], "typed")
                self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(timeout=20), 0)

    def test_yes_stops_the_countdown_so_a_failure_stays_until_dismissed(self):
        # Tavrino is busy after its start, and held so until the countdown
        # would have ended with the link after Yes waiting for it; then its
        # menu button opens nothing and the link fails.
        demo = self.start_demo("--busy-ms", HELD_MS, "--menu-button-noop")
        # The agent's Enter through the X server, which needs no program start
        # of its own, comes well within the countdown on a loaded machine.
        link = self.start_link(NUMBER, AUTO_LINK=0, WAIT_SEC=4)
        link.wait_prompt()
        # The countdown began before the prompt was seen: it would have ended by then.
        countdown_end = time.monotonic() + 4.0
        subprocess.run(["xdotool", "key", "Return"], env={"DISPLAY": self.bed.env["DISPLAY"]}, check=True, timeout=30)
        demo.wait_event("topmost", state="on")
        time.sleep(max(0.0, countdown_end - time.monotonic()))
        demo.release_when_held("busy")

        box = link.wait_error_box()
        self.assertEqual(box["texts"], [MSG_NO_SEARCH])
        time.sleep(max(0.0, countdown_end + 2.0 - time.monotonic()))
        self.assertTrue(link.running(), "the program ended with its message")
        self.assertTrue(any(w["hwnd"] == box["hwnd"] and w["visible"] for w in link.windows()),
                        "the message went without being dismissed")
        self.assertEqual(presses(demo), injected_clicks("btnOpenSearch"))

        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_a_normal_start_links_exactly_once(self):
        cases = [("automatic", {}), ("confirmation, Enter", {"AUTO_LINK": 0, "WAIT_SEC": 0})]
        for mode, settings in cases:
            with self.case(mode=mode):
                demo = self.start_demo()
                link = self.start_link(NUMBER, **settings)
                if settings:
                    link.wait_prompt()
                    self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(timeout=30), 0)
                demo.wait_event("search")
                # A second link's last press could still be on its way to the
                # demo when the program has ended.
                time.sleep(1.0)
                self.assertEqual([e["tel"] for e in demo.events("search")], [NUMBER])
                self.assertEqual(len(demo.events("open", window="record")), 1)
                self.assertEqual(presses(demo), injected_clicks(*FULL_SEQUENCE))
                self.assertEqual(typed(demo), NUMBER)


if __name__ == "__main__":
    unittest.main()
