"""Helpers for end-to-end tests that drive the demo customer application.

    with WineBed() as bed:
        demo = DemoApp(bed, "--menus", "2")      # starts it, waits for "ready"
        code = run_link(bed, "0312345678", STOP_STEP=2)
        demo.wait_event("search")
        demo.close()

The demo's options and log format are described in demo/README.md.
"""

import os
import shutil
import tempfile
import time
import urllib.parse

from winebed import REPO

DEMO_INI = os.path.join(REPO, "demo", "TavrinoLink.demo.ini")

# The demo's default window classes and captions, and the offsets of
# demo/TavrinoLink.demo.ini (from each window's outer frame).
MAIN_CLASS, MAIN_CAPTION = "TfrmTavrinoMain", "タヴリノ"
MENU_CLASS, MENU_CAPTION = "TfrmMainMenu", "メインメニュー"
FIND_CLASS, FIND_CAPTION = "TfrmCustomerSearch", "顧客検索"
RECORD_CLASS = "TfrmCustomerRecord"
MENU_BUTTON_POS = (154, 107)
CLEAR_BUTTON_POS = (79, 151)
TEL_POS = (244, 56)
FIND_BUTTON_POS = (209, 151)

# A few of the bundled sample customers (demo/customers.cpp).
SAMPLE_CUSTOMERS = {
    "0312345678": ("C001", "山田　太郎"),
    "0662345678": ("C002", "佐藤　花子"),
    "09012345678": ("C004", "高橋　美咲"),
    "0521234567": ("C003", "鈴木　一郎"),
    "0112223333": ("C005", "田中　健"),
}


# The length to give a hang, a busy start or a slow search that the test ends
# itself with DemoApp.release() once the situation it checks has come: only a
# bound for a test that failed before releasing it.
HELD_MS = "120000"


class Event:
    """One line of the demo's log: "<usec> <name> key=value ..."."""

    def __init__(self, line):
        parts = line.split(" ")
        self.usec = int(parts[0])
        self.name = parts[1]
        self.fields = {}
        for part in parts[2:]:
            key, _, value = part.partition("=")
            self.fields[key] = urllib.parse.unquote(value)

    def __getitem__(self, key):
        return self.fields[key]

    def get(self, key, default=None):
        return self.fields.get(key, default)

    def matches(self, name, **fields):
        return self.name == name and all(self.fields.get(k) == str(v) for k, v in fields.items())

    def __repr__(self):
        return "Event(%d %s %s)" % (self.usec, self.name, self.fields)


