"""Adaptive pacing ([PACING] ADAPTIVE=1) under Wine with the demo application:
the link waits for what each pause is for instead of holding it, and opens the
right record, also from a search screen that opens late and from a field that
lost a character; where the field cannot be read back it holds the fixed
pauses, and its log says so.

Every fault is one of the demo's options (demo/README.md).
"""

import os
import shutil
import tempfile
import unittest

from test_link_log import read_blocks, windows_path
from winebed.demo_app import MAIN_CLASS
from winebed.link_helpers import MSG_NO_SEARCH, VK_RETURN, LinkTestCase, presses, typed

NUMBER = "0312345678"
FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]
RETYPED_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnClear", "edtTel", "btnSearch"]


def injected(*targets):
    return [(t, "client", "1") for t in targets]


class AdaptivePacing(LinkTestCase):
    def test_the_right_record_opens(self):
        cases = [
            ("a healthy demo", (), FULL_SEQUENCE, NUMBER),
            # The search screen opens 900 ms after the menu press, past the
            # fixed pause of 500 ms.
            ("a slow search screen", ("--search-late-ms", "900"), FULL_SEQUENCE, NUMBER),
            ("a lost character", ("--lose-char", "3"), RETYPED_SEQUENCE, NUMBER * 2),
        ]
        for what, options, sequence, chars in cases:
            with self.case(fault=what):
                demo = self.start_demo(*options)
                self.assertEqual(self.start_link(NUMBER, PACING_ADAPTIVE=1).wait(), 0)
                record = demo.wait_event("open", window="record")
                self.assertEqual(record["id"], "C001")
                # One search, with the number and nothing else in the field.
                self.assertEqual([e["tel"] for e in demo.events("search")], [NUMBER])
                self.assertEqual(presses(demo), injected(*sequence))
                self.assertEqual(typed(demo), chars)
                self.assertEqual([e["state"] for e in demo.events("topmost")], ["off", "on", "off"])

    def test_the_fixed_pauses_miss_the_slow_search_screen(self):
        # What the slow screen does to a link without the setting: the search
        # screen is looked for 500 ms after the menu press, long before it
        # opens, however late a loaded machine lets the link look.
        demo = self.start_demo("--search-late-ms", "2500")
        link = self.start_link(NUMBER)
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [MSG_NO_SEARCH])
        self.assertEqual(presses(demo), injected("btnOpenSearch"))
        self.assertEqual(demo.events("search"), [])
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_the_log_says_when_the_fixed_pauses_hold(self):
        folder = tempfile.mkdtemp(prefix="tavrino-log-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = os.path.join(folder, "TavrinoLink.log")
        cases = [
            ({}, None),
            ({"VERIFY": 0}, "  note: adaptive pacing: the telephone field is not checked (VERIFY=0); "
                            "the fixed pauses for the rest of this link"),
        ]
        for settings, note in cases:
            with self.case(settings=settings):
                demo = self.start_demo()
                link = self.start_link(NUMBER, LOG_FILE=windows_path(log), PACING_ADAPTIVE=1, **settings)
                self.assertEqual(link.wait(), 0)
                self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
                block = read_blocks(log)[-1]
                if note:
                    self.assertEqual([line for line in block if "adaptive pacing" in line], [note])
                    continue
                # The field was found to read back, and each wait was waited
                # (a loaded machine may still run one to its bound).
                self.assertEqual([line for line in block if "cannot be read back" in line], [])
                for wait in ("search screen after the menu button press", "telephone field emptied by the clear button",
                             "telephone field focused and Tavrino idle"):
                    self.assertTrue(any(line.startswith("  wait " + wait + ":") for line in block), (wait, block))
                self.assertIn("  note: telephone field: matched", block)


if __name__ == "__main__":
    unittest.main()
