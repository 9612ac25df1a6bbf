"""TavrinoLinkCheck.exe --log under Wine: the last blocks of the diagnostic log
that the settings file's [LOG] FILE names, the older file's too when the
current one holds fewer, and exit code 1 when there is no log to show.
"""

import os
import shutil
import tempfile
import unittest

from winebed import WineBed

BOM = b"\xef\xbb\xbf"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def block(n, outcome="linked"):
    return ("==== TavrinoLink 1.0.0 2024-05-01 09:%02d:00.000 ====\r\n"
            "Number: ******5678 (10 bytes)\r\n"
            "Outcome: %s\r\n"
            "\r\n" % (n, outcome))


class InspectorLog(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)
        cls.exe = cls.bed.exe("TavrinoLinkCheck.exe")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tavrino-inspector-log-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.ini = os.path.join(self.folder, "TavrinoLink.ini")

    def settings(self, log_section):
        with open(self.ini, "wb") as f:
            f.write(("[COMMON]\r\nAUTO_LINK=1\r\n" + log_section).encode("cp932"))

    def write(self, name, text, bom=True):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write((BOM if bom else b"") + text.encode("utf-8"))

    def check(self, *args):
        code, out, err = self.bed.run(self.exe, [*args, "--no-wait", windows_path(self.ini)], timeout=60)
        return code, out.lstrip("\ufeff").replace("\r\n", "\n"), err.lstrip("\ufeff").replace("\r\n", "\n")

    @staticmethod
    def shown(out):
        """(the log's path as named, the blocks shown): what follows the
        report's usual header."""
        at = out.index("診断ログ: ")
        named, _, blocks = out[at:].partition("\n\n")
        return named[len("診断ログ: "):], blocks

    def test_prints_the_last_blocks_of_the_log_beside_the_settings(self):
        # A relative FILE is taken from the settings file's folder.
        self.settings("[LOG]\r\nFILE=TavrinoLink.log\r\n")
        self.write("TavrinoLink.log", "".join(block(n, "outcome %d" % n) for n in range(5)))
        cases = [([], [2, 3, 4]), (["--log", "1"], [4]), (["--log", "2"], [3, 4]), (["--log", "9"], [0, 1, 2, 3, 4])]
        for args, shown in cases:
            with self.subTest(args=args):
                code, out, _ = self.check(*(args or ["--log"]))
                self.assertEqual(code, 0)
                named, blocks = self.shown(out)
                self.assertEqual(named, windows_path(os.path.join(self.folder, "TavrinoLink.log")))
                self.assertEqual(blocks, "".join(block(n, "outcome %d" % n) for n in shown).replace("\r\n", "\n"))

    def test_reaches_into_the_older_file_when_the_current_one_holds_fewer(self):
        self.settings("[log]\r\nfile=\"%s\"\r\n" % windows_path(os.path.join(self.folder, "calls.log")))
        self.write("calls.log.1", "".join(block(n) for n in range(3)))
        self.write("calls.log", block(3, "failed"))
        code, out, _ = self.check("--log", "3")
        self.assertEqual(code, 0)
        self.assertEqual(self.shown(out)[1], (block(1) + block(2) + block(3, "failed")).replace("\r\n", "\n"))

    def test_no_log_to_show_is_exit_code_1(self):
        cases = {
            "no [LOG] section": "",
            "FILE empty": "[LOG]\r\nFILE=\r\n",
            "FILE in the wrong section": "[CHECK]\r\nFILE=TavrinoLink.log\r\n",
            "a file that is not there": "[LOG]\r\nFILE=nothing.log\r\n",
        }
        self.write("TavrinoLink.log", block(0))
        for what, section in cases.items():
            with self.subTest(what):
                self.settings(section)
                code, out, err = self.check("--log")
                self.assertEqual(code, 1)
                self.assertNotIn("TavrinoLink 1.0.0", out)
                self.assertIn("診断ログ", err)


if __name__ == "__main__":
    unittest.main()