def read_log(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [Event(line) for line in f.read().splitlines() if line.strip()]
    except FileNotFoundError:
        return []


class DemoApp:
    """A running TavrinoDemo.exe in a bed, with its log."""

    def __init__(self, bed, *options, timeout=60, exe=None):
        """exe: another copy of the demo than the build's (the package's)."""
        self.bed = bed
        self.folder = tempfile.mkdtemp(prefix="tavrino-demo-")
        self.log = os.path.join(self.folder, "demo.log")
        self.release_file = os.path.join(self.folder, "release")
        # Started again when it ended with 1 before its first event: it could
        # not make its windows (Wine now and then refuses them on a loaded
        # machine), so nothing of it was seen, by a link or by the test.
        for attempt in range(3):
            self.process = bed.start(exe or bed.exe("TavrinoDemo.exe"),
                                     ["--log", self.log, "--release-file", self.release_file, *options])
            try:
                ready = self.wait_event("ready", timeout=timeout, gone_with=self.process)
                break
            except TimeoutError as e:
                ended = self.process.poll()
                if ended == 1 and not self.events() and attempt < 2:
                    continue
                raise TimeoutError("%s; the demo %s" % (e, "is still starting" if ended is None
                                                         else "ended with exit code %d" % ended)) from None
        self.pid = int(ready["pid"])
        self.main = int(ready["main"], 16)
        self.mdiclient = int(ready["mdiclient"], 16)

    def release(self):
        """Ends the demo's current hang, busy start or slow search (HELD_MS),
        or the next one if none is under way."""
        with open(self.release_file, "w"):
            pass

    def release_when_held(self, name):
        """Waits until the demo's hold `name` ("hang", "busy", "query") has
        begun once more than it has ended, then releases it; its end."""
        ended = len(self.events(name, state="off"))
        self.bed.wait_for(lambda: len(self.events(name, state="on")) > ended,
                          what=lambda: "the demo's %s to begin (%s)" % (name, self.last_events()))
        self.release()
        return self.bed.wait_for(lambda: self.events(name, state="off")[ended:ended + 1] or None,
                                 what=lambda: "the demo's %s to end once released (%s)" % (name, self.last_events()))[0]

    def events(self, name=None, **fields):
        return [e for e in read_log(self.log) if name is None or e.matches(name, **fields)]

    def wait_event(self, name, timeout=20, gone_with=None, **fields):
        """The first event of that name (and fields); waits for it to come.
        gone_with: a process whose end ends the wait at once (a time-out)."""
        def seen():
            event = next(iter(self.events(name, **fields)), None)
            if event is None and gone_with is not None and gone_with.poll() is not None:
                raise TimeoutError("the demo ended before its %s event" % name)
            return event
        return self.bed.wait_for(seen, timeout,
                                 what=lambda: "the demo's %s event %s (%s)" % (name, fields, self.last_events()))

    def last_events(self, count=12):
        """The demo's last few log lines, for a failure's text."""
        return "its last events: " + "; ".join("%s %s" % (e.name, e.fields) for e in self.events()[-count:])

    def windows(self):
        """The demo's windows, as probe.exe describes them."""
        return [w for w in self.bed.windows() if w["pid"] == self.pid]

    def window(self, cls):
        """The demo's first window of a class; None when there is none."""
        return next((w for w in self.windows() if w["class"] == cls), None)

    def window_at(self, cls, x, y):
        """The demo's first window of a class (letter case aside) whose
        rectangle holds the screen point; None when there is none."""
        return next((w for w in self.windows() if w["class"].lower() == cls.lower()
                     and w["rect"][0] <= x < w["rect"][2] and w["rect"][1] <= y < w["rect"][3]), None)

    def close(self):
        self.bed.probe("close", self.main)
        try:
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
        # The process has ended, but the Wine server may not yet have taken
        # its windows down: a link started next would meet this demo's main
        # window with its MDI children already gone, and stop at the menu's
        # check. Waited for here, so that the next case finds one demo.
        try:
            self.bed.wait_for(lambda: all(w["hwnd"] != self.main for w in self.bed.windows(children=False)),
                              timeout=20, what="the closed demo's windows gone")
        except TimeoutError:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)


# Where a keyword that is not a [COMMON] key goes: (section, key in the file).
KEY_PLACES = {
    "STOP_STEP": ("CHECK", "STOP_STEP"),
    "VERIFY": ("CHECK", "VERIFY"),
    "PROCESS": ("TARGET", "PROCESS"),
    "LOG_FILE": ("LOG", "FILE"),
    "LOG_FULL_NUMBER": ("LOG", "FULL_NUMBER"),
    "LOG_EVENTLOG": ("LOG", "EVENTLOG"),
    "NUMBER_REMOVE": ("NUMBER", "REMOVE"),
    "NUMBER_PREFIX_FROM": ("NUMBER", "PREFIX_FROM"),
    "NUMBER_PREFIX_TO": ("NUMBER", "PREFIX_TO"),
    "NUMBER_WITHHELD": ("NUMBER", "WITHHELD"),
    "NUMBER_REPEAT_SEC": ("NUMBER", "REPEAT_SEC"),
    "MESSAGES_RETRY": ("MESSAGES", "RETRY"),
    "TARGET_PROCESS": ("TARGET", "PROCESS"),
    "PACING_ADAPTIVE": ("PACING", "ADAPTIVE"),
}
# CONTROLS_MENU_BUTTON_CLASS and the like: MENU_BUTTON_CLASS and the like in [CONTROLS].
KEY_PLACES.update({"CONTROLS_" + key: ("CONTROLS", key) for key in (
    "MENU_BUTTON_CLASS", "MENU_BUTTON_TEXT", "CLEAR_BUTTON_CLASS", "CLEAR_BUTTON_TEXT", "TEL_CLASS",
    "FIND_BUTTON_CLASS", "FIND_BUTTON_TEXT")})
