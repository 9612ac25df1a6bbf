"""The release package's rehearsal folder, used as its README says: the two
programs copied in beside the packaged demo application and settings file.
The inspector then finds everything on target, and a link opens the caller's
record; so the folder works on a PC where nothing else is set up.
"""

import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from winebed.demo_app import SAMPLE_CUSTOMERS, DemoApp
from winebed import REPO, WineBed, windows_build_dir

PROGRAMS = ["TavrinoLink.exe", "TavrinoLinkCheck.exe"]


class Rehearsal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tavrino-rehearsal-")
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        dist = os.path.join(cls.work, "dist")
        made = subprocess.run(["bash", os.path.join(REPO, "scripts", "package.sh"), "--no-build",
                               "--build-dir", windows_build_dir(), "--dist", dist],
                              capture_output=True, text=True, check=True)
        with zipfile.ZipFile(made.stdout.strip().splitlines()[-1]) as package:
            package.extractall(cls.work)
        top = os.path.join(cls.work, next(n for n in os.listdir(cls.work) if n.startswith("TavrinoLink-")))
        cls.folder = os.path.join(top, "rehearsal")
        for program in PROGRAMS:
            shutil.copy2(os.path.join(top, program), cls.folder)
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)

    def run_in_folder(self, program, *args):
        return self.bed.run(os.path.join(self.folder, program), list(args), cwd=self.folder, timeout=90)

    def test_inspector_finds_everything_on_target_and_the_link_opens_the_record(self):
        # As the README: the demo started and its search screen opened.
        demo = DemoApp(self.bed, "--open-search", exe=os.path.join(self.folder, "TavrinoDemo.exe"))
        self.addCleanup(demo.close)

        code, report, _ = self.run_in_folder("TavrinoLinkCheck.exe", "--no-wait", "--no-overlay")
        self.assertEqual(code, 0, report)

        number = "0312345678"
        code, _, _ = self.run_in_folder("TavrinoLink.exe", number)
        self.assertEqual(code, 0)
        record = demo.wait_event("open", window="record")
        self.assertEqual((record["id"], record["name"]), SAMPLE_CUSTOMERS[number])


if __name__ == "__main__":
    unittest.main()
