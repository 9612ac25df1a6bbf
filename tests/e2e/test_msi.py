"""The Windows Installer package, installed with Wine's msiexec into a bed
with a C: drive of its own: a silent install puts both programs, the settings
file, the release notes, the guide and the handout into Program Files (the
rehearsal's demo only with REHEARSAL=1), where a link opens the demo's
customer and the inspector runs, and registers the event log's source; an
upgrade from a lower version replaces the programs and keeps a changed
settings file, and so does a repair; URLPROTOCOL=1 registers the
tavrinolink: scheme, and only then, and the choice is kept by an upgrade and
a repair, added or taken away by a re-push; SETTINGSFILE=<path> installs the
site's settings file, and a path to nothing fails the install before
anything is written; an uninstall leaves neither files nor registration
behind.

The lower version is the same package made again with both programs' version
resources lowered (bytes changed in a copy), so an upgrade that did not
replace them would show.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

from winebed import REPO, WineBed, windows_build_dir
from winebed.demo_app import SAMPLE_CUSTOMERS, DemoApp

sys.path.insert(0, os.path.join(REPO, "scripts"))
import package_msi  # noqa: E402

INSTALL_DIR = r"C:\Program Files\TavrinoLink"
PROGRAMS = ["TavrinoLink.exe", "TavrinoLinkCheck.exe"]
SCHEME_KEY = r"HKCR\tavrinolink"
SCHEME_COMMAND = r'"C:\Program Files\TavrinoLink\TavrinoLink.exe" "%1"'
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
GUIDE_SHORTCUT = "TavrinoLink 管理者ガイド.lnk"
HANDOUT_SHORTCUT = "TavrinoLink オペレーター向けのご案内.lnk"
CHOICES_KEY = r"HKLM\Software\TavrinoLink"
EVENT_SOURCE_KEY = r"HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\TavrinoLink"
# What Apps and features shows, set at build time.
PUBLISHER = "TavrinoLink support desk"
HELP_LINK = "https://support.example.invalid/tavrinolink"
CONTACT = "03-0000-0000"
# What Wine's loader exits with when it could not start msiexec itself, which
# happens now and then on a loaded machine; no Windows Installer result is 1.
WINE_START_FAILED = 1
WINE_START_RETRIES = 2
# msiexec's exit code for a failed install, as Wine hands it to Linux, which
# keeps the low 8 bits of an exit code (1603 is 0x643).
ERROR_INSTALL_FAILURE = 1603 & 0xFF
LOWER_VERSION = (0, 0, 1)
NUMBER = "0312345678"


def lower_version_copy(stage, folder):
    """The staged package again, with both programs' fixed file and product
    versions set to LOWER_VERSION."""
    shutil.copytree(stage, folder)
    major, minor, patch = LOWER_VERSION
    for name in PROGRAMS:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        key = "VS_VERSION_INFO".encode("utf-16-le")
        at = next(found for found in (data.find(package_msi.FIXED_FILE_INFO_SIGNATURE, m.end(), m.end() + 8)
                                      for m in re.finditer(re.escape(key), data)) if found >= 0)
        high, low = (major << 16) | minor, patch << 16
        struct.pack_into("<IIII", data, at + 8, high, low, high, low)
        with open(path, "wb") as f:
            f.write(data)
    return folder


class Msi(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tavrino-msi-")
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        dist = os.path.join(cls.work, "dist")
        made = subprocess.run(["bash", os.path.join(REPO, "scripts", "package.sh"), "--no-build",
                               "--build-dir", windows_build_dir(), "--dist", dist],
                              capture_output=True, text=True, check=True,
                              env={**os.environ, "TAVRINO_PUBLISHER": PUBLISHER, "TAVRINO_HELP_LINK": HELP_LINK,
                                   "TAVRINO_CONTACT": CONTACT})
        cls.msi = next(line for line in made.stdout.splitlines() if line.endswith(".msi"))
        zip_path = made.stdout.strip().splitlines()[-1]
        with zipfile.ZipFile(zip_path) as package:
            package.extractall(cls.work)
        cls.stage = os.path.join(cls.work, os.path.basename(zip_path)[:-len(".zip")])
        cls.version = re.search(r"TavrinoLink-(.+)-win64\.msi$", cls.msi).group(1)
        old_stage = lower_version_copy(cls.stage, os.path.join(cls.work, "lower"))
        cls.old_msi = os.path.join(cls.work, "TavrinoLink-lower-win64.msi")
        subprocess.run([sys.executable, os.path.join(REPO, "scripts", "package_msi.py"), old_stage,
                        "%d.%d.%d" % LOWER_VERSION, cls.old_msi,
                        "--actions", os.path.join(windows_build_dir(), "TavrinoSetup.dll")],
                       check=True, capture_output=True)
        cls.bed = WineBed(own_drive=True).__enter__()
        cls.addClassCleanup(cls.bed.close)
        cls.program_files = os.path.join(cls.bed.prefix, "drive_c", "Program Files", "TavrinoLink")

    # -- helpers ---------------------------------------------------------
    def msiexec(self, *args, expect=0):
        # With its verbose log, which a failure quotes: what the installer saw.
        log = os.path.join(self.work, "msiexec.log")
        logged = list(args) if "/l*v" in args else [*args, "/l*v", "Z:" + log]
        if "/l*v" in args:
            log = args[args.index("/l*v") + 1][2:].replace("\\", "/")
        code, out, err = self.bed.run("msiexec", logged, timeout=300)
        for _ in range(WINE_START_RETRIES):
            if code != WINE_START_FAILED:
                break
            # Wine could not start msiexec at all (its loader fell back to
            # ShellExecuteEx): nothing was installed or changed, so it is run again.
            code, out, err = self.bed.run("msiexec", logged, timeout=300)
        if code != expect:
            try:
                with open(log, "rb") as f:
                    raw = f.read()
                text = raw.decode("utf-16" if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else "utf-8", "replace")
            except OSError:
                text = "(no log)"
            lines = [line for line in text.splitlines() if re.search(r"error|fail|return value 3|1603", line, re.I)]
            self.fail("msiexec %s ended with %d, not %d: %s %s\nthe log's errors:\n%s" %
                      (" ".join(args), code, expect, out, err, "\n".join(lines[-40:])))

    def install(self, msi, *properties, expect=0):
        self.msiexec("/i", "Z:" + msi, "/qn", *properties, expect=expect)

    def site_file(self, name, wait_sec):
        """A site's settings file outside the install, and its Windows path."""
        path = os.path.join(self.work, name)
        content = self.staged("TavrinoLink.sample.ini").replace(b"WAIT_SEC=30", b"WAIT_SEC=%d" % wait_sec)
        content += b"; the site's settings: " + name.encode() + b"\r\n"
        with open(path, "wb") as f:
            f.write(content)
        return "Z:" + path.replace("/", "\\"), content

    def scheme_registered(self):
        return self.reg_query(SCHEME_KEY) is not None

    def uninstall(self):
        self.msiexec("/x", "Z:" + self.msi, "/qn")

    def uninstall_at_end(self):
        """Whatever a test leaves installed goes before the next one."""
        def cleanup():
            if self.products():
                self.uninstall()
        self.addCleanup(cleanup)

    def reg_query(self, key):
        """`reg query KEY /s`: its text, or None when the key is missing."""
        code, out, _ = self.bed.run("reg", ["query", key, "/s"])
        return out if code == 0 else None

    def products(self):
        """The DisplayVersion of every installed product named TavrinoLink."""
        text = self.reg_query(UNINSTALL_KEY) or ""
        found, name = [], None
        for line in text.splitlines():
            if line.startswith("HKEY_"):
                name = None
            fields = line.split()
            if fields[:2] == ["DisplayName", "REG_SZ"]:
                name = " ".join(fields[2:])
            if fields[:2] == ["DisplayVersion", "REG_SZ"] and name == "TavrinoLink":
                found.append(fields[2])
        return found

    def installed(self, relative):
        return os.path.join(self.program_files, relative)

    def read_installed(self, relative):
        with open(self.installed(relative), "rb") as f:
            return f.read()

    def staged(self, relative):
        with open(os.path.join(self.stage, relative), "rb") as f:
            return f.read()

    def shortcuts(self, names=(GUIDE_SHORTCUT, HANDOUT_SHORTCUT)):
        drive = os.path.join(self.bed.prefix, "drive_c")
        return [os.path.join(folder, name) for folder, _, found in os.walk(drive)
                for name in found if name in names]

    def uninstall_entry(self):
        """The text of the product's Apps and features entry."""
        text = self.reg_query(UNINSTALL_KEY) or ""
        entries = re.split(r"\n(?=HKEY_)", text)
        return next((e for e in entries if re.search(r"DisplayName\s+REG_SZ\s+TavrinoLink\s*$", e, re.M)), "")

    def run_installed(self, program, *args):
        return self.bed.run(INSTALL_DIR + "\\" + program, list(args), cwd=self.program_files, timeout=90)

    def assert_nothing_left(self):
        self.assertFalse(os.path.exists(self.program_files), os.listdir(self.program_files)
                         if os.path.isdir(self.program_files) else "")
        self.assertEqual(self.shortcuts(), [])
        self.assertIsNone(self.reg_query(SCHEME_KEY))
        self.assertIsNone(self.reg_query(EVENT_SOURCE_KEY), "the event log's source outlived the product")
        choices = self.reg_query(CHOICES_KEY) or ""
        self.assertNotIn("UrlProtocol", choices, "a remembered choice outlived the product")
        self.assertNotIn("Rehearsal", choices, "a remembered choice outlived the product")
        self.assertEqual(self.products(), [])

    # -- tests -----------------------------------------------------------
    def test_silent_install_links_and_inspects_from_program_files_and_uninstalls_clean(self):
        self.uninstall_at_end()
        self.install(self.msi)
        self.assertEqual(self.products(), [self.version])
        # Every file of the zip, the release notes and the guide among them;
        # no demo (its window is titled like Tavrino's) on an agent's PC.
        for relative in package_msi.files_under(self.stage):
            with self.subTest(file=relative):
                if relative.startswith(package_msi.REHEARSAL_FOLDER):
                    self.assertFalse(os.path.exists(self.installed(relative)), "installed without REHEARSAL=1")
                else:
                    self.assertEqual(self.read_installed(relative), self.staged(relative))
        self.assertIn("CHANGELOG.txt", os.listdir(self.program_files))
        self.assertFalse(os.path.exists(self.installed("rehearsal")))
        self.assertEqual(self.read_installed("TavrinoLink.ini"), self.staged("TavrinoLink.sample.ini"))
        self.assertEqual(len(self.shortcuts([GUIDE_SHORTCUT])), 1)
        self.assertEqual(len(self.shortcuts([HANDOUT_SHORTCUT])), 1)
        self.assertIsNone(self.reg_query(SCHEME_KEY), "the scheme was registered without URLPROTOCOL=1")
        # The event log's source, with the program's own message table.
        source = self.reg_query(EVENT_SOURCE_KEY) or ""
        self.assertRegex(source, r"EventMessageFile\s+REG_EXPAND_SZ\s+" + re.escape(INSTALL_DIR + "\\TavrinoLink.exe"))
        self.assertRegex(source, r"TypesSupported\s+REG_DWORD\s+0x7")
        # Apps and features: who made it and where to ask, as the build set them.
        entry = self.uninstall_entry()
        for name, value in [("Publisher", PUBLISHER), ("HelpLink", HELP_LINK), ("Contact", CONTACT),
                            ("DisplayVersion", self.version)]:
            self.assertRegex(entry, r"%s\s+REG_SZ\s+%s" % (name, re.escape(value)))

        # The installed settings file is the sample, whose values fit the demo.
        demo = DemoApp(self.bed, "--open-search")
        self.addCleanup(demo.close)
        code, report, _ = self.run_installed("TavrinoLinkCheck.exe", "--no-wait", "--no-overlay")
        self.assertEqual(code, 0, report)
        self.assertIn(INSTALL_DIR + "\\TavrinoLink.ini", report)
        code, _, _ = self.run_installed("TavrinoLink.exe", NUMBER)
        self.assertEqual(code, 0)
        record = demo.wait_event("open", window="record")
        self.assertEqual((record["id"], record["name"]), SAMPLE_CUSTOMERS[NUMBER])

        self.uninstall()
        self.assert_nothing_left()

    def test_upgrade_replaces_the_programs_and_keeps_a_changed_settings_file(self):
        self.uninstall_at_end()
        self.install(self.old_msi)
        self.assertEqual(self.products(), ["%d.%d.%d" % LOWER_VERSION])
        for program in PROGRAMS:
            self.assertNotEqual(self.read_installed(program), self.staged(program))
        # The administrator's settings: same name, other content and size.
        changed = self.read_installed("TavrinoLink.ini").replace(b"WAIT_SEC=30", b"WAIT_SEC=45")
        changed += b"; changed on this PC\r\n"
        with open(self.installed("TavrinoLink.ini"), "wb") as f:
            f.write(changed)

        self.install(self.msi)
        self.assertEqual(self.products(), [self.version], "the lower version was not replaced in place")
        for program in PROGRAMS:
            with self.subTest(program=program):
                self.assertEqual(self.read_installed(program), self.staged(program))
        self.assertEqual(self.read_installed("TavrinoLink.ini"), changed)

        self.uninstall()
        self.assert_nothing_left()

    def test_repair_restores_a_missing_program_and_keeps_a_changed_settings_file(self):
        self.uninstall_at_end()
        self.install(self.msi)
        changed = self.read_installed("TavrinoLink.ini") + b"; changed on this PC\r\n"
        with open(self.installed("TavrinoLink.ini"), "wb") as f:
            f.write(changed)
        os.remove(self.installed("TavrinoLinkCheck.exe"))
        # Every file reinstalled whatever its version or date ("a"): the
        # harshest repair there is. (Wine's msiexec /f does not repair; the
        # REINSTALL property is what /f sets.)
        self.install(self.msi, "REINSTALL=ALL", "REINSTALLMODE=amus")
        self.assertEqual(self.read_installed("TavrinoLinkCheck.exe"), self.staged("TavrinoLinkCheck.exe"))
        self.assertEqual(self.read_installed("TavrinoLink.ini"), changed)
        self.assertEqual(self.products(), [self.version])

    def test_a_settings_file_put_in_place_before_the_install_is_kept(self):
        self.uninstall_at_end()
        os.makedirs(self.program_files)
        site = self.staged("TavrinoLink.sample.ini").replace(b"WAIT_SEC=30", b"WAIT_SEC=20")
        site += b"; this site's settings\r\n"
        with open(self.installed("TavrinoLink.ini"), "wb") as f:
            f.write(site)
        self.install(self.msi)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), site)
        self.assertEqual(self.read_installed("TavrinoLink.exe"), self.staged("TavrinoLink.exe"))

    def test_scheme_is_registered_for_the_machine_with_urlprotocol_and_removed_with_the_product(self):
        self.uninstall_at_end()
        self.install(self.msi, "URLPROTOCOL=1")
        text = self.reg_query(SCHEME_KEY)
        self.assertIsNotNone(text)
        self.assertIn("URL Protocol", text)
        self.assertIn(SCHEME_COMMAND, text)
        # Registered for the machine, not for the user who ran msiexec.
        self.assertIsNotNone(self.reg_query(r"HKLM\Software\Classes\tavrinolink"))
        self.assertIsNone(self.reg_query(r"HKCU\Software\Classes\tavrinolink"))

        self.uninstall()
        self.assert_nothing_left()

    def test_the_scheme_choice_is_kept_by_upgrade_and_repair_and_changed_by_a_re_push(self):
        self.uninstall_at_end()
        self.install(self.old_msi, "URLPROTOCOL=1")
        self.assertTrue(self.scheme_registered())
        # The next version, pushed with no word about the scheme.
        self.install(self.msi)
        self.assertEqual(self.products(), [self.version])
        self.assertTrue(self.scheme_registered(), "the upgrade dropped tavrinolink:")
        self.install(self.msi, "REINSTALL=ALL", "REINSTALLMODE=amus")
        self.assertTrue(self.scheme_registered(), "the repair dropped tavrinolink:")
        # The same MSI again, now saying no.
        self.install(self.msi, "URLPROTOCOL=0")
        self.assertFalse(self.scheme_registered(), "URLPROTOCOL=0 on an installed PC left tavrinolink:")
        self.assertEqual(self.products(), [self.version])
        self.assertTrue(os.path.isfile(self.installed("TavrinoLink.exe")))
        # And once more: the choice to have none is kept too.
        self.install(self.msi, "REINSTALL=ALL", "REINSTALLMODE=amus")
        self.assertFalse(self.scheme_registered())

    def test_an_upgrade_keeps_the_scheme_of_a_build_that_did_not_remember_it(self):
        self.uninstall_at_end()
        self.install(self.old_msi, "URLPROTOCOL=1")
        # As a PC installed by a build from before the choice was kept.
        code, out, err = self.bed.run("reg", ["delete", CHOICES_KEY, "/v", "UrlProtocol", "/f"])
        self.assertEqual(code, 0, out + err)
        self.install(self.msi)
        self.assertTrue(self.scheme_registered(), "the upgrade dropped tavrinolink:")
        # And from now on the choice is remembered.
        self.assertIn("UrlProtocol", self.reg_query(CHOICES_KEY) or "")

    def test_a_re_push_with_urlprotocol_adds_the_scheme_to_a_pc_installed_without(self):
        self.uninstall_at_end()
        self.install(self.msi)
        self.assertFalse(self.scheme_registered())
        self.install(self.msi, "URLPROTOCOL=1")
        text = self.reg_query(SCHEME_KEY) or ""
        self.assertIn(SCHEME_COMMAND, text, "the re-push returned 0 and registered nothing")
        self.assertEqual(self.products(), [self.version])

        self.uninstall()
        self.assert_nothing_left()

    def test_rehearsal_only_when_asked_and_kept_by_an_upgrade(self):
        self.uninstall_at_end()
        self.install(self.old_msi, "REHEARSAL=1")
        demo = self.installed("rehearsal/TavrinoDemo.exe")
        self.assertTrue(os.path.isfile(demo))
        self.install(self.msi)
        self.assertEqual(self.read_installed("rehearsal/TavrinoDemo.exe"), self.staged("rehearsal/TavrinoDemo.exe"))
        self.install(self.msi, "REHEARSAL=0")
        self.assertFalse(os.path.exists(demo), "REHEARSAL=0 left the demo on the PC")
        self.assertTrue(os.path.isfile(self.installed("TavrinoLink.exe")))

        self.uninstall()
        self.assert_nothing_left()

    def test_settingsfile_installs_the_sites_file_at_install_upgrade_and_repair(self):
        self.uninstall_at_end()
        first, first_content = self.site_file("first-site.ini", 21)
        self.install(self.old_msi, "SETTINGSFILE=" + first)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), first_content)
        # An upgrade without it keeps the file in place; with it, replaces it.
        self.install(self.msi)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), first_content)
        second, second_content = self.site_file("second-site.ini", 22)
        self.install(self.msi, "REINSTALL=ALL", "REINSTALLMODE=omus", "SETTINGSFILE=" + second)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), second_content)
        # The same MSI pushed again with a new file: no repair asked for.
        third, third_content = self.site_file("third-site.ini", 23)
        self.install(self.msi, "SETTINGSFILE=" + third)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), third_content, "the re-push installed nothing")
        # The installed copy is the program's settings file.
        code, report, _ = self.run_installed("TavrinoLinkCheck.exe", "--no-wait", "--no-overlay")
        self.assertIn(INSTALL_DIR + "\\TavrinoLink.ini", report)

        self.uninstall()
        self.assert_nothing_left()

    def test_settingsfile_that_names_nothing_fails_the_install_before_anything_is_written(self):
        self.uninstall_at_end()
        missing = "Z:" + os.path.join(self.work, "no-such-site.ini").replace("/", "\\")
        log = os.path.join(self.work, "missing-settings.log")
        self.install(self.msi, "SETTINGSFILE=" + missing, "/l*v", "Z:" + log.replace("/", "\\"),
                     expect=ERROR_INSTALL_FAILURE)
        self.assertEqual(self.products(), [])
        self.assertFalse(os.path.exists(self.installed("TavrinoLink.exe")), "a half-installed PC")
        self.assertIsNone(self.reg_query(EVENT_SOURCE_KEY))
        with open(log, "rb") as f:
            raw = f.read()
        text = raw.decode("utf-16" if raw[:2] == b"\xff\xfe" else "utf-8", "replace")
        self.assertRegex(text, r"TavrinoLink: SETTINGSFILE \"" + re.escape(missing) + r"\" names no file")

        # A PC that has the product: the failed upgrade leaves it as it was.
        self.install(self.msi)
        before = self.read_installed("TavrinoLink.ini")
        self.install(self.msi, "REINSTALL=ALL", "REINSTALLMODE=amus", "SETTINGSFILE=" + missing,
                     expect=ERROR_INSTALL_FAILURE)
        self.assertEqual(self.read_installed("TavrinoLink.ini"), before)
        self.assertEqual(self.products(), [self.version])

    def test_a_downgrade_is_refused_and_leaves_the_later_version_in_place(self):
        self.uninstall_at_end()
        self.install(self.msi)
        self.install(self.old_msi, expect=ERROR_INSTALL_FAILURE)
        self.assertEqual(self.products(), [self.version])
        for program in PROGRAMS:
            self.assertEqual(self.read_installed(program), self.staged(program))
        # Wine's msiexec logs no launch condition's text; the refusal's words
        # are the MSI's own.
        conditions = subprocess.run(["msiinfo", "export", self.old_msi, "LaunchCondition"], capture_output=True,
                                    check=True).stdout.decode("utf-8")
        self.assertIn(package_msi.DOWNGRADE_MESSAGE, conditions)

    def test_a_link_through_the_scheme_opens_the_customer(self):
        self.uninstall_at_end()
        self.install(self.msi, "URLPROTOCOL=1")
        demo = DemoApp(self.bed, "--open-search")
        self.addCleanup(demo.close)
        # As a browser hands the link over: the shell looks the scheme up.
        code, out, err = self.bed.run("start", ["tavrinolink:" + NUMBER])
        self.assertEqual(code, 0, out + err)
        record = demo.wait_event("open", window="record", timeout=60)
        self.assertEqual((record["id"], record["name"]), SAMPLE_CUSTOMERS[NUMBER])


if __name__ == "__main__":
    unittest.main()
