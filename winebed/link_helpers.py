"""Helpers for the end-to-end tests of TavrinoLink.exe (tests/e2e/test_link_*.py).

    with WineBed() as bed:
        link = Link(bed, "0312345678", AUTO_LINK=0)   # started, not waited for
        box = link.wait_error_box()                    # the box's window and texts
        bed.probe("key", VK_RETURN)
        self.assertEqual(link.wait(), 0)

Each Link runs a copy of the real exe from a temporary folder of its own with
a TavrinoLink.ini beside it (the demo settings file with some keys changed),
so the exe finds its settings by its own file-location rule. With several
launches running at once, a Link tells its own windows by the number its
panel shows.
"""

import contextlib
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from winebed.demo_app import DemoApp, link_folder
from winebed import SCREEN, WineBed

# The texts the user sees, exactly as the program must show them.
PROGRAM_TITLE = "電話連携"
PROMPT_CAPTION = "タヴリノ連携"
PROMPT_QUESTION = "タヴリノで次の顧客情報を開きますか？"
PROMPT_TEL_LABEL = "電話番号"
YES_TEXT, NO_TEXT = "はい(&Y)", "いいえ(&N)"
ERROR_CAPTION = "エラー"
ERROR_BOX_CLASS = "TavrinoErrorBox"
MSG_NO_NUMBER = "電話番号が渡されていません。"
MSG_NO_TAVRINO = "電話連携するにはタヴリノを起動してください。"
MSG_NO_MDI_CLIENT = "タヴリノの子画面(MDIClient)を取得できませんでした。"
MSG_MENU_COUNT = "タヴリノの仕様が変わって連携できません。"
MSG_NO_SEARCH = "タヴリノのメインメニューに戻ってください。"
# Messages of a link that stopped before it was done, with the placeholders of
# driver/messages.h: filled(MSG_POINT_OFF_TAVRINO, "0312345678", STEP_SEARCH_BUTTON).
MSG_NUMBER_REFUSED = ("電話番号「{番号}」は入力できない文字を含むか、長すぎます。"
                      "この電話の顧客は手動で検索し、電話システムの設定について管理者に連絡してください。")
MSG_POINT_OFF_TAVRINO = ("{ボタン}の位置がほかのプログラムの画面に隠れているか、タヴリノの画面の外にあるため、"
                         "クリックせずに中止しました。電話番号 {番号} の顧客は手動で検索してください。"
                         "何度も出るときは管理者に連絡してください。")
MSG_SCREEN_CHANGED = ("タヴリノの画面が変わったため、{ボタン}をクリックせずに中止しました。"
                      "電話番号 {番号} の顧客は手動で検索してください。")
STEP_MENU_BUTTON, STEP_CLEAR_BUTTON = "メインメニューのボタン", "クリアボタン"
STEP_TEL_FIELD, STEP_SEARCH_BUTTON = "電話番号欄", "検索ボタン"
# Messages that name the caller who was not opened: see naming().
MSG_NOT_RESPONDING = "タヴリノが応答していません。電話番号 {番号} の顧客は、タヴリノが応答してから手動で検索してください。"
MSG_STOPPED_RESPONDING = ("入力の途中でタヴリノが応答しなくなりました。電話番号 {番号} の顧客は、"
                          "タヴリノが応答してから手動で検索してください。")

LINK_WINDOW_CLASS = "TfrmTavrinoLink"
PNL_TEL_NO_ID = 1003  # the prompt's number panel (made only when the prompt is to be seen)
# The window properties a link puts on the Tavrino window it pinned: its process
# id plus one, and its process's start.
PIN_MARK = "TavrinoLink.2.Pin"
PIN_MARK_START = "TavrinoLink.2.PinStart"
VK_RETURN, VK_ESCAPE = 0x0D, 0x1B
SS_TYPEMASK, SS_ICON = 0x1F, 0x03
WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU = 0x40000, 0x20000, 0x10000, 0x80000
WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW = 0x1, 0x80, 0x40000


def filled(message, number, step=""):
    """A message with its number (as the box shows it) and its step put in."""
    return message.replace("{番号}", number).replace("{ボタン}", step)


class LinkTestCase(unittest.TestCase):
    """One Wine bed for the whole class; demos, links and probes end with each
    test, or with each case of a test (see case)."""

    _scope = None

    @classmethod
    def setUpClass(cls):
        cls.bed = WineBed().__enter__()
        cls.addClassCleanup(cls.bed.close)

    @contextlib.contextmanager
    def case(self, **params):
        """A subtest whose demo, links and probes end with it: the next case
        must not find the last one's Tavrino, or its windows over the screen."""
        with self.subTest(**params), contextlib.ExitStack() as scope:
            self._scope = scope
            try:
                yield
            finally:
                self._scope = None

    def on_end(self, function, *args, **kwargs):
        """Runs function when the current case ends, else when the test ends."""
        if self._scope is not None:
            self._scope.callback(function, *args, **kwargs)
        else:
            self.addCleanup(function, *args, **kwargs)

    def start_demo(self, *options):
        demo = DemoApp(self.bed, *options)
        self.on_end(demo.close)
        return demo

    def start_link(self, *args, **settings):
        link = Link(self.bed, *args, **settings)
        self.on_end(link.kill)
        return link

    def start_probe(self, *args):
        """probe.exe left running (cover, topmost-window): its process, and a
        function that returns its JSON lines so far."""
        folder = tempfile.mkdtemp(prefix="tavrino-probe-")
        self.on_end(shutil.rmtree, folder, ignore_errors=True)
        path = os.path.join(folder, "out.jsonl")
        with open(path, "w") as out:
            process = self.bed.start(self.bed.exe("probe.exe"), [str(a) for a in args], stdout=out)
        self.on_end(lambda: process.poll() is None and (process.kill(), process.wait()))

        def lines():
            with open(path) as f:
                return [json.loads(line) for line in f.read().splitlines() if line.startswith("{")]
        return process, lines

    def start_in_line(self, start_link, numbers):
        """Starts a launch for each number, the next once the one before stands
        in the line of links (so it asks after it); the launches."""
        links = []
        for number in numbers:
            links.append(start_link(number))
            links[-1].wait_in_line()
        return links

    @contextlib.contextmanager
    def demo_and_links(self, *options):
        """For one case of a table: a demo, and a function that starts links;
        all of them end with the case, whatever it did, so that the next case
        finds one demo and no link."""
        demo = DemoApp(self.bed, *options)
        links = []

        def start_link(*args, **settings):
            links.append(Link(self.bed, *args, **settings))
            return links[-1]
        try:
            yield demo, start_link
        finally:
            for link in links:
                link.kill()
            demo.close()


