"""Several launches of TavrinoLink.exe at once under Wine, seen from the demo
application: one link at a time, in the order the launches asked, each one
whole (pinned, pressed, typed, searched, released) before the next begins;
and a confirmation prompt that waits while another launch links can still be
answered, closed, and comes back in front when that link ends.

The first link of each test but the last stalls on a short hang of the demo
after its third character (below the 5 s bound, so a slow Tavrino, not a
frozen one), or, where a prompt is answered meanwhile, on a demo that takes
no input yet, before its first press (keys pressed during its presses would be
the agent's input, and stop it): every later launch asks while it runs.
"""

import time
import unittest

from winebed.demo_app import SAMPLE_CUSTOMERS
from winebed.link_helpers import VK_ESCAPE, VK_RETURN, YES_TEXT, LinkTestCase

NUMBERS = list(SAMPLE_CUSTOMERS)
# The first link's third character holds the demo this long.
SLOW_FIRST_LINK = ["--hang-after-char", "3", "--hang-ms", "3000"]
# The demo takes no input this long once ready: the first link, pinned, waits
# for it before its first press.
BUSY_AT_START = ["--busy-ms", "8000"]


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
    @staticmethod
    def start_links_in_turn(start_link, numbers):
        """Starts a launch for each number, the next once the one before has
        read its number (and so asked for its link)."""
        links = []
        for number in numbers:
            links.append(start_link(number))
            links[-1].wait_number_shown()
        return links

    def assertLinkedInOrder(self, demo, numbers):
        expected_ids = [SAMPLE_CUSTOMERS[n][0] for n in numbers]
        self.bed.wait_for(lambda: len(demo.events("open", window="record")) >= len(numbers), what="the records")
        self.assertEqual(link_stream(demo), [t for n in numbers for t in one_link(n)])
        self.assertEqual([(e["tel"], e["result"]) for e in demo.events("search")], [(n, "found") for n in numbers])
        self.assertEqual([e["id"] for e in demo.events("open", window="record")], expected_ids)

    def test_overlapping_launches_link_one_at_a_time_in_the_order_they_asked(self):
        for count in (2, 3):
            numbers = NUMBERS[:count]
            with self.subTest(launches=count), self.demo_and_links(*SLOW_FIRST_LINK) as (demo, start_link):
                links = self.start_links_in_turn(start_link, numbers)
                self.assertTrue(links[0].running(), "the launches did not overlap")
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
            with self.subTest(keys=keys), self.demo_and_links(*BUSY_AT_START) as (demo, start_link):
                first = start_link(first_number)
                # The prompt comes once the first link has pinned Tavrino and
                # waits for it to take input, before its first press: a key
                # pressed after that would be the agent's input in the middle
                # of the link, and stop it. The prompt keeps the foreground,
                # under the pinned Tavrino, so keys reach it and clicks would not.
                demo.wait_event("busy", state="on")
                demo.wait_event("topmost", state="on")
                second = start_link(second_number, AUTO_LINK=0, WAIT_SEC=0)
                prompt = second.wait_prompt()
                self.assertEqual(self.bed.probe("foreground")[0]["hwnd"], prompt["hwnd"])
                for key in keys:
                    self.bed.probe("key", key)
                if not links:
                    self.assertEqual(second.wait(timeout=20), 0)
                self.assertTrue(first.running(), "the first link ended before the prompt was answered")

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
