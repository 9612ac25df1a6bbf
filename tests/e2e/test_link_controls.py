"""[CONTROLS] under Wine: the control under each point compared before each press.

After an update of Tavrino's moves its buttons (the demo's --moved-layout: a
削除 button where 検索 was), a press at the old offset lands on whatever is
there now, inside the search screen, where every other check passes. With
the controls the calibration found written into [CONTROLS], the link stops
before that press with the pin released and a message that names the point
and the number; a calibrated [CONTROLS] links as before.
"""

import unittest

from winebed.demo_app import DEMO_CONTROLS, MAIN_CLASS
from winebed.link_helpers import STEP_SEARCH_BUTTON, VK_RETURN, LinkTestCase, filled, presses, typed

NUMBER = "0312345678"
MSG_CONTROL_CHANGED = ("{ボタン}の位置にある部品が設定と違うため、クリックせずに中止しました。"
                       "タヴリノの画面の配置が変わった可能性があります。管理者に設定の確認を依頼し、"
                       "電話番号 {番号} の顧客は手動で検索してください。")


def pressed_controls(demo):
    return [target for target, _, _ in presses(demo)]


class CalibratedControls(LinkTestCase):
    def test_a_calibrated_controls_section_links(self):
        demo = self.start_demo()
        link = self.start_link(NUMBER, **DEMO_CONTROLS)
        self.assertEqual(link.wait(), 0)
        self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
        self.assertEqual(pressed_controls(demo), ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"])
        self.assertEqual(typed(demo), NUMBER)

    def test_a_moved_layout_never_presses_delete(self):
        cases = [
            # Without [CONTROLS] the link presses what lies at the old point,
            # as it always did: the fault the section is for.
            ("without [CONTROLS]", {}, None),
            ("with [CONTROLS]", DEMO_CONTROLS, filled(MSG_CONTROL_CHANGED, NUMBER, STEP_SEARCH_BUTTON)),
        ]
        for what, settings, message in cases:
            with self.case(settings=what):
                demo = self.start_demo("--moved-layout")
                link = self.start_link(NUMBER, **settings)
                if message is None:
                    self.assertEqual(link.wait(), 0)
                    demo.wait_event("delete")
                    self.assertEqual(pressed_controls(demo)[-1], "btnDelete")
                    continue
                box = link.wait_error_box()
                self.assertEqual(box["texts"], [message])
                self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
                self.assertEqual(pressed_controls(demo), ["btnOpenSearch", "btnClear", "edtTel"])
                self.assertEqual(demo.events("delete"), [])
                self.assertEqual(demo.events("search"), [])
                self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(timeout=20), 0)
                self.assertEqual(demo.events("delete"), [], "deleted after the message")


if __name__ == "__main__":
    unittest.main()
