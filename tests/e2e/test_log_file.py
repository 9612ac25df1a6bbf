"""The diagnostic log file's writer (win32/log_file.cpp) under Wine, driven by
log_append.exe: launches that end at the same moment each leave their block
whole, the file moves to "<name>.1" under its size bound and stops growing at
its hard cap when it cannot move, its missing last folder is made, a path
outside the code page is written, a path that cannot be written is passed
over, and %NAME% is expanded.
"""

import os
import re
import shutil
import tempfile
import unittest

from winebed import WineBed

BOM = b"\xef\xbb\xbf"
HEADER = re.compile(rb"^==== TavrinoLink (\w+):(\d+) ====$")


def windows_path(path):
    # Wine's Z: drive is the Linux root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def blocks_of(data):
    """[(id, number)] of the file's blocks; fails on any block that is not
    whole (a line of another block inside it, a cut, a stray mark)."""
    if data.startswith(BOM):
        data = data[len(BOM):]
    assert BOM not in data, "a byte order mark inside the file"
    assert data.endswith(b"\r\n\r\n"), "the file does not end with a whole block"
    found = []
    for chunk in data[:-4].split(b"\r\n\r\n"):
        lines = chunk.split(b"\r\n")
        header = HEADER.match(lines[0])
        assert header, "a block starts with %r" % lines[0][:80]
        tag = header.group(1) + b":" + header.group(2)
        for line in lines[1:]:
            assert line.startswith(tag + b" "), "block %s holds %r" % (tag, line[:80])
        found.append((header.group(1).decode(), int(header.group(2))))
    return found


class LogFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)
        cls.tool = cls.bed.exe("log_append.exe")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tavrino-logfile-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.log = os.path.join(self.folder, "TavrinoLink.log")

    def append_together(self, writers, count, size, bound):
        """Starts `writers` processes that wait for one signal, then append
        `count` blocks each; waits for them all."""
        go = os.path.join(self.folder, "go")
        processes = []
        for n in range(writers):
            ready = os.path.join(self.folder, "ready%d" % n)
            processes.append((ready, self.bed.start(self.tool, [
                "append", windows_path(self.log), str(count), str(size), "w%d" % n, str(bound),
                windows_path(ready), windows_path(go)])))
        self.bed.wait_for(lambda: all(os.path.exists(r) for r, _ in processes), 60, what="every writer ready")
        open(go, "w").close()
        for _, p in processes:
            self.assertEqual(p.wait(timeout=120), 0)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_launches_ending_together_each_append_one_whole_block(self):
        self.append_together(writers=4, count=60, size=1500, bound=1 << 30)

        data = self.read(self.log)
        self.assertTrue(data.startswith(BOM), "a new file starts with the UTF-8 byte order mark")
        found = blocks_of(data)
        self.assertEqual(sorted(found), sorted(("w%d" % w, n) for w in range(4) for n in range(60)))
        # Each writer's blocks in its own order.
        for w in range(4):
            self.assertEqual([n for i, n in found if i == "w%d" % w], list(range(60)))
        self.assertFalse(os.path.exists(self.log + ".1"))

    def test_the_file_moves_to_one_older_file_under_its_bound(self):
        bound = 32 * 1024
        self.append_together(writers=3, count=80, size=1500, bound=bound)

        current, older = self.read(self.log), self.read(self.log + ".1")
        self.assertLessEqual(len(current), bound)
        self.assertLessEqual(len(older), bound)
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(["TavrinoLink.log", "TavrinoLink.log.1", "go", "ready0", "ready1", "ready2"]))
        kept = blocks_of(older) + blocks_of(current)
        # Only the oldest blocks go: what is left of each writer is its last
        # blocks, in order, and the last block of all is there.
        for w in range(3):
            numbers = [n for i, n in kept if i == "w%d" % w]
            self.assertEqual(numbers, list(range(80 - len(numbers), 80)), "writer w%d" % w)
        self.assertIn(kept[-1][1], [79])
        # A file moves only when the next block would not fit.
        self.assertGreater(len(older) + 1500, bound)

    def test_a_path_that_cannot_be_written_is_passed_over(self):
        cases = {
            "two folders that do not exist": os.path.join(self.folder, "missing", "deeper", "TavrinoLink.log"),
            "a folder": self.folder,
            "an invalid name": os.path.join(self.folder, "bad|name?.log"),
        }
        before = sorted(os.listdir(self.folder))
        for what, path in cases.items():
            with self.subTest(what):
                code, _, _ = self.bed.run(self.tool, ["append", windows_path(path), "2", "200", "x"])
                self.assertEqual(code, 0)
                self.assertEqual(sorted(os.listdir(self.folder)), before)
        code, _, _ = self.bed.run(self.tool, ["append", "", "1", "200", "x"])
        self.assertEqual(code, 0)

    def test_a_missing_last_folder_is_made(self):
        log = os.path.join(self.folder, "TavrinoLink", "TavrinoLink.log")
        code, _, _ = self.bed.run(self.tool, ["append", windows_path(log), "2", "300", "x"])
        self.assertEqual(code, 0)
        self.assertEqual(blocks_of(self.read(log)), [("x", 0), ("x", 1)])

    def test_launches_ending_together_into_a_missing_folder_each_leave_their_blocks(self):
        self.log = os.path.join(self.folder, "new", "TavrinoLink.log")
        self.append_together(writers=3, count=5, size=400, bound=1 << 30)
        self.assertEqual(sorted(blocks_of(self.read(self.log))), sorted(("w%d" % w, n) for w in range(3) for n in range(5)))

    def test_a_path_outside_the_code_page_is_written(self):
        # "é" has no Shift-JIS form, and ソ's second byte is a backslash's.
        log = os.path.join(self.folder, "caf\u00e9 \u30bd", "\u30bd\u30d5\u30c8\u9023\u643a.log")
        code, _, _ = self.bed.run(self.tool, ["append", windows_path(log), "1", "300", "x"])
        self.assertEqual(code, 0)
        self.assertEqual(blocks_of(self.read(log)), [("x", 0)])

    def test_a_file_that_cannot_move_aside_stops_growing_at_its_hard_cap(self):
        # The older file's name taken by a folder: the move fails every time.
        os.mkdir(self.log + ".1")
        bound = 8 * 1024
        code, _, _ = self.bed.run(self.tool, ["append", windows_path(self.log), "60", "1000", "x", str(bound)])
        self.assertEqual(code, 0)
        size = len(self.read(self.log))
        self.assertLessEqual(size, 4 * bound)
        self.assertGreater(size + 1000, 4 * bound, "blocks are taken up to the cap")
        self.assertEqual([n for _, n in blocks_of(self.read(self.log))], list(range(len(blocks_of(self.read(self.log))))))

    def test_an_existing_file_gets_no_second_byte_order_mark(self):
        with open(self.log, "wb") as f:
            f.write(b"==== TavrinoLink old:0 ====\r\nold:0 x\r\n\r\n")
        self.bed.run(self.tool, ["append", windows_path(self.log), "2", "300", "new"])
        self.assertEqual(blocks_of(self.read(self.log)), [("old", 0), ("new", 0), ("new", 1)])

    def test_environment_variables_are_expanded(self):
        cases = [
            ("%SystemRoot%\\TavrinoLink.log", "C:\\windows\\TavrinoLink.log"),
            ("%systemroot%\\a\\b.log", "C:\\windows\\a\\b.log"),
            ("%NO_SUCH_VARIABLE_HERE%\\x.log", "%NO_SUCH_VARIABLE_HERE%\\x.log"),
            ("C:\\100%\\x.log", "C:\\100%\\x.log"),
            ("Z:\\plain.log", "Z:\\plain.log"),
        ]
        for text, expected in cases:
            with self.subTest(text):
                code, out, _ = self.bed.run(self.tool, ["expand", text])
                self.assertEqual(code, 0)
                self.assertEqual(out.rstrip("\r\n").lower(), expected.lower())


if __name__ == "__main__":
    unittest.main()
