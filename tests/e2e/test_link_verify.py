"""The right record or none, under Wine with the demo application: the link
reads the telephone field back before the search press and types the number
once more when the field does not hold it; a field that still does not hold
it is never searched; a record window of Tavrino's own left over the menu
button is sent behind the menu, never pressed.

Every fault is one of the demo's options (demo/README.md).
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from test_link_log import read_blocks, windows_path
from winebed.demo_app import MAIN_CLASS
from winebed.link_helpers import STEP_MENU_BUTTON, VK_RETURN, LinkTestCase, filled, presses, typed

NUMBER = "0312345678"
FULL_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnSearch"]
RETYPED_SEQUENCE = ["btnOpenSearch", "btnClear", "edtTel", "btnClear", "edtTel", "btnSearch"]
MSG_COVERED = ("{ボタン}の上にタヴリノの別の画面が重なっているため、クリックせずに中止しました。"
               "電話番号 {番号} の顧客は手動で検索してください。")
MSG_AGENT_INPUT = ("連携中にキーボードかマウスが操作されたため、連携を中止しました。"
                   "電話番号 {番号} の顧客は手動で検索してください。")
MSG_FIELD_MISMATCH = ("電話番号欄に番号を正しく入力できなかったため、検索ボタンをクリックせずに中止しました。"
                      "電話番号 {番号} の顧客は手動で検索してください。")
# The menu button of the demo's main menu on the screen (the main window at
# 40, 30, the menu at 10, 10 in its MDI area, MENU_BUTTON_POS 154, 107).
MENU_BUTTON_ON_SCREEN = (210, 172)


def injected(*targets):
    return [(t, "client", "1") for t in targets]


class FieldCheck(LinkTestCase):
    def test_a_field_that_lost_or_gained_a_character_is_typed_again_and_the_right_record_opens(self):
        cases = [
            ("a lost character", ("--lose-char", "3")),
            ("a stray key", ("--stray-key-after-char", "4")),
        ]
        for what, options in cases:
            with self.case(fault=what):
                demo = self.start_demo(*options)
                self.assertEqual(self.start_link(NUMBER).wait(), 0)
                record = demo.wait_event("open", window="record")
                self.assertEqual(record["id"], "C001")
                # One search, with the number and nothing else in the field.
                self.assertEqual([e["tel"] for e in demo.events("search")], [NUMBER])
                self.assertEqual(presses(demo), injected(*RETYPED_SEQUENCE))
                self.assertEqual(typed(demo), NUMBER * 2)
                self.assertEqual([e["state"] for e in demo.events("topmost")], ["off", "on", "off"])

    def test_the_log_says_what_the_check_found_and_never_the_fields_text(self):
        folder = tempfile.mkdtemp(prefix="tavrino-log-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = os.path.join(folder, "TavrinoLink.log")
        cases = [
            ((), {}, "  note: telephone field: matched"),
            (("--lose-char", "3"), {}, "  note: telephone field: retyped and matched"),
            (("--tel-max-length", "8"), {}, "  note: telephone field: differed again; search button not pressed"),
            ((), {"VERIFY": 0}, "  note: telephone field: not verified (VERIFY=0)"),
        ]
        for options, settings, note in cases:
            with self.case(options=options, settings=settings):
                self.start_demo(*options)
                link = self.start_link(NUMBER, LOG_FILE=windows_path(log), **settings)
                if "differed" in note:
                    link.wait_error_box()
                    self.bed.probe("key", VK_RETURN)
                self.assertEqual(link.wait(), 0)
                block = read_blocks(log)[-1]
                self.assertIn(note, block)
                # What the field held (a part of the number) never shows.
                self.assertNotIn(NUMBER[:8], "\n".join(block))

    def test_a_field_too_short_for_the_number_is_never_searched(self):
        demo = self.start_demo("--tel-max-length", "8")
        link = self.start_link(NUMBER)
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [filled(MSG_FIELD_MISMATCH, NUMBER)])
        self.assertEqual(demo.events("search"), [], "searched with what the field held")
        self.assertEqual(presses(demo), injected(*RETYPED_SEQUENCE[:-1]))
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)

    def test_a_healthy_field_is_typed_once(self):
        demo = self.start_demo()
        self.assertEqual(self.start_link(NUMBER).wait(), 0)
        self.assertEqual(demo.wait_event("open", window="record")["id"], "C001")
        self.assertEqual(presses(demo), injected(*FULL_SEQUENCE))
        self.assertEqual(typed(demo), NUMBER)

    def test_verify_0_searches_whatever_the_field_holds(self):
        # For a Tavrino whose field reformats what is typed: the link then
        # presses search as it always did.
        demo = self.start_demo("--tel-max-length", "8")
        self.assertEqual(self.start_link(NUMBER, VERIFY=0).wait(), 0)
        search = demo.wait_event("search")
        self.assertEqual(search["tel"], NUMBER[:8])
        self.assertEqual(presses(demo), injected(*FULL_SEQUENCE))


class PressTarget(LinkTestCase):
    def test_a_record_left_over_the_menu_button_is_never_pressed(self):
        demo = self.start_demo("--record-over", "%d,%d" % MENU_BUTTON_ON_SCREEN)
        left_open = demo.wait_event("open", window="record")
        self.assertEqual(left_open["id"], "C002")
        self.assertEqual(demo.window_at("TfrmCustomerRecord", *MENU_BUTTON_ON_SCREEN)["class"], "TfrmCustomerRecord")

        self.assertEqual(self.start_link(NUMBER).wait(), 0)
        opened = demo.wait_event("open", window="record", id="C001")
        self.assertEqual(opened["name"], "山田　太郎")
        # The menu was brought in front of the record, then pressed.
        self.assertEqual(presses(demo), injected(*FULL_SEQUENCE))
        self.assertEqual(demo.events("command", target="btnOpenSearch")[0]["target"], "btnOpenSearch")


    def test_a_record_that_stays_in_front_stops_the_link_before_the_menu_button(self):
        demo = self.start_demo("--record-over", "%d,%d" % MENU_BUTTON_ON_SCREEN, "--record-stays-in-front")
        demo.wait_event("open", window="record", stays="front")
        link = self.start_link(NUMBER)
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [filled(MSG_COVERED, NUMBER, STEP_MENU_BUTTON)])
        self.assertEqual(presses(demo), [], "pressed")
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)


class AgentInput(LinkTestCase):
    def test_a_key_pressed_while_the_number_is_typed_stops_the_link_before_the_search(self):
        demo = self.start_demo()
        link = self.start_link(NUMBER)
        # A real key of the X display, not an injected one: Shift, so that
        # nothing reaches the telephone field and only the watch on the
        # agent's input can see it. Held down from the link's first character
        # until the link has stopped, as a key being typed is held.
        demo.wait_event("char", timeout=30)
        subprocess.run(["xdotool", "keydown", "shift"], env=self.bed.env, check=True, timeout=20)
        try:
            box = link.wait_error_box()
        finally:
            subprocess.run(["xdotool", "keyup", "shift"], env=self.bed.env, check=True, timeout=20)
        self.assertEqual(box["texts"], [filled(MSG_AGENT_INPUT, NUMBER)])
        self.assertEqual(demo.events("search"), [], "searched")
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "still pinned under the message")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=20), 0)


if __name__ == "__main__":
    unittest.main()
