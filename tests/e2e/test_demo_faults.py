"""The faults the demo application and probe.exe can put in TavrinoLink's way:
a hung Tavrino, a Tavrino on top by itself, a search screen that closes, a
modal box of Tavrino's own, another program's top-most window over a click
point, a process that crashes. Each is checked here as it is, so a link test
that uses one knows what it gets."""

import contextlib
import json
import os
import shutil
import tempfile
import unittest

from winebed.demo_app import (HELD_MS, CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CAPTION, FIND_CLASS, MAIN_CLASS, TEL_POS,
                              DemoApp)
from winebed import WineBed

ERROR_TIMEOUT = 1460
STATUS_ACCESS_VIOLATION = 0xC0000005
VK_RETURN = 0x0D


class DemoFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)

    def start_demo(self, *options):
        demo = DemoApp(self.bed, *options)
        self.addCleanup(demo.close)
        return demo

    def start_probe(self, *args, on_end=None):
        """probe.exe left running; a function that returns its JSON lines so far.
        It ends with the test, or through on_end (an ExitStack's callback)."""
        on_end = on_end or self.addCleanup
        folder = tempfile.mkdtemp(prefix="tavrino-probe-")
        on_end(shutil.rmtree, folder, ignore_errors=True)
        path = os.path.join(folder, "out.jsonl")
        with open(path, "w") as out:
            process = self.bed.start(self.bed.exe("probe.exe"), [str(a) for a in args], stdout=out)
        on_end(lambda: process.poll() is None and (process.kill(), process.wait()))

        def lines():
            with open(path) as f:
                return [json.loads(line) for line in f.read().splitlines() if line.startswith("{")]
        return process, lines

    def find(self, cls, caption, parent=0):
        return self.bed.probe("find", cls, caption, parent)[0]["hwnd"]

    def window(self, hwnd):
        return next((w for w in self.bed.windows(children=False) if w["hwnd"] == hwnd), None)

    def press_at(self, demo, x, y):
        """Clicks at a screen point; where the demo's hook saw the press land."""
        before = len(demo.events("mouse", action="down"))
        self.bed.probe("click", x, y)
        return self.bed.wait_for(lambda: demo.events("mouse", action="down")[before:], what="the press")[0]["target"]

    def test_a_hung_demo_answers_no_message_until_the_hang_ends(self):
        def type_three(demo):
            search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)
            # Sent one by one: the third is answered before the hang begins,
            # so this returns at once.
            self.bed.probe("char", search, 0x31, 0x32, 0x33)
            return search

        cases = [
            (["--hang-at-start", HELD_MS], lambda demo: demo.main),
            (["--open-search", "--hang-after-char", 3, "--hang-ms", HELD_MS], type_three),
        ]
        for options, start_hang in cases:
            with self.subTest(options=options):
                demo = DemoApp(self.bed, *[str(o) for o in options])
                try:
                    window = start_hang(demo)
                    demo.wait_event("hang", state="on")
                    hung = self.bed.probe("responds", window, 1000)[0]
                    self.assertEqual((hung["responds"], hung["error"]), (False, ERROR_TIMEOUT))
                    self.assertEqual(demo.release_when_held("hang")["by"], "release")
                    self.assertTrue(self.bed.probe("responds", window, 1000)[0]["responds"])

                    events = [e for e in demo.events() if e.name in ("ready", "char", "hang")]
                    names = [(e.name, e.get("state")) for e in events]
                    self.assertEqual(names[-2:], [("hang", "on"), ("hang", "off")])
                    self.assertEqual(names.count(("char", None)), 3 if "--hang-after-char" in options else 0)
                finally:
                    demo.close()

    def test_a_hold_not_released_lasts_its_length(self):
        # A bound that is the behaviour: unreleased, each hold ends on its own
        # length, never before.
        hold_ms = 1500
        demo = self.start_demo("--open-search", "--hang-at-start", str(hold_ms), "--slow-search", str(hold_ms))
        search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)
        left, top = self.bed.probe("tree", search)[0]["rect"][:2]
        self.bed.probe("click", left + FIND_BUTTON_POS[0], top + FIND_BUTTON_POS[1])
        demo.wait_event("search")
        for name in ("hang", "query"):
            on, off = demo.events(name)
            self.assertEqual((on["state"], on["ms"], off["state"], off["by"]), ("on", str(hold_ms), "off", "time"))
            self.assertGreaterEqual(off.usec - on.usec, hold_ms * 1000 * 0.95)

    def test_a_slow_search_keeps_the_window_thread_busy_then_searches(self):
        demo = self.start_demo("--open-search", "--slow-search", HELD_MS)
        search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)
        left, top = self.bed.probe("tree", search)[0]["rect"][:2]
        self.bed.probe("click", left + FIND_BUTTON_POS[0], top + FIND_BUTTON_POS[1])
        demo.wait_event("query", state="on")
        busy = self.bed.probe("responds", demo.main, 1000)[0]
        self.assertEqual((busy["responds"], busy["error"]), (False, ERROR_TIMEOUT))
        self.assertEqual(demo.events("search"), [], "searched before the query ended")
        demo.release_when_held("query")
        demo.wait_event("search")
        self.assertTrue(self.bed.probe("responds", demo.main, 1000)[0]["responds"])
        names = [e.name for e in demo.events() if e.name in ("query", "search")]
        self.assertEqual(names, ["query", "query", "search"])

    def test_main_window_starts_in_the_top_most_band_on_request_and_logs_each_change(self):
        cases = [([], False), (["--topmost"], True)]
        for options, on_top in cases:
            with self.subTest(options=options):
                demo = DemoApp(self.bed, *options)
                try:
                    self.assertEqual(demo.window(MAIN_CLASS)["topmost"], on_top)
                    self.bed.probe("topmost", demo.main, "off" if on_top else "on")
                    self.assertEqual(demo.window(MAIN_CLASS)["topmost"], not on_top)
                    states = ["on", "off"] if on_top else ["off", "on"]
                    self.assertEqual([e["state"] for e in demo.events("topmost")], states)
                finally:
                    demo.close()

    def test_clear_button_closes_the_search_screen_when_asked(self):
        demo = self.start_demo("--open-search", "--close-search-after-clear")
        search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)
        left, top = self.bed.probe("tree", search)[0]["rect"][:2]
        self.bed.probe("click", left + CLEAR_BUTTON_POS[0], top + CLEAR_BUTTON_POS[1])
        closed = demo.wait_event("close", window="search")

        self.assertEqual(int(closed["hwnd"], 16), search)
        self.assertEqual(self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient), 0)
        self.assertEqual([e.name for e in demo.events() if e.name in ("clear", "close")], ["clear", "close"])

    def test_presses_as_received_are_logged_by_the_window_thread_without_a_hook(self):
        # The benchmark's demo: a press is seen as the demo takes it from its
        # queue, and a press on another program's window is not seen at all.
        demo = self.start_demo("--open-search", "--presses-as-received")
        search = self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient)
        left, top = self.bed.probe("tree", search)[0]["rect"][:2]
        _, lines = self.start_probe("topmost-window", "--rect", 300, 300, 200, 100, "--seconds", 20)
        self.bed.wait_for(lines, what="the top-most window")
        self.bed.probe("click", 400, 350)
        self.bed.probe("click", left + CLEAR_BUTTON_POS[0], top + CLEAR_BUTTON_POS[1])
        demo.wait_event("clear")

        presses = [(e["action"], e["target"], e["part"], e["received"]) for e in demo.events("mouse", button="left")]
        self.assertEqual(presses, [("down", "btnClear", "client", "1"), ("up", "btnClear", "client", "1")])

    def test_modal_box_disables_the_main_window_until_it_is_closed(self):
        demo = self.start_demo("--modal-box")
        box = int(demo.wait_event("modal", state="on")["hwnd"], 16)
        self.assertEqual(self.window(box)["owner"], demo.main)
        self.assertFalse(demo.window(MAIN_CLASS)["enabled"])

        self.bed.probe("key", VK_RETURN)
        demo.wait_event("modal", state="off")
        self.assertTrue(demo.window(MAIN_CLASS)["enabled"])
        self.assertIsNone(self.window(box))

    def test_cover_comes_only_once_its_condition_holds_and_lies_over_it(self):
        def tel_field(demo):
            left, top = demo.window(FIND_CLASS)["rect"][:2]
            return demo.window_at("Edit", left + TEL_POS[0], top + TEL_POS[1])["hwnd"]

        cases = [
            ("--when-topmost", lambda demo: demo.main, lambda demo: self.bed.probe("topmost", demo.main, "on")),
            # A character sent to the search screen is typed into its telephone field.
            ("--when-text", tel_field,
             lambda demo: self.bed.probe("char", demo.window(FIND_CLASS)["hwnd"], 0x31)),
        ]
        rect = [300, 300, 200, 100]
        for trigger, watched, fire in cases:
            with self.subTest(trigger), contextlib.ExitStack() as case:
                demo = DemoApp(self.bed, "--open-search")
                case.callback(demo.close)
                _, lines = self.start_probe("cover", trigger, watched(demo), "--rect", *rect, "--seconds", 20,
                                            on_end=case.callback)
                # The cover window is made hidden before the watch begins; the
                # watch polls every 5 ms, so a cover shown too early would be up by now.
                hidden = self.bed.wait_for(lambda: [w for w in self.bed.windows(children=False)
                                                    if w["class"] == "ProbeCover"], timeout=60,
                                           what="the cover window")[0]
                self.assertEqual(lines(), [])
                self.assertFalse(self.window(hidden["hwnd"])["visible"])

                fire(demo)
                shown = self.bed.wait_for(lines, what="the cover")[0]
                self.assertTrue(shown["covered"])
                window = self.window(shown["hwnd"])
                self.assertEqual((window["visible"], window["topmost"]), (True, True))
                self.assertEqual(window["rect"], [300, 300, 500, 400])
                self.assertEqual(self.press_at(demo, 400, 350), "foreign")

    def test_top_most_window_is_there_at_once_and_a_later_pin_goes_over_it(self):
        demo = self.start_demo()
        popup, lines = self.start_probe("topmost-window", "--rect", 300, 300, 200, 100, "--seconds", 20)
        window = self.window(self.bed.wait_for(lines, what="the top-most window")[0]["hwnd"])
        self.assertEqual((window["class"], window["visible"], window["topmost"]), ("ProbeTopmost", True, True))
        self.assertEqual(self.press_at(demo, 400, 350), "foreign")

        # A window pinned later goes to the top of the band, above it.
        self.bed.probe("topmost", demo.main, "on")
        self.assertEqual(self.press_at(demo, 400, 350), "mdiclient")

    def test_crash_ends_the_process_and_its_unhandled_exception_filter_runs(self):
        def start_demo():
            demo = self.start_demo()
            return demo.process, demo.pid, lambda: demo.events("exit")

        def start_target():
            process, lines = self.start_probe("crash-target", "--filter", "continue")
            started = self.bed.wait_for(lines, what="the target's pid")[0]

            def said():
                # The filter runs on the thread the crash started, not the main one.
                return [(s["filter"], s["code"], s["address"], s["thread"] != started["thread"])
                        for s in lines()[1:]]
            return process, started["pid"], said

        cases = [
            ("demo", start_demo, lambda said: self.assertEqual(said, [], "it closed rather than crashed")),
            ("filter", start_target, lambda said: self.assertEqual(said, [(True, STATUS_ACCESS_VIOLATION, 1, True)])),
        ]
        for name, start, check in cases:
            with self.subTest(name):
                process, pid, said = start()
                crash = self.bed.probe("crash", pid)[0]
                self.assertEqual((crash["crashed"], crash["error"], crash["exit_code"]),
                                 (True, 0, STATUS_ACCESS_VIOLATION))
                process.wait(timeout=10)
                check(said())


if __name__ == "__main__":
    unittest.main()
