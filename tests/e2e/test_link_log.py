"""TavrinoLink.exe's diagnostic log under Wine: with [LOG] FILE set, each
launch appends one block at its very end, with the number masked, the click
points the link used and how the launch ended (the exact message for a
failure); a path that cannot be written changes nothing the demo sees.

These tests need the log wired into TavrinoLink.exe (the block made and
written at the end of WinMain, and the link filling its LinkTrace). Until
then they are skipped, and say so; once the program carries the log they run
with the other end-to-end tests:

    ctest --preset native -R e2e.test_link_log --output-on-failure
    cd tests/e2e && python3 -m unittest -v test_link_log
"""

import os
import re
import shutil
import tempfile
import unittest

from winebed.demo_app import (CLEAR_BUTTON_POS, FIND_BUTTON_POS, FIND_CAPTION, FIND_CLASS, MENU_BUTTON_POS, MENU_CAPTION,
                      MENU_CLASS, TEL_POS, DemoApp)
from winebed.link_helpers import MSG_NO_SEARCH, MSG_NO_TAVRINO, VK_ESCAPE, VK_RETURN, LinkTestCase, window_rect
from winebed import windows_build_dir

BLOCK_START = "==== TavrinoLink "
BOM = b"\xef\xbb\xbf"
POINT = re.compile(r"^  point .+: \((-?\d+), (-?\d+)\)$")
FRAME = re.compile(r"^  frame (.+): \((-?\d+), (-?\d+)\)-\((-?\d+), (-?\d+)\), \d+ x \d+$")


def log_is_wired():
    """True once TavrinoLink.exe carries the log's text (log/diagnostic_log.cpp)."""
    try:
        with open(os.path.join(windows_build_dir(), "TavrinoLink.exe"), "rb") as f:
            return BLOCK_START.encode() in f.read()
    except OSError:
        return False


def windows_path(path):
    # Wine's Z: drive is the Linux root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read_blocks(path):
    """The log's blocks, each as its list of lines; checks the file's form:
    a UTF-8 byte order mark first, CRLF line ends only, and blocks that end
    with an empty line."""
    with open(path, "rb") as f:
        data = f.read()
    assert data.startswith(BOM), "no UTF-8 byte order mark"
    text = data[len(BOM):].decode("utf-8")
    assert "\n" not in text.replace("\r\n", ""), "a line end other than CRLF"
    assert text.endswith("\r\n\r\n"), "the last block is not whole"
    blocks = []
    for line in text[:-2].split("\r\n"):
        if line.startswith(BLOCK_START):
            blocks.append([])
        assert blocks, "text before the first block: %r" % line
        blocks[-1].append(line)
    return blocks


def points(block):
    return [(int(m.group(1)), int(m.group(2))) for m in map(POINT.match, block) if m]


def frames(block):
    return [[int(g) for g in m.groups()[1:]] for m in map(FRAME.match, block) if m]


def offset(rect, pos):
    return rect[0] + pos[0], rect[1] + pos[1]


