"""TavrinoLink.exe's event in the Windows Application log, under Wine: Wine
keeps no event log, but its ReportEventW says what it was handed on the
debug channels (the id and type on advapi's fixme line, each line of the
text on eventlog's err or warn line), so the call the real program makes can
be checked: one event for a launch that ended with a message, with the id of
that kind of ending and the number masked as in the file log; none for a
link that was done, and none with [LOG] EVENTLOG=0. The registration of the
source and the message table are the MSI's and the package's tests
(test_msi.py, tests/package)."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from winebed import WINE
from winebed.demo_app import link_folder
from winebed.link_helpers import MSG_NO_TAVRINO, VK_RETURN, LinkTestCase

NUMBER = "0312345678"
# Only the two channels ReportEventW writes to, whatever the bed's own setting.
EVENT_CHANNELS = "-all,fixme+advapi,err+eventlog,warn+eventlog"
# The ids of log/event_log_entry.cpp, as the guide lists them.
EVENT_TAVRINO_NOT_RUNNING = 1005
EVENTLOG_ERROR_TYPE = 1
REPORT = re.compile(r"ReportEventW \(\w+,0x(\w{4}),0x\w{4},0x(\w{8}),")


class EventLogCall(LinkTestCase):
    def launch(self, *args, **settings):
        """Runs a launch with the event channels on; its Popen and a function
        that returns what Wine printed so far."""
        folder = link_folder(self.bed, **settings)
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        err = tempfile.NamedTemporaryFile(prefix="tavrino-events-", delete=False)
        self.addCleanup(os.unlink, err.name)
        process = subprocess.Popen([WINE, os.path.join(folder, "TavrinoLink.exe"), *args], cwd=folder,
                                   env={**self.bed.env, "WINEDEBUG": EVENT_CHANNELS}, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=err)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))

        def printed():
            with open(err.name, encoding="utf-8", errors="replace") as f:
                return f.read()
        return process, printed

    def events(self, printed):
        """[(type, id, [text lines])] of every ReportEventW call."""
        found = []
        for line in printed.splitlines():
            match = REPORT.search(line)
            if match:
                found.append((int(match.group(1), 16), int(match.group(2), 16), []))
            elif found and (":eventlog:" in line):
                found[-1][2].append(line.split("ReportEventW", 1)[-1].strip())
        return found

    def test_a_launch_ended_by_a_message_reports_one_event_with_its_id_and_the_number_masked(self):
        process, printed = self.launch(NUMBER)
        # No Tavrino on the bed: the box asks for it.
        box = self.bed.wait_for(lambda: [w for w in self.bed.windows(children=False)
                                         if w["caption"] == "エラー" and w["visible"]], 30, 0.2, "the error box")
        self.assertTrue(box)
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(process.wait(timeout=30), 0)
        events = self.events(printed())
        self.assertEqual([(t, i) for t, i, _ in events], [(EVENTLOG_ERROR_TYPE, EVENT_TAVRINO_NOT_RUNNING)],
                         printed())
        text = "\n".join(events[0][2])
        self.assertIn("TavrinoLink ", text)
        self.assertIn("Number: ******5678 (10 bytes)", text)
        self.assertIn("Outcome: failed", text)
        self.assertIn("Message: ", text)
        self.assertNotIn(NUMBER, printed())
        self.assertNotIn("12345678", printed())

    def test_no_event_with_eventlog_0_or_for_a_link_that_was_done(self):
        with self.case(what="EVENTLOG=0"):
            process, printed = self.launch(NUMBER, LOG_EVENTLOG=0)
            self.bed.wait_for(lambda: [w for w in self.bed.windows(children=False)
                                       if w["caption"] == "エラー" and w["visible"]], 30, 0.2, "the error box")
            self.bed.probe("key", VK_RETURN)
            self.assertEqual(process.wait(timeout=30), 0)
            self.assertEqual(self.events(printed()), [])
        with self.case(what="linked"):
            demo = self.start_demo("--open-search")
            process, printed = self.launch(NUMBER)
            self.assertEqual(process.wait(timeout=60), 0)
            demo.wait_event("open", window="record")
            self.assertEqual(self.events(printed()), [])
            self.assertNotIn("ReportEventW", printed())


if __name__ == "__main__":
    unittest.main()
