"""Several launches of TavrinoLink.exe at once under Wine, seen from the demo
application: one link at a time, in the order the launches asked, each one
whole (pinned, pressed, typed, searched, released) before the next begins;
and a confirmation prompt that waits while another launch links can still be
answered, closed, and comes back in front when that link ends.

The first link of each test but the last meets a Tavrino that answers nothing
(the demo held in a hang from its start): it stands in the line, touching
nothing, while the test starts every later launch and waits until each stands
in the line behind it or its prompt has been answered; only then is the demo
released. Where no prompt is answered meanwhile, the first link also stalls on
a short hang after its third character (below the 5 s bound, so a slow
Tavrino, not a frozen one) with the others waiting behind it.
"""

import time
import unittest

from winebed.demo_app import HELD_MS, SAMPLE_CUSTOMERS
from winebed.link_helpers import VK_ESCAPE, VK_RETURN, YES_TEXT, LinkTestCase

NUMBERS = list(SAMPLE_CUSTOMERS)
# The demo answers nothing from its start until the test releases it: the
# first link waits for it before it touches anything.
HELD_AT_START = ["--hang-at-start", HELD_MS]
# Then the first link's third character holds the demo a little.
SLOW_FIRST_LINK = [*HELD_AT_START, "--hang-after-char", "3", "--hang-ms", "1500"]


def one_link(number):
    """What one whole link does to the demo from the menu, in log order."""
    return ["pin", "btnOpenSearch", "btnClear", "edtTel", *number, "btnSearch", "unpin"]


def link_stream(demo):
    """The pins, the presses on the demo and the characters it got, in log
    order from its start. The hook and the search window log these while the
    link waits for them, so they fall in the order the links made them.
    (A search is logged when the demo handles the press, which may be after
    the release that follows it: searches are compared on their own.)"""
    stream = []
    for e in demo.events():
        if e.name == "ready":
            stream = []
        elif e.name == "topmost":
            stream.append("pin" if e["state"] == "on" else "unpin")
        elif e.matches("mouse", button="left", action="down") and e["target"] != "foreign":
            stream.append(e["target"])
        elif e.name == "char":
            stream.append(chr(int(e["code"], 16)))
    return stream


def centre(window):
    left, top, right, bottom = window["rect"]
    return (left + right) // 2, (top + bottom) // 2


class Turns(LinkTestCase):
    def assertLinkedInOrder(self, demo, numbers):
        expected_ids = [SAMPLE_CUSTOMERS[n][0] for n in numbers]
        self.bed.wait_for(lambda: len(demo.events("open", window="record")) >= len(numbers), what="the records")
        self.assertEqual(link_stream(demo), [t for n in numbers for t in one_link(n)],
                         "the demo saw: %s" % [e for e in demo.events() if e.name in ("mouse", "topmost", "open",
                                                                                     "close", "activate", "show")])
        self.assertEqual([(e["tel"], e["result"]) for e in demo.events("search")], [(n, "found") for n in numbers])
        self.assertEqual([e["id"] for e in demo.events("open", window="record")], expected_ids)

    def test_overlapping_launches_link_one_at_a_time_in_the_order_they_asked(self):
        for count in (2, 3):
            numbers = NUMBERS[:count]
            with self.subTest(launches=count), self.demo_and_links(*SLOW_FIRST_LINK) as (demo, start_link):
                demo.wait_event("hang", state="on")
                links = self.start_in_line(start_link, numbers)
                demo.release()
                self.assertEqual([link.wait(timeout=60) for link in links], [0] * count)
                self.assertLinkedInOrder(demo, numbers)
                self.assertFalse(demo.window("TfrmTavrinoMain")["topmost"])

    def test_a_prompt_answered_while_another_link_runs_waits_its_turn_or_is_closed(self):
        first_number, second_number = NUMBERS[:2]
        cases = [
            # (keys pressed on the second launch's prompt, one after the other, whether it links)
            ([VK_RETURN], True),
            # Yes, then Esc while the link waits for its turn: the launch ends without linking.
            ([VK_RETURN, VK_ESCAPE], False),
            ([VK_ESCAPE], False),
        ]
        for keys, links in cases:
            with self.subTest(keys=keys), self.demo_and_links(*HELD_AT_START) as (demo, start_link):
                first = start_link(first_number)
                # The prompt comes while the first link holds its turn and
                # waits for Tavrino to answer, before it touches anything: a
                # key pressed once it presses would be the agent's input in
                # the middle of the link, and stop it.
                demo.wait_event("hang", state="on")
                first.wait_in_line()
                second = start_link(second_number, AUTO_LINK=0, WAIT_SEC=0)
                prompt = second.wait_prompt()
                self.assertEqual(self.bed.probe("foreground")[0]["hwnd"], prompt["hwnd"])
                for key in keys:
                    self.bed.probe("key", key)
                if links:
                    second.wait_in_line()
                else:
                    self.assertEqual(second.wait(timeout=20), 0)
                self.assertTrue(first.running(), "the first link ended before the prompt was answered")
                self.assertEqual(demo.events("topmost", state="on"), [], "the first link went on before its release")
                demo.release()

                self.assertEqual(first.wait(timeout=30), 0)
                self.assertEqual(second.wait(timeout=30), 0)
                self.assertLinkedInOrder(demo, [first_number, second_number] if links else [first_number])

    def test_a_prompt_still_unanswered_comes_in_front_without_the_keyboard_when_another_link_ends(self):
        first_number, second_number = NUMBERS[:2]
        demo = self.start_demo()
        second = self.start_link(second_number, AUTO_LINK=0, WAIT_SEC=0)
        prompt = second.wait_prompt()
        first = self.start_link(first_number)
        self.assertEqual(first.wait(timeout=30), 0)
        demo.wait_event("open", window="record")

        def in_front():
            order = [w["hwnd"] for w in self.bed.windows(children=False)]
            return order.index(prompt["hwnd"]) < order.index(demo.main)

        # Brought up by the link, and again by the record it opened, Tavrino
        # lies over the prompt until the prompt hears that the link ended; and
        # it stays in front once the record is up.
        self.bed.wait_for(in_front, what="the prompt in front of Tavrino")
        time.sleep(1)
        self.assertTrue(in_front(), "the prompt went behind Tavrino again")
        # Not activated: the agent may be typing into Tavrino.
        self.assertEqual(self.bed.probe("foreground")[0]["hwnd"], demo.main)
        self.assertTrue(second.running())

        # In front, the prompt takes a click, and the second caller is opened.
        prompt = second.wait_prompt()
        yes = next(w for w in prompt["controls"] if w["caption"] == YES_TEXT)
        self.bed.probe("click", *centre(yes))
        self.assertEqual(second.wait(timeout=30), 0)
        self.assertLinkedInOrder(demo, [first_number, second_number])


if __name__ == "__main__":
    unittest.main()
