"""Nothing taken on trust, under Wine with the demo application: the agent's
keyboard and mouse told by what they are (played through the X server, which
Wine takes as the devices), the last look just before the search press, a
field compared as a number, a field never searched unread, the window of
Tavrino's own program, and a pin left by a launch that was killed.

Every fault is one of the demo's options (demo/README.md); the agent's input
is xdotool on the bed's display, never SendInput.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from winebed.demo_app import HELD_MS, MAIN_CLASS, DemoApp
from winebed.link_helpers import VK_RETURN, LinkTestCase, filled, presses, typed

NUMBER = "0312345678"
MSG_AGENT_INPUT = ("連携中にキーボードかマウスが操作されたため、連携を中止しました。"
                   "電話番号 {番号} の顧客は手動で検索してください。")
MSG_FIELD_NOT_READ = ("電話番号欄の内容を読み取れなかったため、検索ボタンをクリックせずに中止しました。"
                      "電話番号 {番号} の顧客は手動で検索してください。")
MSG_FIELD_NOT_VERIFIABLE = ("電話番号欄の内容を確かめられないため、検索ボタンをクリックせずに中止しました。"
                            "電話番号 {番号} の顧客は手動で検索してください。何度も出るときは管理者に連絡してください。")
# A telephone control of a toolkit: an edit box whose class says nothing of it,
# so that the link cannot read it back.
PHONE_BOX = "TcxPhoneBox"


class TrustTestCase(LinkTestCase):
    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.bed.env, check=True, timeout=30)

    def stopped_with(self, link, demo, message):
        """The link's box names the number, Tavrino is unpinned under it and
        nothing was searched; the box is closed and the launch ends."""
        box = link.wait_error_box()
        self.assertEqual(box["texts"], [filled(message, NUMBER)])
        self.assertEqual(demo.events("search"), [], "searched")
        # A Tavrino still busy when the link stopped handles the unpin when it
        # answers again.
        self.bed.wait_for(lambda: not demo.window(MAIN_CLASS)["topmost"], timeout=20, what="Tavrino unpinned")
        self.bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(timeout=30), 0)


class AgentInput(TrustTestCase):
    def test_a_quick_tap_on_a_field_that_is_not_read_back_stops_the_link(self):
        demo = self.start_demo("--tel-class", PHONE_BOX)
        link = self.start_link(NUMBER)
        # Tapped, not held: down and up between two characters of the number.
        demo.wait_event("char", timeout=30)
        self.xdotool("key", "5")
        self.stopped_with(link, demo, MSG_AGENT_INPUT)

    def test_typing_while_the_search_press_waits_for_a_slow_tavrino_is_never_searched(self):
        # Tavrino busy after the last character, held so until the agent has
        # typed: the search press waits for it, and the agent types meanwhile.
        demo = self.start_demo("--hang-after-char", str(len(NUMBER)), "--hang-ms", HELD_MS)
        link = self.start_link(NUMBER)
        demo.wait_event("hang", state="on", timeout=30)
        self.xdotool("key", "9")
        demo.release_when_held("hang")
        self.stopped_with(link, demo, MSG_AGENT_INPUT)

    def test_a_held_caps_lock_is_a_mode_not_a_key_held(self):
        # Caps Lock held down through the whole link, as a mode key whose
        # state reads "down" while its mode is on: a whole link, no stop.
        demo = self.start_demo()
        self.xdotool("keydown", "Caps_Lock")
        try:
            link = self.start_link(NUMBER)
            self.assertEqual(link.wait(timeout=60), 0)
        finally:
            self.xdotool("keyup", "Caps_Lock")
            self.xdotool("key", "Caps_Lock")  # the mode off again, if the press turned it on
        self.assertEqual(typed(demo), NUMBER)
        self.assertEqual([e["tel"] for e in demo.events("search")], [NUMBER])


class FieldRead(TrustTestCase):
    def test_a_field_that_formats_the_number_is_searched_once_without_a_message(self):
        demo = self.start_demo("--tel-format")
        link = self.start_link(NUMBER)
        self.assertEqual(link.wait(timeout=60), 0)
        record = demo.wait_event("open", window="record")
        self.assertEqual(record["id"], "C001")
        self.assertEqual(len(demo.events("search")), 1)
        self.assertEqual(len(demo.events("clear")), 1, "typed again")

    def test_a_read_that_hangs_is_never_searched_unread(self):
        demo = self.start_demo("--tel-read-hang", "3000")
        link = self.start_link(NUMBER)
        self.stopped_with(link, demo, MSG_FIELD_NOT_READ)
        self.assertEqual(len(demo.events("read", state="hang")), 2, "read once more once Tavrino answered")

    def test_verify_2_searches_no_field_it_cannot_read(self):
        demo = self.start_demo("--tel-class", PHONE_BOX)
        link = self.start_link(NUMBER, VERIFY=2)
        self.stopped_with(link, demo, MSG_FIELD_NOT_VERIFIABLE)
        self.assertEqual(typed(demo), NUMBER)

    def test_verify_1_searches_a_field_it_cannot_read_as_before(self):
        demo = self.start_demo("--tel-class", PHONE_BOX)
        self.assertEqual(self.start_link(NUMBER).wait(timeout=60), 0)
        self.assertEqual([e["tel"] for e in demo.events("search")], [NUMBER])


class WhichTavrino(TrustTestCase):
    def test_another_programs_window_with_tavrinos_texts_on_top_is_passed_over(self):
        real = self.start_demo()
        folder = tempfile.mkdtemp(prefix="tavrino-other-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        copy = os.path.join(folder, "OtherProgram.exe")
        shutil.copy2(self.bed.exe("TavrinoDemo.exe"), copy)
        # Started last, so in front of the real one, at the same place.
        other = DemoApp(self.bed, exe=copy)
        self.on_end(other.close)
        self.assertEqual(self.bed.windows(children=False)[0]["hwnd"], other.main)
        log = os.path.join(folder, "link.log")
        link = self.start_link(NUMBER, PROCESS="tavrinodemo.EXE", LOG_FILE="Z:" + log.replace("/", "\\"))
        code = link.wait(timeout=60)
        if code != 0 or os.environ.get("SHOW_LOG"):
            print(open(log, encoding="utf-8").read())
        self.assertEqual(code, 0)
        self.assertEqual([e["tel"] for e in real.events("search")], [NUMBER])
        self.assertEqual(other.events("search"), [])
        self.assertEqual(other.events("char"), [])
        self.assertNotIn("on", [e["state"] for e in other.events("topmost")], "the other program was pinned")
        self.assertEqual([p for p in presses(other) if p[0] != "foreign"], [], "pressed on the other program")


class KilledLaunch(TrustTestCase):
    def test_a_launch_killed_while_another_waits_leaves_no_pin_behind(self):
        # The first launch pinned Tavrino and waits for a character Tavrino
        # does not take; the second waits for its turn.
        demo = self.start_demo("--hang-after-char", "3", "--hang-ms", HELD_MS)
        first = self.start_link(NUMBER)
        first.wait_in_line()
        demo.wait_event("hang", state="on", timeout=30)
        self.assertTrue(demo.window(MAIN_CLASS)["topmost"])
        second = self.start_link("0662345678")
        second.wait_in_line()
        first.kill()
        demo.release()
        self.assertEqual(second.wait(timeout=60), 0)
        self.assertEqual(demo.events("search")[-1]["tel"], "0662345678")
        self.assertFalse(demo.window(MAIN_CLASS)["topmost"], "left top-most")


if __name__ == "__main__":
    unittest.main()
