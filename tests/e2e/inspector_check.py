"""TavrinoLinkCheck.exe under Wine against the demo application.

The inspector must name the windows and click points TavrinoLink would use,
quote TavrinoLink's own message for each lookup that fails (listing the
visible top-level windows when the main window is not found), flag a point
that misses its window, show its markers only for the time it was given, keep
a caller's number and record out of the report, write a report that Notepad
reads as UTF-8, and name the version of the TavrinoLink.exe beside it.
"""

import os
import re
import shutil
import tempfile
import time
import unittest

from winebed.demo_app import DemoApp, run_link
from winebed import REPO, WineBed

DEMO_INI = os.path.join(REPO, "demo", "TavrinoLink.demo.ini")
MESSAGES_H = os.path.join(REPO, "driver", "messages.h")

# Extended styles the markers' window must carry: top-most, layered,
# click-through, no taskbar button, never activated.
WS_EX_TOPMOST = 0x00000008
WS_EX_TRANSPARENT = 0x00000020
WS_EX_TOOLWINDOW = 0x00000080
WS_EX_LAYERED = 0x00080000
WS_EX_NOACTIVATE = 0x08000000
OVERLAY_CLASS = "TavrinoLinkCheckMarkers"
BOM = "\ufeff"


def driver_messages():
    """The link's messages, read from the driver so the test cannot drift."""
    with open(MESSAGES_H, encoding="utf-8") as f:
        return dict(re.findall(r'(kMessage\w+)\[\] = "([^"]+)"', f.read()))


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(TavrinoLink VERSION ([0-9.]+)", f.read()).group(1)


def hexh(hwnd):
    return "0x%08X" % hwnd


class InspectorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.messages = driver_messages()
        cls.folder = tempfile.mkdtemp(prefix="tavrino-inspector-")
        # A copy beside its own TavrinoLink.ini, for the default location.
        cls.exe = os.path.join(cls.folder, "TavrinoLinkCheck.exe")
        shutil.copy(cls.bed.exe("TavrinoLinkCheck.exe"), cls.exe)

    @classmethod
    def tearDownClass(cls):
        cls.bed.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def tearDown(self):
        self.stop_demo()

    # -- helpers ---------------------------------------------------------
    demo = None

    def start_demo(self, *args):
        """The demo once it says it is ready (its screens made and shown, not
        merely its main window found); the last one's windows are gone."""
        self.demo = DemoApp(self.bed, *args)
        self.main = self.demo.main
        return self.main

    def stop_demo(self):
        if self.demo is not None:
            self.demo.close()
            self.demo = None
            self.bed.wait_for(lambda: not self.find("TfrmTavrinoMain", "-"), what="the demo to end")

    def find(self, cls, caption, parent=None):
        args = ["find", cls, caption] + ([str(parent)] if parent is not None else [])
        return self.bed.probe(*args)[0]["hwnd"]

    def rect(self, hwnd):
        return next(w for w in self.bed.probe("tree", hwnd) if w["hwnd"] == hwnd)["rect"]

    def settings(self, name="TavrinoLink.ini", **overrides):
        """The demo's settings file with some keys replaced, in code page 932."""
        with open(DEMO_INI, encoding="cp932") as f:
            text = f.read()
        for key, value in overrides.items():
            text, count = re.subn(r"(?m)^%s=.*$" % key, "%s=%s" % (key, value), text)
            self.assertEqual(count, 1, key)
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="cp932", newline="\r\n") as f:
            f.write(text)
        return "Z:" + path.replace("/", "\\")

    def inspect(self, *args):
        """(exit code, report) with the byte-order mark taken off (test_report_file checks it)."""
        code, out, err = self.bed.run(self.exe, list(args), timeout=60)
        if out.startswith(BOM):
            out = out[1:]
        return code, out.replace("\r\n", "\n")

    def section(self, report, title):
        match = re.search(r"^■ %s.*?(?=^■|\Z)" % re.escape(title), report, re.S | re.M)
        self.assertIsNotNone(match, "no section %s in\n%s" % (title, report))
        return match.group(0)

    # -- tests -----------------------------------------------------------
    def test_correct_settings_name_every_window_and_point(self):
        main = self.start_demo("--open-search")
        self.settings()  # TavrinoLink.ini beside the copied exe: no argument needed
        code, report = self.inspect("--no-overlay")
        self.assertEqual(code, 0, report)

        self.assertTrue(report.startswith("TavrinoLinkCheck %s " % project_version()), report)
        mdi = self.find("MDIClient", "-", main)
        menu = self.find("TfrmMainMenu", "メインメニュー", mdi)
        search = self.find("TfrmCustomerSearch", "顧客検索", mdi)
        lookups = self.section(report, "ウィンドウの検出")
        for hwnd in (main, mdi, menu, search):
            self.assertIn("OK  " + hexh(hwnd), lookups)
        self.assertNotIn("NG", lookups)

        # Each point: the frame's top-left plus the demo's offset, landing on
        # the control the offset was measured for.
        menu_rect, search_rect = self.rect(menu), self.rect(search)
        points = self.section(report, "クリック位置")
        expected = [
            ("1 メインメニューのボタン", menu_rect, (154, 107), "メインメニューの子", self.find("Button", "顧客検索(&S)", menu)),
            ("2 クリアボタン", search_rect, (79, 151), "検索画面の子", self.find("Button", "クリア(&C)", search)),
            ("3 電話番号欄", search_rect, (244, 56), "検索画面の子", self.find("Edit", "-", search)),
            ("4 検索ボタン", search_rect, (209, 151), "検索画面の子", self.find("Button", "検索(&F)", search)),
        ]
        for label, frame, (dx, dy), where, control in expected:
            with self.subTest(point=label):
                x, y = frame[0] + dx, frame[1] + dy
                self.assertIn("  %s: 画面 (%d, %d) = " % (label, x, y), points)
                self.assertRegex(points, r"%s: 画面 .*\n    OK  %s %s " % (re.escape(label), where, hexh(control)))

        tree = self.section(report, "MDI 領域の中のウィンドウ")
        self.assertIn('クラス "TfrmCustomerSearch"  キャプション "顧客検索"', tree)
        self.assertIn('    %s  クラス "Button"  キャプション "顧客検索(&S)"' % hexh(self.find("Button", "顧客検索(&S)", menu)), tree)
        self.assertIn("問題は見つかりませんでした。", report)

    def test_each_failure_is_reported_with_tavrinolinks_message(self):
        m = self.messages
        cases = [
            # (name, demo options, settings overrides, exit code, message, text the report must show)
            ("wrong main class", ["--open-search"], {"MAIN_CLASS": "TfrmTavrinoMian"}, 1,
             m["kMessageStartTavrino"], 'クラス "TfrmTavrinoMain"  キャプション "タヴリノ"'),
            ("wrong main caption", ["--open-search"], {"MAIN_CAPTION": "タブリノ"}, 1,
             m["kMessageStartTavrino"], 'クラス "TfrmTavrinoMain"  キャプション "タヴリノ"'),
            ("no MDI client", ["--no-mdi-client"], {}, 1, m["kMessageNoMdiClient"], "[2] MDI 領域"),
            ("wrong menu class", ["--open-search"], {"MENU_CLASS": "TfrmMenu"}, 1,
             m["kMessageUnknownMenuState"], "NG  0 個"),
            ("menu counted only as a grandchild", ["--menus", "0", "--menu-grandchildren", "1"], {}, 1,
             m["kMessageOpenMainMenu"], "深さ 2"),
            ("wrong menu caption", [], {"MENU_CAPTION": "メニュー"}, 1,
             m["kMessageOpenMainMenu"], '名前の近い子ウィンドウ'),
            ("search screen missing", ["--menus", "2"], {}, 1, m["kMessageBackToMainMenu"], "[5] 検索画面"),
            ("wrong search caption", ["--menus", "2", "--open-search"], {"FIND_CAPTION": "顧客検索画面"}, 1,
             m["kMessageBackToMainMenu"], 'キャプション "顧客検索"'),
        ]
        for name, demo_args, overrides, exit_code, message, shown in cases:
            with self.subTest(name):
                self.start_demo(*demo_args)
                code, report = self.inspect("--no-overlay", self.settings("case.ini", **overrides))
                self.stop_demo()
                self.assertEqual(code, exit_code, report)
                self.assertIn("TavrinoLink のメッセージ: 「%s」" % message, report)
                self.assertIn("■ 結果: NG  TavrinoLink は「%s」と表示して止まります。" % message, report)
                self.assertIn(shown, report)

    def test_points_that_miss_their_window_are_flagged(self):
        cases = [
            # The telephone field's offset lands beside the search window, on
            # the main window's grey MDI area.
            ("telephone field outside the search window", {"TEL_POS_X": "600"}, "3 電話番号欄",
             "NG  タヴリノのウィンドウの外です。|NG  検索画面の外の "),
            ("menu button off every screen", {"MENU_BUTTON_POS_X": "5000"}, "1 メインメニューのボタン",
             "NG  どの画面の上にもありません。"),
        ]
        self.start_demo("--open-search")
        for name, overrides, label, verdict in cases:
            with self.subTest(name):
                code, report = self.inspect("--no-overlay", self.settings("case.ini", **overrides))
                self.assertEqual(code, 2, report)
                block = re.search(r"  %s: 画面 .*\n(    .*\n)+" % re.escape(label), report).group(0)
                self.assertIn("    NG  ", block)
                if verdict:
                    self.assertRegex(block, verdict)
                self.assertIn("■ 結果: NG  正しいウィンドウに当たらないクリック位置があります。(終了コード 2)", report)

    def test_two_points_on_one_control_are_pointed_out(self):
        # Inside the search window, so not a miss; but the search button's
        # offset copied from the telephone field's is the typical slip.
        self.start_demo("--open-search")
        code, report = self.inspect("--no-overlay", self.settings("case.ini", FIND_BUTTON_POS_Y="56"))
        search = self.find("TfrmCustomerSearch", "顧客検索", self.find("MDIClient", "-", self.main))
        edit = self.find("Edit", "-", search)
        self.assertEqual(code, 0, report)
        self.assertIn("  注意  3 電話番号欄 と 4 検索ボタン が同じ部品 %s " % hexh(edit), report)

    def test_search_screen_not_yet_open_is_left_unchecked(self):
        self.start_demo()
        code, report = self.inspect("--no-overlay", self.settings("case.ini"))
        self.assertEqual(code, 3, report)
        self.assertIn("検索画面はまだ開いていません。", report)
        self.assertIn("  1 メインメニューのボタン: 画面", report)
        self.assertNotIn("  2 クリアボタン: 画面", report)

    def test_markers_are_shown_for_their_time_then_gone(self):
        self.start_demo("--open-search")
        path = self.settings("case.ini")
        started = time.monotonic()
        with tempfile.TemporaryFile() as out:
            inspector = self.bed.start(self.exe, ["--seconds", "6", path], stdout=out)
            overlay = self.bed.wait_for(
                lambda: [w for w in self.bed.windows(children=False) if w["class"] == OVERLAY_CLASS],
                what="the markers")[0]
            flags = WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE
            self.assertEqual(overlay["exstyle"] & flags, flags, hex(overlay["exstyle"]))
            self.assertTrue(overlay["visible"])
            self.assertEqual(overlay["rect"], [0, 0, 1280, 1024])
            # Click-through and never activated: the demo keeps the foreground.
            self.assertNotEqual(self.bed.probe("foreground")[0]["hwnd"], overlay["hwnd"])
            if os.environ.get("TAVRINO_INSPECTOR_SHOT"):
                self.bed.screenshot(os.environ["TAVRINO_INSPECTOR_SHOT"])

            self.bed.wait_for(lambda: not [w for w in self.bed.windows(children=False)
                                           if w["class"] == OVERLAY_CLASS], timeout=30, what="the markers to go")
            self.assertGreaterEqual(time.monotonic() - started, 6.0)
            self.assertEqual(inspector.wait(timeout=30), 0)
            out.seek(0)
            self.assertIn("クリック位置の印を 6 秒間表示します。", out.read().decode("utf-8"))

    def test_missing_main_window_lists_the_visible_top_level_windows(self):
        main = self.start_demo("--open-search")
        cases = [
            # (name, settings overrides, a near miss is offered)
            ("class misspelt", {"MAIN_CLASS": "TfrmTavrinoMian"}, True),
            ("nothing like it: a settings file nobody has filled in yet",
             {"MAIN_CLASS": "", "MAIN_CAPTION": ""}, False),
        ]
        visible = {w["hwnd"] for w in self.bed.windows(children=False) if w["visible"]}
        for name, overrides, near_miss in cases:
            with self.subTest(name):
                code, report = self.inspect("--no-overlay", self.settings("case.ini", **overrides))
                self.assertEqual(code, 1, report)
                listing = re.search(r"表示されているトップレベルウィンドウ.*\n.*\n((        .*\n)+)", report)
                self.assertIsNotNone(listing, report)
                lines = listing.group(1).splitlines()
                self.assertIn('        %s  クラス "TfrmTavrinoMain"  キャプション "タヴリノ"  プロセス "TavrinoDemo.exe"'
                              % hexh(main), lines)
                # Only what the administrator can see on the screen.
                listed = {int(line.split()[0], 16) for line in lines}
                self.assertLessEqual(listed, visible, report)
                self.assertEqual("名前の近いトップレベルウィンドウはありません。" not in report, near_miss, report)

    def test_caller_data_stays_out_of_the_report(self):
        # A real link leaves the caller's number in the telephone field and
        # opens the caller's record; then another number is half typed.
        self.start_demo("--open-search")
        code, _ = run_link(self.bed, "0312345678")
        self.assertEqual(code, 0)
        mdi = self.find("MDIClient", "-", self.main)
        record = self.bed.wait_for(lambda: self.find("TfrmCustomerRecord", "-", mdi), what="the record")
        search = self.find("TfrmCustomerSearch", "顧客検索", mdi)
        # The telephone field, then the name field; what they hold shows only
        # through a WM_GETTEXT, which the report's counts below stand for.
        edits = [w for w in self.bed.probe("tree", search) if w["class"] == "Edit"]
        record_texts = [w["caption"] for w in self.bed.probe("tree", record)[1:]]
        self.assertIn("東京都千代田区丸の内一丁目1番1号", record_texts)

        code, report = self.inspect("--no-overlay", self.settings("case.ini"))
        self.assertEqual(code, 0, report)
        for data in ["0312345678", "03-1234-5678", "C001", "ヤマダ", "東京都", "様の顧客情報を開きました"]:
            self.assertNotIn(data, report)
        tree = self.section(report, "MDI 領域の中のウィンドウ")
        self.assertIn('%s  クラス "Edit"  テキスト 10 文字' % hexh(edits[0]["hwnd"]), tree)
        self.assertIn('%s  クラス "Edit"  テキスト 5 文字' % hexh(edits[1]["hwnd"]), tree)
        self.assertIn('クラス "Button"  キャプション "検索(&F)"', tree)
        self.assertIn('クラス "Static"  テキスト 4 文字', tree)  # 電話番号, a label
        self.assertRegex(report, r"3 電話番号欄: .*\n    OK  検索画面の子 %s  クラス \"Edit\"  テキスト 10 文字 に当たります。"
                         % hexh(edits[0]["hwnd"]))
        # The caption of an MDI child is what MENU_CAPTION and FIND_CAPTION are
        # copied from, so it is shown, even where Tavrino puts the name in it.
        name_lines = [line for line in report.splitlines() if "山田" in line]
        self.assertEqual(len(name_lines), 1, report)
        self.assertTrue(name_lines[0].startswith(
            '  %s  クラス "TfrmCustomerRecord"  キャプション "顧客情報 - 山田　太郎"  ' % hexh(record)), report)

    def test_report_file_reads_as_utf8_in_notepad(self):
        self.start_demo("--open-search")
        path = self.settings("case.ini")
        cases = [
            # (name, what the file holds before, a byte-order mark expected)
            ("new file, as with >", b"", True),
            ("appended to a file with text, as with >>", "前の実行\r\n".encode("utf-8"), False),
        ]
        for name, before, mark in cases:
            with self.subTest(name), tempfile.TemporaryFile() as out:
                out.write(before)
                out.flush()
                inspector = self.bed.start(self.exe, ["--no-overlay", path], stdout=out)
                self.assertEqual(inspector.wait(timeout=60), 0)
                out.seek(0)
                data = out.read()[len(before):]
                self.assertEqual(data.startswith(b"\xef\xbb\xbf"), mark, data[:40])
                text = data.decode("utf-8")
                self.assertEqual(text.count(BOM), 1 if mark else 0)
                self.assertTrue(text.lstrip(BOM).startswith("TavrinoLinkCheck "), text[:80])
                self.assertNotIn("\n", text.replace("\r\n", ""))  # CRLF throughout, as Notepad writes

    def test_header_names_the_version_of_the_link_program_beside_it(self):
        link = os.path.join(self.folder, "TavrinoLink.exe")
        cases = [
            ("absent", None, "TavrinoLink.exe が見つかりません (点検ツールと同じフォルダーに置きます)。"),
            ("the real one", self.bed.exe("TavrinoLink.exe"), "TavrinoLink.exe %s" % project_version()),
            ("a program without a version", self.bed.exe("probe.exe"), "TavrinoLink.exe のバージョンを読み取れません。"),
            ("not a program at all", os.path.join(REPO, "demo", "TavrinoLink.demo.ini"),
             "TavrinoLink.exe のバージョンを読み取れません。"),
        ]
        try:
            for name, source, line in cases:
                with self.subTest(name):
                    if source:
                        shutil.copy(source, link)
                    _, report = self.inspect("--no-overlay", self.settings("case.ini"))
                    self.assertEqual(report.splitlines()[1], line, report)
        finally:
            if os.path.exists(link):
                os.remove(link)

    def test_command_line(self):
        code, usage = self.inspect("--help")
        self.assertEqual(code, 0)
        for option in ("--pick", "F8", "F10", "--seconds N", "--no-overlay", "--no-wait", "設定ファイル", "UTF-8", "64"):
            self.assertIn(option, usage)
        for args in (["--seconds"], ["--seconds", "abc"], ["--colour"], ["a.ini", "b.ini"]):
            with self.subTest(args=args):
                code, out, err = self.bed.run(self.exe, args)
                self.assertEqual(code, 64)
                self.assertIn("使い方: TavrinoLinkCheck.exe", err)


if __name__ == "__main__":
    unittest.main()