@unittest.skipUnless(log_is_wired(), "the diagnostic log is not wired into TavrinoLink.exe yet (see wiring.diff)")
class LinkLog(LinkTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tavrino-log-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.log = os.path.join(self.folder, "TavrinoLink.log")

    def find(self, cls, caption, parent):
        return self.bed.probe("find", cls, caption, parent)[0]["hwnd"]

    def link(self, *args, **settings):
        settings.setdefault("LOG_FILE", windows_path(self.log))
        return self.start_link(*args, **settings)

    @staticmethod
    def seen(demo):
        """What the demo went through, without times and handles: the same
        for two links that did the same. The pin's changes come on their own
        line: the unpin does not wait for Tavrino, so where it falls among
        the search button's events is Tavrino's business."""
        keep = {"mouse": ("button", "action", "target", "part", "injected"), "command": ("target",),
                "open": ("window", "id"), "clear": (), "char": ("cp932",), "search": ("tel", "result")}
        inputs = [(e.name, tuple(e.get(k) for k in keep[e.name])) for e in demo.events() if e.name in keep]
        return inputs, [e["state"] for e in demo.events("topmost")]

    def assertMasked(self, block, number):
        text = "\n".join(block)
        self.assertNotIn(number[:-4], text)
        self.assertIn("Number: %s%s (%d bytes)" % ("*" * (len(number) - 4), number[-4:], len(number)), block)
        command_line = next(line for line in block if line.startswith("Command line: "))
        self.assertTrue(command_line.endswith(" " + "*" * (len(number) - 4) + number[-4:]), command_line)

    def test_a_full_link_leaves_one_block_with_the_masked_number_and_the_four_points(self):
        demo = self.start_demo()
        menu = window_rect(self.bed, self.find(MENU_CLASS, MENU_CAPTION, demo.mdiclient))
        self.assertEqual(self.link("0312345678", WAIT_SEC="abc").wait(), 0)
        demo.wait_event("open", window="record")
        search = window_rect(self.bed, self.find(FIND_CLASS, FIND_CAPTION, demo.mdiclient))

        [block] = read_blocks(self.log)
        self.assertIn("Outcome: linked", block)
        self.assertMasked(block, "0312345678")
        self.assertEqual(points(block), [offset(menu, MENU_BUTTON_POS), offset(search, CLEAR_BUTTON_POS),
                                         offset(search, TEL_POS), offset(search, FIND_BUTTON_POS)])
        self.assertEqual(frames(block), [menu, search])
        self.assertIn('  [COMMON] WAIT_SEC: invalid "abc", default 30 used', block)
        self.assertIn('  [COMMON] FIND_CAPTION: found "%s"' % FIND_CAPTION, block)
        self.assertIn('  [LOG] FILE: found "%s"' % windows_path(self.log), block)
        self.assertIn("  [LOG] FULL_NUMBER: missing, default 0 used", block)
        self.assertIn("Mode: automatic", block)
        self.assertTrue(any(line.startswith("  count ") and line.endswith(": 1") for line in block), block)
        self.assertTrue(any(line.startswith("  wait ") for line in block), block)

        # The next launch appends its own block after it.
        self.assertEqual(self.link("09012345678").wait(), 0)
        demo.wait_event("open", window="record", id="C004")
        blocks = read_blocks(self.log)
        self.assertEqual(len(blocks), 2)
        self.assertEqual(blocks[0], block)
        self.assertMasked(blocks[1], "09012345678")

    def test_a_failing_link_leaves_the_exact_message_it_showed(self):
        cases = [
            # (demo options or None for no demo, message, points reached)
            (None, MSG_NO_TAVRINO, 0),
            (["--menu-button-noop"], MSG_NO_SEARCH, 1),
        ]
        for options, message, reached in cases:
            with self.subTest(message):
                demo = DemoApp(self.bed, *options) if options is not None else None
                try:
                    link = self.link("0312345678")
                    self.assertEqual(link.wait_error_box()["texts"], [message])
                    self.bed.probe("key", VK_RETURN)
                    self.assertEqual(link.wait(timeout=20), 0)

                    block = read_blocks(self.log)[-1]
                    self.assertIn("Outcome: failed", block)
                    self.assertIn("Message: " + message, block)
                    self.assertMasked(block, "0312345678")
                    if demo is not None:
                        menu = window_rect(self.bed, self.find(MENU_CLASS, MENU_CAPTION, demo.mdiclient))
                        self.assertEqual(points(block), [offset(menu, MENU_BUTTON_POS)][:reached])
                    else:
                        self.assertEqual(points(block), [])
                        self.assertTrue(any(line.startswith("  lookup ") and line.endswith(": not found")
                                            for line in block), block)
                finally:
                    if demo is not None:
                        demo.close()

    def test_full_number_writes_the_number_whole(self):
        self.start_demo()
        self.assertEqual(self.link("0312345678", LOG_FULL_NUMBER=1).wait(), 0)
        [block] = read_blocks(self.log)
        self.assertIn("Number: 0312345678 (10 bytes)", block)
        self.assertTrue(next(line for line in block if line.startswith("Command line: ")).endswith(" 0312345678"))

    def test_a_prompt_answered_no_leaves_a_block_without_a_link(self):
        self.start_demo()
        link = self.link("0312345678", AUTO_LINK=0, WAIT_SEC=0)
        link.wait_prompt()
        self.bed.probe("key", VK_ESCAPE)
        self.assertEqual(link.wait(timeout=20), 0)
        [block] = read_blocks(self.log)
        self.assertIn("Mode: confirmation, prompt: No", block)
        self.assertIn("Outcome: no link (prompt: No)", block)
        self.assertEqual(points(block), [])

    def test_a_japanese_folder_name_in_the_path_is_the_code_pages(self):
        folder = os.path.join(self.folder, "ログ")
        os.mkdir(folder)
        self.start_demo()
        self.assertEqual(self.link("0312345678", LOG_FILE=windows_path(os.path.join(folder, "連携.log"))).wait(), 0)
        [block] = read_blocks(os.path.join(folder, "連携.log"))
        self.assertIn("Outcome: linked", block)

    def link_seen_by_a_fresh_demo(self, **settings):
        """What a fresh demo saw of one full link with these settings."""
        demo = DemoApp(self.bed)
        try:
            self.assertEqual(self.start_link("0312345678", **settings).wait(), 0)
            demo.wait_event("open", window="record")
            return self.seen(demo)
        finally:
            demo.close()

    def test_a_log_path_that_cannot_be_written_leaves_the_link_unchanged(self):
        unlogged = self.link_seen_by_a_fresh_demo()

        cases = {
            "two folders that do not exist": windows_path(os.path.join(self.folder, "missing", "deeper", "x.log")),
            "a path that is a folder": windows_path(self.folder),
            "empty": "",
        }
        for what, path in cases.items():
            with self.subTest(what):
                self.assertEqual(self.link_seen_by_a_fresh_demo(LOG_FILE=path), unlogged)
                self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    unittest.main()
