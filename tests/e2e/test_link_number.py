"""TavrinoLink.exe under Wine with what telephony really passes: a SIP
address, a number in international form made Tavrino's by the [NUMBER]
settings, a tavrinolink: link from browser telephony (each opens the right
record), what is no telephone number (an unquoted install path's second
half, a withheld caller's word taken off the list), refused before Tavrino is
touched, and a withheld caller's "非通知" or "Anonymous", which end at once
without a box. Also the log of a copy renamed ソフト連携.exe, and the log's
folder that did not exist yet.
"""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from winebed.demo_app import DemoApp, write_settings
from winebed.link_helpers import MSG_NUMBER_REFUSED, VK_RETURN, LinkTestCase, filled, presses, typed

FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]
JAPAN = dict(NUMBER_REMOVE="-", NUMBER_PREFIX_FROM="+81", NUMBER_PREFIX_TO="0")


def windows_path(path):
    # Wine's Z: drive is the Linux root.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def read_log(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8-sig").split("\r\n")


class NumberFromTelephony(LinkTestCase):
    def assertEnded(self, process, folder, timeout=60):
        """A copy started from its own folder ended by itself with 0; one that
        did not fails with the texts of its windows (an error box says why)."""
        try:
            code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            name = os.path.basename(folder).lower()
            texts = [w["caption"] for w in self.bed.windows() if w["caption"] and w["visible"]
                     and name in w.get("exe", "").lower().split("\\")]
            self.fail("the launch did not end within %d s; its windows show: %s" % (timeout, texts))
        self.assertEqual(code, 0)

    def assertOpened(self, demo, number, customer):
        record = demo.wait_event("open", window="record")
        self.assertEqual([p[0] for p in presses(demo)], FULL_SEQUENCE)
        self.assertEqual(typed(demo), number)
        self.assertEqual(demo.events("search")[-1]["tel"], number)
        self.assertEqual(record["id"], customer)

    def test_a_sip_address_opens_the_record_of_its_user_part(self):
        demo = self.start_demo()
        self.assertEqual(self.start_link("sip:0312345678@pbx.example.jp;transport=tcp").wait(), 0)
        self.assertOpened(demo, "0312345678", "C001")

    def test_an_international_number_becomes_tavrinos_by_the_number_settings(self):
        for argument in ["+81-3-1234-5678", "sip:+81-3-1234-5678@pbx.example.jp"]:
            with self.subTest(argument):
                demo = DemoApp(self.bed)
                try:
                    self.assertEqual(self.start_link(argument, **JAPAN).wait(), 0)
                    self.assertOpened(demo, "0312345678", "C001")
                finally:
                    demo.close()

    def test_a_browser_telephony_link_opens_the_record(self):
        for argument in ["tavrinolink:03%2D1234%2D5678", "tavrinolink://0312345678/"]:
            with self.subTest(argument):
                demo = DemoApp(self.bed)
                try:
                    self.assertEqual(self.start_link(argument, NUMBER_REMOVE="-").wait(), 0)
                    self.assertOpened(demo, "0312345678", "C001")
                finally:
                    demo.close()

    def test_what_is_no_telephone_number_is_refused_and_nothing_is_touched(self):
        demo = self.start_demo()
        cases = {
            # "C:\Program Files\TavrinoLink\TavrinoLink.exe 0312345678" unquoted:
            # the program's path ends at the blank, the rest is its argument 1.
            "an unquoted install path": ("Files\\TavrinoLink\\TavrinoLink.exe", "Files\\TavrinoLink\\TavrinoLink.ex"),
            # The administrator's own list replaces the built-in one.
            "a word taken off the withheld list": ("Anonymous", "Anonymous"),
        }
        pinned = [e["state"] for e in demo.events("topmost")]
        for what, (argument, shown) in cases.items():
            with self.subTest(what):
                link = self.start_link(argument, "0312345678", NUMBER_WITHHELD="非通知", **JAPAN)
                box = link.wait_error_box()
                self.assertEqual(box["texts"], [filled(MSG_NUMBER_REFUSED, shown)])
                # Before any turn or lookup: nothing of Tavrino was touched.
                self.assertEqual(presses(demo), [])
                self.assertEqual(demo.events("char"), [])
                self.assertEqual([e["state"] for e in demo.events("topmost")], pinned)
                self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(), 0)

    def test_a_withheld_caller_ends_at_once_without_a_box_and_touches_nothing(self):
        folder = tempfile.mkdtemp(prefix="tavrino-withheld-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = os.path.join(folder, "TavrinoLink.log")
        demo = self.start_demo()
        before = demo.events()
        for argument in ["非通知", "Anonymous", "sip:anonymous@anonymous.invalid"]:
            for auto_link in [1, 0]:
                with self.subTest(argument=argument, auto_link=auto_link):
                    link = self.start_link(argument, AUTO_LINK=auto_link, LOG_FILE=windows_path(log))
                    # No box, no prompt: a launch that showed either would
                    # wait for its answer and not end by itself.
                    self.assertEqual(link.wait(timeout=30), 0)
                    self.assertEqual(read_log(log)[-3],
                                     'Withheld number "%s": ended at once, no box, Tavrino not touched' % argument)
        # Not a press, a character, a pin or an activation reached Tavrino.
        self.assertEqual([(e.name, e.fields) for e in demo.events()], [(e.name, e.fields) for e in before])

    def test_the_log_makes_its_missing_folder_and_masks_what_arrived(self):
        folder = tempfile.mkdtemp(prefix="tavrino-numlog-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = os.path.join(folder, "TavrinoLink", "TavrinoLink.log")
        demo = self.start_demo()
        self.assertEqual(self.start_link("sip:+81-3-1234-5678@pbx.example.jp", LOG_FILE=windows_path(log),
                                         **JAPAN).wait(), 0)
        demo.wait_event("open", window="record")
        block = read_log(log)
        self.assertIn("Number: sip:+**-*-****-5678@pbx.example.jp (34 bytes)", block)
        self.assertIn("Number to type: ******5678 (10 bytes)", block)
        self.assertIn('  [NUMBER] PREFIX_FROM: found "+81"', block)
        self.assertNotIn("1234", "\n".join(block))

    def test_the_samples_log_path_works_on_a_fresh_pc(self):
        # %LOCALAPPDATA%\<folder>\ does not exist until a launch makes it. The
        # bed's C: drive is shared: the folder is one of this test's own.
        [local] = glob.glob(os.path.join(self.bed.prefix, "dosdevices", "c:", "users", "*", "AppData", "Local"))
        name = os.path.basename(tempfile.mktemp(prefix="TavrinoLink-"))
        self.addCleanup(shutil.rmtree, os.path.join(local, name), True)
        demo = self.start_demo()
        self.assertEqual(self.start_link("0312345678", LOG_FILE="%%LOCALAPPDATA%%\\%s\\TavrinoLink.log" % name).wait(), 0)
        demo.wait_event("open", window="record")
        self.assertIn("Outcome: linked", read_log(os.path.join(local, name, "TavrinoLink.log")))

    def test_a_copy_named_in_japanese_finds_its_settings_and_puts_a_relative_log_beside_them(self):
        # ソ's second Shift-JIS byte is a backslash's: a byte-wise path would
        # read C:\dir\ソTavrinoLink.log, or no settings file at all.
        name = "ソフト連携"
        folder = tempfile.mkdtemp(prefix="tavrino-ソフト-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy2(self.bed.exe("TavrinoLink.exe"), os.path.join(folder, name + ".exe"))
        write_settings(folder, name=name + ".ini", LOG_FILE=name + ".log")
        demo = self.start_demo()
        self.assertEnded(self.bed.start(os.path.join(folder, name + ".exe"), ["0312345678"], cwd=folder), folder)
        demo.wait_event("open", window="record")
        block = read_log(os.path.join(folder, name + ".log"))
        self.assertIn("Outcome: linked", block)
        self.assertIn('Settings file: "%s"' % windows_path(os.path.join(folder, name + ".ini")), block)
        self.assertEqual(sorted(os.listdir(folder)), sorted([name + ".exe", name + ".ini", name + ".log"]))


    def test_a_folder_outside_the_code_page_still_gives_its_settings_and_log(self):
        # "é" has no Shift-JIS form: an 8-bit path could not name this folder.
        folder = tempfile.mkdtemp(prefix="tavrino-caf\u00e9-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy2(self.bed.exe("TavrinoLink.exe"), os.path.join(folder, "TavrinoLink.exe"))
        write_settings(folder, LOG_FILE="TavrinoLink.log")
        demo = self.start_demo()
        self.assertEnded(self.bed.start(os.path.join(folder, "TavrinoLink.exe"), ["0312345678"], cwd=folder), folder)
        self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
        self.assertIn("Outcome: linked", read_log(os.path.join(folder, "TavrinoLink.log")))


if __name__ == "__main__":
    unittest.main()
