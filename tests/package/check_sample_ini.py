"""The sample settings file's form: what a Japanese Windows' profile reader
and an administrator with Notepad need from it. Its values are checked by
the settings unit tests, which load it with the program's own reader.

    python3 check_sample_ini.py path/to/TavrinoLink.sample.ini
"""

import re
import sys
import unittest

# Section, key and the default the comment above it must state.
KEYS = [
    ("COMMON", "AUTO_LINK", "1"),
    ("COMMON", "WAIT_SEC", "30"),
    ("COMMON", "MAIN_CAPTION", "空"),
    ("COMMON", "MAIN_CLASS", "空"),
    ("COMMON", "MENU_CAPTION", "空"),
    ("COMMON", "MENU_CLASS", "空"),
    ("COMMON", "MENU_BUTTON_POS_X", "0"),
    ("COMMON", "MENU_BUTTON_POS_Y", "0"),
    ("COMMON", "FIND_CAPTION", "空"),
    ("COMMON", "FIND_CLASS", "空"),
    ("COMMON", "TEL_POS_X", "0"),
    ("COMMON", "TEL_POS_Y", "0"),
    ("COMMON", "CLEAR_BUTTON_POS_X", "0"),
    ("COMMON", "CLEAR_BUTTON_POS_Y", "0"),
    ("COMMON", "FIND_BUTTON_POS_X", "0"),
    ("COMMON", "FIND_BUTTON_POS_Y", "0"),
    ("CHECK", "STOP_STEP", "0"),
    ("CHECK", "VERIFY", "1"),
    ("TARGET", "PROCESS", "空"),
    ("CONTROLS", "MENU_BUTTON_CLASS", "空"),
    ("CONTROLS", "MENU_BUTTON_TEXT", "空"),
    ("CONTROLS", "CLEAR_BUTTON_CLASS", "空"),
    ("CONTROLS", "CLEAR_BUTTON_TEXT", "空"),
    ("CONTROLS", "TEL_CLASS", "空"),
    ("CONTROLS", "FIND_BUTTON_CLASS", "空"),
    ("CONTROLS", "FIND_BUTTON_TEXT", "空"),
    ("PACING", "ADAPTIVE", "0"),
    ("LOG", "FILE", "空"),
    ("LOG", "FULL_NUMBER", "0"),
    ("LOG", "EVENTLOG", "1"),
    ("MESSAGES", "RETRY", "0"),
]

PATH = None


class SampleIniForm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PATH, "rb") as f:
            cls.raw = f.read()

    def test_is_code_page_932_without_byte_order_mark(self):
        self.assertFalse(self.raw.startswith(b"\xef\xbb\xbf"), "UTF-8 byte order mark")
        self.raw.decode("cp932")  # raises on any byte sequence cp932 lacks
        # Japanese text that happens to be valid cp932 bytes would still be
        # UTF-8 underneath: the comments must read as Japanese in cp932.
        self.assertIn("設定ファイル", self.raw.decode("cp932"))

    def test_every_line_ends_with_crlf(self):
        self.assertTrue(self.raw.endswith(b"\r\n"), "last line has no CRLF")
        for number, line in enumerate(self.raw.split(b"\r\n"), start=1):
            with self.subTest(line=number):
                self.assertNotIn(b"\n", line)
                self.assertNotIn(b"\r", line)

    def test_first_line_is_a_comment(self):
        # An editor that adds a byte order mark then spoils only a comment,
        # not the first section's name.
        self.assertTrue(self.raw.startswith(b";"))

    def test_each_key_once_in_its_section_under_a_comment_naming_its_default(self):
        lines = self.raw.decode("cp932").split("\r\n")
        section = None
        seen = {}
        for index, line in enumerate(lines):
            stripped = line.strip()
            match = re.fullmatch(r"\[(.*)\]", stripped)
            if match:
                section = match.group(1).upper()
                continue
            if not stripped or stripped.startswith(";"):
                continue
            key = stripped.split("=", 1)[0].strip().upper()
            seen.setdefault((section, key), []).append(index)
        expected = {(section, key) for section, key, _ in KEYS}
        self.assertEqual(set(seen), expected, "keys by section")
        for section, key, default in KEYS:
            with self.subTest(key=key):
                indexes = seen.get((section, key), [])
                self.assertEqual(len(indexes), 1, "written %d times" % len(indexes))
                if not indexes:
                    continue
                comment = []
                at = indexes[0] - 1
                while at >= 0 and lines[at].startswith(";"):
                    comment.insert(0, lines[at])
                    at -= 1
                self.assertTrue(comment, "no comment above the key")
                self.assertIn("既定値 " + default, " ".join(comment))


if __name__ == "__main__":
    PATH = sys.argv.pop(1)
    unittest.main()
