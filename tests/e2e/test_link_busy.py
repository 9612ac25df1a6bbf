"""A busy Tavrino costs only the link in flight, seen from the demo application
under Wine: calls queued behind a freeze or behind slow searches wait for
Tavrino to answer again, however long Windows has called it hung, and then
link one after the other.

Each fault is one of the demo's options: --hang-after-char (a freeze while a
number is typed), --hang-at-start, --slow-search (a search that keeps the
window thread busy), each held until the test releases it, once every later
call stands in the line of links.
"""

import unittest

from winebed.demo_app import HELD_MS, MAIN_CLASS, SAMPLE_CUSTOMERS
from winebed.link_helpers import MSG_STOPPED_RESPONDING, LinkTestCase, naming

NUMBERS = list(SAMPLE_CUSTOMERS)


class BusyTavrino(LinkTestCase):
    def assertAllEnded(self, links, timeout=90):
        """Each launch ended by itself; one that did not names what it shows."""
        for link in links:
            try:
                code = link.wait(timeout=timeout)
            except Exception:
                shown = [(w["class"], w["caption"], w["visible"]) for w in link.windows()]
                box = [w for w in link.windows() if w["class"].lower() == "static" and w["caption"]]
                self.fail("the launch for %s did not end: %s %s" % (link.number, shown, [w["caption"] for w in box]))
            self.assertEqual(code, 0)

    def assertSearchedAndOpened(self, demo, numbers, timeout=30):
        """Each number searched and its customer's record opened, in order."""
        self.bed.wait_for(lambda: len(demo.events("open", window="record")) >= len(numbers), timeout,
                          what="%d records" % len(numbers))
        seen = [(e.name, e.fields) for e in demo.events() if e.name in ("topmost", "command", "search", "query", "lost")]
        self.assertEqual([(e["tel"], e["result"]) for e in demo.events("search")], [(n, "found") for n in numbers],
                         "the demo saw: %s" % seen)
        self.assertEqual([e["id"] for e in demo.events("open", window="record")],
                         [SAMPLE_CUSTOMERS[n][0] for n in numbers])

    def assertUnpinnedOnceAnswering(self, demo):
        self.assertTrue(self.bed.probe("responds", demo.main, 10000)[0]["responds"])
        self.bed.wait_for(lambda: not demo.window(MAIN_CLASS)["topmost"], timeout=10, what="Tavrino unpinned")

    def test_a_freeze_during_a_link_costs_that_link_alone(self):
        first, *queued = NUMBERS[:4]
        with self.demo_and_links("--hang-after-char", "3", "--hang-ms", HELD_MS) as (demo, start_link):
            links = [start_link(first)]
            demo.wait_event("hang", state="on")
            links += self.start_in_line(start_link, queued)
            # The link in flight stops, naming its caller, once its 5 s bound
            # has passed: Windows calls the demo hung by then ...
            box = links[0].wait_error_box(timeout=60)
            self.assertEqual(box["texts"], [naming(MSG_STOPPED_RESPONDING, first)])
            self.assertEqual(demo.events("hang", state="off"), [], "the message waited for Tavrino")
            # ... and every call behind it links once Tavrino answers again.
            thawed = demo.release_when_held("hang").usec
            self.assertAllEnded(links[1:])
            self.assertSearchedAndOpened(demo, queued)
            pins = demo.events("topmost", state="on")
            self.assertEqual(len(pins), 1 + len(queued))
            self.assertGreater(pins[1].usec, thawed, "a queued link pinned a frozen Tavrino")
            self.assertUnpinnedOnceAnswering(demo)
            self.assertTrue(links[0].running(), "the first caller's message went unread")

    def test_calls_queued_behind_slow_searches_all_link(self):
        numbers = NUMBERS + NUMBERS[:1]
        self.assertEqual(len(numbers), 6)
        with self.demo_and_links("--slow-search", HELD_MS) as (demo, start_link):
            # The others call while the first search runs ...
            links = [start_link(numbers[0])]
            demo.wait_event("query", state="on")
            links += self.start_in_line(start_link, numbers[1:])
            # ... and each search is held until the next link stands waiting
            # for Tavrino to answer again.
            for _ in numbers:
                demo.release_when_held("query")
            self.assertAllEnded(links)
            self.assertSearchedAndOpened(demo, numbers)
            queries = demo.events("query", state="on")
            pins = demo.events("topmost", state="on")
            self.assertEqual(len(queries), len(numbers))
            for query_end, pin in zip(demo.events("query", state="off"), pins[1:]):
                self.assertGreater(pin.usec, query_end.usec, "pinned while the search ran")
            self.assertUnpinnedOnceAnswering(demo)

    def test_a_call_that_finds_tavrino_frozen_waits_for_it_and_links(self):
        demo = self.start_demo("--hang-at-start", HELD_MS)
        demo.wait_event("hang", state="on")
        link = self.start_link(NUMBERS[0])
        link.wait_in_line()
        thawed = demo.release_when_held("hang").usec
        self.assertEqual(link.wait(timeout=60), 0)
        self.assertSearchedAndOpened(demo, NUMBERS[:1])
        self.assertGreater(demo.wait_event("topmost", state="on").usec, thawed)
        self.assertUnpinnedOnceAnswering(demo)

if __name__ == "__main__":
    unittest.main()
