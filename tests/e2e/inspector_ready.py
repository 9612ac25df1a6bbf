"""TavrinoLinkCheck.exe says when a PC will not link although Tavrino is found.

A STOP_STEP left in the settings file halts every link without a message; a
settings file saved as UTF-8 turns its captions into mojibake, and the link
says only that Tavrino is not running; a control under a point that is not
the one [CONTROLS] names stops the link before that press; VERIFY=2 with no
field to read back never searches; a [TARGET] PROCESS that is not Tavrino's
program finds no Tavrino. Each gives the
result 準備未完了 and exit code 5, where 0 would let the roll-out pass the PC.
"""

import os
import shutil
import tempfile
import unittest

from winebed.demo_app import DEMO_CONTROLS, DemoApp, write_settings
from winebed import WineBed

BOM = "\ufeff"
NOT_READY = 5


class InspectorReadiness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.folder = tempfile.mkdtemp(prefix="tavrino-ready-")
        cls.exe = os.path.join(cls.folder, "TavrinoLinkCheck.exe")
        shutil.copy(cls.bed.exe("TavrinoLinkCheck.exe"), cls.exe)

    @classmethod
    def tearDownClass(cls):
        cls.bed.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def check(self, demo_options, encoding=None, **settings):
        """(exit code, report) of the check against a demo started with `demo_options`."""
        path = write_settings(self.folder, **settings)
        if encoding:
            with open(path, "rb") as f:
                text = f.read().decode("cp932")
            with open(path, "wb") as f:
                f.write(text.encode(encoding))
        demo = DemoApp(self.bed, *demo_options)
        try:
            code, out, _ = self.bed.run(self.exe, ["--no-overlay", "--no-wait"], timeout=60)
        finally:
            demo.close()
        return code, out.lstrip(BOM).replace("\r\n", "\n")

    def test_each_reason_a_pc_will_not_link_has_its_own_result(self):
        cases = [
            ("ready", ["--open-search"], None, {}, 0, "■ 結果: OK"),
            ("ready with [CONTROLS]", ["--open-search"], None, DEMO_CONTROLS, 0, "部品  OK  [CONTROLS] のとおりです"),
            ("STOP_STEP=3", ["--open-search"], None, {"STOP_STEP": 3}, NOT_READY,
             "STOP_STEP=3 のため、すべての連携が「3 電話番号欄」でポインターを止め"),
            ("saved as UTF-8", ["--open-search"], "utf-8", {}, NOT_READY, "設定ファイルが UTF-8 で保存されているようです"),
            ("saved as UTF-8 with a mark", ["--open-search"], "utf-8-sig", {}, NOT_READY,
             "「ANSI」(Shift-JIS) を選んで保存し直してください"),
            ("VERIFY=2 with the telephone point off the field", ["--open-search"], None,
             {"VERIFY": 2, "TEL_POS_X": 20}, NOT_READY, "[CHECK] VERIFY=2 ですが、TEL_POS の位置に読み取れる"),
            ("PROCESS names another program", ["--open-search"], None, {"TARGET_PROCESS": "Other.exe"}, NOT_READY,
             '[TARGET] PROCESS="Other.exe" と違います'),
            ("a moved layout", ["--open-search", "--moved-layout"], None, DEMO_CONTROLS, NOT_READY,
             '部品  NG  [CONTROLS] では クラス "Button"、表示名 "検索(&F)" ですが、位置の下は'),
        ]
        for what, options, encoding, settings, code, line in cases:
            with self.subTest(what):
                got, report = self.check(options, encoding, **settings)
                self.assertEqual(got, code, report)
                self.assertIn(line, report)
                if code == NOT_READY:
                    self.assertIn("■ 結果: 準備未完了  この PC では連携できません (■ 連携の準備)。(終了コード 5)", report)


if __name__ == "__main__":
    unittest.main()