# The demo's own controls under the four points, as pick mode records them.
DEMO_CONTROLS = {"CONTROLS_MENU_BUTTON_CLASS": "Button", "CONTROLS_MENU_BUTTON_TEXT": "顧客検索(&S)",
                 "CONTROLS_CLEAR_BUTTON_CLASS": "Button", "CONTROLS_CLEAR_BUTTON_TEXT": "クリア(&C)",
                 "CONTROLS_TEL_CLASS": "Edit", "CONTROLS_FIND_BUTTON_CLASS": "Button",
                 "CONTROLS_FIND_BUTTON_TEXT": "検索(&F)"}


def write_settings(folder, name="TavrinoLink.ini", **overrides):
    """The demo settings file with some keys changed, in code page 932.

    Keys are the file's own (MAIN_CLASS=..., STOP_STEP=3); a key that is not
    in the file is added to its section ([CHECK] for STOP_STEP, [COMMON]
    for the others), and LOG_FILE, LOG_FULL_NUMBER become FILE and
    FULL_NUMBER in a [LOG] section, NUMBER_REMOVE and the like REMOVE and the
    like in a [NUMBER] section, MESSAGES_RETRY RETRY in [MESSAGES],
    TARGET_PROCESS PROCESS in [TARGET], CONTROLS_TEL_CLASS and the like
    TEL_CLASS and the like in [CONTROLS]
    (KEY_PLACES), added when missing."""
    with open(DEMO_INI, encoding="cp932", newline="") as f:
        lines = f.read().split("\r\n")
    places = {keyword: KEY_PLACES.get(keyword, ("COMMON", keyword)) for keyword in overrides}
    pending = dict(overrides)
    out = []
    section = None
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            section = stripped[1:-1].strip().upper()
        elif "=" in line and not line.startswith(";"):
            key = line.split("=", 1)[0].strip().upper()
            for keyword in [k for k in pending if places[k] == (section, key)]:
                line = "%s=%s" % (key, pending.pop(keyword))
        out.append(line)
    added = {}
    for keyword, value in pending.items():
        section, key = places[keyword]
        header = "[%s]" % section
        if header not in out:
            while out and out[-1] == "":
                out.pop()
            out += ["", header, ""]
        added[header] = added.get(header, 0) + 1
        out.insert(out.index(header) + added[header], "%s=%s" % (key, value))
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write("\r\n".join(out).encode("cp932"))
    return path


def link_folder(bed, **overrides):
    """A temporary folder with a copy of TavrinoLink.exe and its settings file."""
    folder = tempfile.mkdtemp(prefix="tavrino-link-")
    shutil.copy2(bed.exe("TavrinoLink.exe"), os.path.join(folder, "TavrinoLink.exe"))
    write_settings(folder, **overrides)
    return folder


def run_link(bed, *args, timeout=60, **overrides):
    """Runs TavrinoLink.exe with the demo settings (changed by overrides) to its
    end; (exit code, seconds taken)."""
    folder = link_folder(bed, **overrides)
    try:
        started = time.monotonic()
        code, _, _ = bed.run(os.path.join(folder, "TavrinoLink.exe"), list(args), timeout=timeout, cwd=folder)
        return code, time.monotonic() - started
    finally:
        shutil.rmtree(folder, ignore_errors=True)