class Link:
    """A running TavrinoLink.exe: a copy in a folder of its own beside its settings."""

    def __init__(self, bed, *args, **settings):
        self.bed = bed
        self.number = args[0] if args else ""
        self.folder = link_folder(bed, **settings)
        self.started = time.monotonic()
        self.process = bed.start(os.path.join(self.folder, "TavrinoLink.exe"), list(args), cwd=self.folder)

    def wait(self, timeout=60):
        """The exit code once the program has ended by itself. A launch that
        does not end fails with the texts of the windows it has up (an error
        box waiting for its OK says why)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            texts = [w["caption"] for w in self.windows() if w["caption"] and w["visible"]]
            raise AssertionError("TavrinoLink did not end within %d s; its windows show: %s" % (timeout, texts))
        finally:
            self.ended = time.monotonic()
            shutil.rmtree(self.folder, ignore_errors=True)

    def running(self):
        return self.process.poll() is None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def windows(self):
        """This launch's windows on the bed's desktop: those of the process
        that runs the copy of the exe in this launch's own folder."""
        folder = os.path.basename(self.folder).lower()
        return [w for w in self.bed.windows() if folder in w.get("exe", "").lower().replace("/", "\\").split("\\")]

    def wait_number_shown(self, timeout=30):
        """Waits until the launch's link window is up: it read its number when
        it was shown, and its activation, posted at once, asks for its link (or
        shows its prompt) long before another launch's process has started.
        Its Windows process id."""
        window = self.wait_window(lambda w: w["class"] == LINK_WINDOW_CLASS, "the link window", timeout)
        return window["pid"]

    def wait_in_line(self, timeout=60):
        """Waits until this launch stands in the session's line of links (its
        turn asked for, or come); its Windows process id."""
        pid = self.wait_number_shown(timeout)

        def in_line():
            if not self.running():
                raise AssertionError("TavrinoLink ended while waiting for it to join the line of links")
            return pid in self.bed.probe("line")[0]["pids"]
        self.bed.wait_for(in_line, timeout, 0.2, "the launch for %s in the line of links" % self.number)
        return pid

    def wait_window(self, condition, what, timeout=30):
        def look():
            if not self.running():
                raise AssertionError("TavrinoLink ended while waiting for " + what)
            found = [w for w in self.windows() if condition(w)]
            return found[0] if found else None
        return self.bed.wait_for(look, timeout, 0.2, what)

    def wait_error_box(self, timeout=30):
        """The error box once it is up: its window, its texts, its controls."""
        box = self.wait_window(lambda w: w["depth"] == 0 and w["visible"] and w["caption"] == ERROR_CAPTION,
                               "the error box", timeout)
        controls = [w for w in self.windows() if w["parent"] == box["hwnd"]]
        box["controls"] = controls
        box["texts"] = [w["caption"] for w in controls if w["class"].lower() == "static" and w["caption"]]
        return box

    def wait_prompt(self, timeout=30):
        """The confirmation prompt once it is opaque, with its controls by caption order."""
        prompt = self.wait_window(
            lambda w: w["class"] == LINK_WINDOW_CLASS and w["visible"] and not w["layered"], "the prompt", timeout)
        prompt["controls"] = [w for w in self.windows() if w["parent"] == prompt["hwnd"]]
        return prompt


def presses(demo):
    """Where each left press landed on the desktop, and whether it was injected."""
    return [(e["target"], e.get("part"), e["injected"]) for e in demo.events("mouse", button="left", action="down")]


def typed(demo):
    """The characters the search window received."""
    return "".join(chr(int(e["code"], 16)) for e in demo.events("char"))

def naming(message, number):
    """A message with the number it names put in."""
    return message.replace("{番号}", number)


def pin_mark(bed, hwnd):
    """The pin mark on a window: the pinning process's id plus one; 0 when there is none."""
    return bed.probe("prop", hwnd, PIN_MARK)[0]["value"]


def pin_mark_start(bed, hwnd):
    """The start of the pinning process as its mark names it; 0 when there is none."""
    return bed.probe("prop", hwnd, PIN_MARK_START)[0]["value"]


def log_clock_usec():
    """Now on the clock of the demo's log (QueryPerformanceCounter under Wine
    reads CLOCK_MONOTONIC_RAW), in microseconds."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000


def cursor(bed):
    p = bed.probe("cursor")[0]
    return p["x"], p["y"]


def window_rect(bed, hwnd):
    return bed.probe("tree", hwnd)[0]["rect"]


def screen_size():
    """The bed's screen in pixels (winebed.SCREEN, "WxHxDEPTH")."""
    width, height, _ = SCREEN.split("x")
    return int(width), int(height)
