"""The release package, made by scripts/package.sh from an existing Windows
build: the zip holds exactly what an administrator installs and the
rehearsal folder, and both programs carry the project version in their
version resource.

    python3 check_package.py SOURCE_DIR WINDOWS_BUILD_DIR VERSION WORK_DIR
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe_file  # noqa: E402

PROGRAMS = ["TavrinoLink.exe", "TavrinoLinkCheck.exe"]
# The rehearsal: the demo application and the sample settings, which fit it,
# under the name TavrinoLink.exe reads. The administrator copies PROGRAMS in.
REHEARSAL_DEMO = "rehearsal/TavrinoDemo.exe"
REHEARSAL_INI = "rehearsal/TavrinoLink.ini"
READMES = ["README.txt", "rehearsal/README.txt"]
# The release notes, made from CHANGELOG.md.
CHANGELOG = "CHANGELOG.txt"
# The version resources' language and the Japanese file descriptions an
# administrator sees in the file's properties and in Task Manager.
JAPANESE = 0x0411
DESCRIPTIONS = {"TavrinoLink.exe": "タヴリノ連携", "TavrinoLinkCheck.exe": "タヴリノ連携の点検ツール"}
# The guide and the agents' handout, made from docs/ja/*.md at package time.
PAGES = {"docs/admin-guide.html": "admin-guide.md", "docs/agent-handout.html": "agent-handout.md",
         "docs/telephony-brief.html": "telephony-brief.md"}
# The sheets that are handed out on paper: the agents' handout and the
# telephony vendor's brief, one A4 page each.
ONE_PAGE_SHEETS = ["docs/agent-handout.html", "docs/telephony-brief.html"]
TEXT_ENDINGS = (".txt", ".ini", ".html")
BOM = b"\xef\xbb\xbf"
# DLLs of the cross compiler's runtime: an agent's PC does not have them, so a
# program that imports one does not start there.
RUNTIME_DLLS = {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}
# The KnownDLLs that every Windows from 7 to 11 lists, and ntdll: Windows loads
# these from its own folder whatever lies beside the program. Any other
# imported DLL is looked for in the program's folder first, so a copy planted
# beside TavrinoLink.exe would run inside it.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "ws2_32.dll",
}
# Common controls 6 comes through the manifest's side-by-side dependency, from
# the system's assembly store and never from the program's folder; only
# TavrinoLink.exe draws with them.
COMMON_CONTROLS = "Microsoft.Windows.Common-Controls"
EXTRA_IMPORTS = {"TavrinoLink.exe": {"comctl32.dll"}, "TavrinoLinkCheck.exe": set()}
# Outside the known set, and once imported by the programs: msimg32 for one
# call that gdi32 has itself, winmm for the timer resolution (now loaded at
# run time from the system folder).
FORMERLY_IMPORTED = {"msimg32.dll", "winmm.dll"}

# Japanese characters (kana, kanji, full-width forms): between two of them a
# blank shows as a gap in the text.
JAPANESE_CHARACTER = r"[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]"
# The browser the handout is printed with, as an agent's PC prints it.
BROWSERS = ["chromium", "chromium-browser", "google-chrome"]

SOURCE = BUILD = VERSION = WORK = None


def version_tuple(text):
    parts = [int(p) for p in text.split(".")]
    return tuple(parts + [0] * (4 - len(parts)))


class ReleasePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        dist = os.path.join(WORK, "dist")
        shutil.rmtree(dist, ignore_errors=True)
        cls.run_result = subprocess.run(
            ["bash", os.path.join(SOURCE, "scripts", "package.sh"), "--no-build",
             "--build-dir", BUILD, "--dist", dist],
            capture_output=True, text=True)
        cls.name = "TavrinoLink-%s-win64" % VERSION
        cls.zip_path = os.path.join(dist, cls.name + ".zip")
        cls.entries = {}
        if os.path.isfile(cls.zip_path):
            with zipfile.ZipFile(cls.zip_path) as z:
                cls.entries = {info.filename: z.read(info) for info in z.infolist()}

    def entry(self, relative):
        key = self.name + "/" + relative
        self.assertIn(key, self.entries, "%s is not in the package" % relative)
        return self.entries[key]

    def test_script_makes_the_versioned_zip(self):
        self.assertEqual(self.run_result.returncode, 0, self.run_result.stderr)
        self.assertTrue(os.path.isfile(self.zip_path),
                        "no %s\n%s" % (self.zip_path, self.run_result.stderr))
        self.assertNotIn("warning", self.run_result.stderr)

    def test_zip_holds_exactly_what_is_installed(self):
        expected = {self.name + "/" + f for f in
                    PROGRAMS + ["TavrinoLink.sample.ini", REHEARSAL_DEMO, REHEARSAL_INI, CHANGELOG] + READMES
                    + list(PAGES)}
        self.assertEqual(set(self.entries), expected)

    def test_text_files_read_in_notepad_of_every_windows(self):
        # Notepad before Windows 10 1809 shows a file of bare LF ends on one
        # line, and guesses the encoding: code page 932, or UTF-8 with its mark.
        texts = [name for name in self.entries if name.endswith(TEXT_ENDINGS)]
        self.assertTrue(texts)
        for name in texts:
            with self.subTest(file=name):
                raw = self.entries[name]
                self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"), "bare LF line ends")
                if raw.startswith(BOM):
                    raw[len(BOM):].decode("utf-8")
                else:
                    raw.decode("cp932")

    def test_pages_show_their_pictures_and_every_link_lands(self):
        for page, source in PAGES.items():
            with self.subTest(page=page):
                text = self.entry(page).decode("utf-8-sig")
                with open(os.path.join(SOURCE, "docs", "ja", source), encoding="utf-8") as f:
                    pictures = len(re.findall(r"!\[[^\]]*\]\(", f.read()))
                sources = re.findall(r'<img[^>]* src="([^"]*)"', text)
                self.assertEqual(len(sources), pictures)
                # Inside the page, so a copy sent round alone still shows them.
                for src in sources:
                    self.assertRegex(src, r"^data:image/png;base64,[A-Za-z0-9+/]{200}")
                ids = {html.unescape(i) for i in re.findall(r' id="([^"]+)"', text)}
                for target in re.findall(r'href="#([^"]+)"', text):
                    self.assertIn(urllib.parse.unquote(html.unescape(target)), ids, "a link to nowhere")
                self.assertIn("TavrinoLink " + VERSION, text)

    def test_pages_show_no_blank_where_the_source_breaks_a_line(self):
        # The Markdown breaks its lines anywhere; in Japanese a line break
        # between two characters is no word space, and the page must not
        # show one. Only the blanks the source itself has may appear.
        pair = "(%s)[ \\t\\r\\n]+(%s)" % (JAPANESE_CHARACTER, JAPANESE_CHARACTER)
        for page, source in PAGES.items():
            with self.subTest(page=page):
                text = self.entry(page).decode("utf-8-sig")
                text = re.sub(r"<pre.*?</pre>", "\0", text, flags=re.S)
                text = html.unescape(re.sub(r"<[^>]+>", "\0", text))
                with open(os.path.join(SOURCE, "docs", "ja", source), encoding="utf-8") as f:
                    blanks = set(re.findall(pair.replace("[ \\t\\r\\n]", "[ \\t]"), f.read()))
                stray = ["".join(p) for p in re.findall(pair, text) if p not in blanks]
                self.assertEqual(stray, [], "a blank the source does not have")

    def test_one_page_sheets_print_on_one_a4_page(self):
        browser = next((shutil.which(b) for b in BROWSERS if shutil.which(b)), None)
        self.assertTrue(browser and shutil.which("pdfinfo"),
                        "chromium and pdfinfo are needed (scripts/setup.sh installs them)")
        folder = tempfile.mkdtemp(prefix="tavrino-print-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for sheet in ONE_PAGE_SHEETS:
            with self.subTest(sheet=sheet):
                page = os.path.join(folder, os.path.basename(sheet))
                with open(page, "wb") as f:
                    f.write(self.entry(sheet))
                pdf = page[:-len(".html")] + ".pdf"
                subprocess.run([browser, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                                "--user-data-dir=" + os.path.join(folder, "profile"), "--print-to-pdf=" + pdf,
                                "file://" + page], capture_output=True, timeout=120)
                self.assertTrue(os.path.isfile(pdf), "the browser printed nothing")
                info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
                self.assertRegex(info, r"Page size:\s+59\d(\.\d+)? x 84\d(\.\d+)? pts \(A4\)")
                self.assertRegex(info, r"Pages:\s+1\n", "the one-page sheet prints on more pages")

    def test_files_are_the_built_and_committed_ones(self):
        sample = os.path.join(SOURCE, "TavrinoLink.sample.ini")
        for relative, original in [(p, os.path.join(BUILD, p)) for p in PROGRAMS] + [
                (REHEARSAL_DEMO, os.path.join(BUILD, "TavrinoDemo.exe")),
                ("TavrinoLink.sample.ini", sample), (REHEARSAL_INI, sample)]:
            with self.subTest(file=relative):
                with open(original, "rb") as f:
                    self.assertEqual(self.entry(relative), f.read(), "differs from " + original)

    def test_readmes_read_on_a_japanese_windows(self):
        texts = {}
        for readme in READMES:
            with self.subTest(readme=readme):
                raw = self.entry(readme)
                texts[readme] = raw.decode("cp932")
                self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"), "bare LF line ends")
        top = texts.get("README.txt", "")
        self.assertIn("TavrinoLink " + VERSION, top)
        self.assertIn("管理者ガイド", top)
        self.assertIn("rehearsal", top)
        # The rehearsal only works once the two programs are copied in beside
        # the demo: its README must say so, by name.
        rehearsal = texts.get("rehearsal/README.txt", "")
        for program in PROGRAMS + ["TavrinoDemo.exe", "TavrinoLink.ini"]:
            self.assertIn(program, rehearsal)

    def test_programs_are_self_contained_64_bit_windows_programs(self):
        for program in PROGRAMS + [REHEARSAL_DEMO]:
            with self.subTest(program=program):
                info = pe_file.PeFile(self.entry(program))
                self.assertEqual(info.machine, pe_file.IMAGE_FILE_MACHINE_AMD64)
                runtime = RUNTIME_DLLS & {d.lower() for d in info.imported_dlls()}
                self.assertFalse(runtime, "imports the compiler's runtime DLLs")
        for program in ["TavrinoLink.exe", REHEARSAL_DEMO]:
            with self.subTest(program=program):
                self.assertEqual(pe_file.PeFile(self.entry(program)).subsystem, 2,
                                 "a GUI program: no console window beside it")

    def test_programs_import_only_dlls_that_windows_takes_from_its_own_folder(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                info = pe_file.PeFile(self.entry(program))
                imports = {d.lower() for d in info.imported_dlls()}
                self.assertIn("kernel32.dll", imports, "the import table was not read")
                self.assertFalse(imports & FORMERLY_IMPORTED)
                self.assertEqual(imports - KNOWN_DLLS - EXTRA_IMPORTS[program], set(), "outside the known set")
                if "comctl32.dll" in imports:
                    self.assertIn(COMMON_CONTROLS, info.manifest() or "",
                                  "comctl32 without the manifest's dependency comes from the search path")

    def test_programs_carry_the_project_version(self):
        resources = {}
        for program in PROGRAMS:
            with self.subTest(program=program):
                block = pe_file.PeFile(self.entry(program)).version_resource()
                self.assertIsNotNone(block, "no version resource")
                info = pe_file.parse_version_info(block)
                resources[program] = info
                self.assertEqual(info["file_version"], version_tuple(VERSION), "FILEVERSION")
                self.assertEqual(info["product_version"], version_tuple(VERSION), "PRODUCTVERSION")
                strings = info["strings"]
                for key in ["FileVersion", "ProductVersion"]:
                    self.assertTrue(strings.get(key, "").startswith(VERSION),
                                    "%s is %r" % (key, strings.get(key)))
                for key in ["ProductName", "FileDescription", "LegalCopyright"]:
                    self.assertTrue(strings.get(key, "").strip(), "%s is empty or missing" % key)
                self.assertEqual(strings.get("FileDescription"), DESCRIPTIONS[program])
                self.assertEqual(pe_file.PeFile(self.entry(program)).resource_languages(pe_file.RT_VERSION),
                                 [JAPANESE])
        if len(resources) == len(PROGRAMS):
            names = {r["strings"].get("ProductName") for r in resources.values()}
            self.assertEqual(len(names), 1, "the two programs name different products: %s" % names)

    def test_release_notes_name_this_version(self):
        raw = self.entry(CHANGELOG)
        self.assertTrue(raw.startswith(BOM))
        text = raw[len(BOM):].decode("utf-8")
        self.assertIn("## " + VERSION, text)
        with open(os.path.join(SOURCE, "CHANGELOG.md"), encoding="utf-8") as f:
            self.assertEqual(text.replace("\r\n", "\n"), f.read())

    def test_event_messages_are_compiled_into_the_program(self):
        # The MSI registers TavrinoLink.exe as the source's message file: every
        # id the program writes must have its Japanese text there, with the
        # place for the event's own text.
        sys.path.insert(0, os.path.join(SOURCE, "scripts"))
        info = pe_file.PeFile(self.entry("TavrinoLink.exe"))
        table = info.message_table()
        self.assertIsNotNone(table, "no message table")
        self.assertEqual(info.resource_languages(pe_file.RT_MESSAGETABLE), [JAPANESE])
        with open(os.path.join(SOURCE, "app", "event_messages.mc"), encoding="utf-8") as f:
            ids = [int(i) for i in re.findall(r"^MessageId=(\d+)", f.read(), re.M)]
        self.assertEqual(sorted(table), sorted(ids))
        for message_id, text in table.items():
            with self.subTest(id=message_id):
                self.assertIn("%1", text)
                self.assertRegex(text, r"[\u3040-\u30ff\u4e00-\u9fff]", "not Japanese")
        self.assertIn("メインウィンドウが見つかりません", table[1005])

    def test_guide_names_the_upgrade_code_and_every_event_id(self):
        # The roll-out sheet's detection rule and the event log's table are
        # what a management tool and an event collector are set up from.
        sys.path.insert(0, os.path.join(SOURCE, "scripts"))
        import package_msi
        with open(os.path.join(SOURCE, "docs", "ja", "admin-guide.md"), encoding="utf-8") as f:
            guide = f.read()
        self.assertIn("`%s`" % package_msi.UPGRADE_CODE, guide)
        with open(os.path.join(SOURCE, "app", "event_messages.mc"), encoding="utf-8") as f:
            ids = re.findall(r"^MessageId=(\d+)", f.read(), re.M)
        listed = re.findall(r"^\| (\d{4}) \| (?:エラー|警告) \|", guide, re.M)
        self.assertEqual(sorted(listed), sorted(ids))

    def test_msi_has_the_project_version_and_each_program_its_own(self):
        # Windows Installer replaces a program on upgrade by the File table's
        # version (wixl leaves it empty); Wine replaces it anyway, so only this
        # shows a regression.
        msi = self.zip_path[:-len(".zip")] + ".msi"
        self.assertTrue(os.path.isfile(msi), self.run_result.stderr)

        def table(name):
            out = subprocess.run(["msiinfo", "export", msi, name], capture_output=True, text=True, check=True)
            return [line.split("\t") for line in out.stdout.splitlines()[3:]]

        self.assertIn(["ProductVersion", VERSION], table("Property"))
        versions = {row[2]: (row[4], row[5]) for row in table("File") if row[2] in PROGRAMS}
        expected = ".".join(map(str, version_tuple(VERSION)))
        self.assertEqual(versions, {p: (expected, "1041") for p in PROGRAMS})


if __name__ == "__main__":
    SOURCE, BUILD, VERSION, WORK = sys.argv[1:5]
    del sys.argv[1:5]
    if not os.path.isfile(os.path.join(BUILD, "CMakeCache.txt")):
        print("no Windows build in %s: build it first (scripts/build.sh)" % BUILD, file=sys.stderr)
        sys.exit(1)
    unittest.main()
