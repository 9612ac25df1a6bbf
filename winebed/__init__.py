"""The Wine test bed: runs the Windows build under Wine on a private X display.

Shared by the end-to-end tests (tests/e2e), the benchmark (scripts/bench.py),
the demo (demo/run_demo.py) and the screenshots for the docs. The repository's
root is the Python path of all of them: CTest, scripts/demo.sh and
scripts/bench.sh set PYTHONPATH to it; by hand, run from the root with
PYTHONPATH=. (as scripts/guide_pictures.py says).

    from winebed import WineBed
    from winebed.demo_app import DemoApp          # the demo customer application
    from winebed.link_helpers import LinkTestCase  # TavrinoLink.exe's own tests
    with WineBed() as bed:
        demo = bed.start(bed.exe("TavrinoDemo.exe"), ["--log", log])
        code, out, err = bed.run(bed.exe("TavrinoLink.exe"), ["0312345678"], timeout=30)
        windows = bed.probe("windows", "--children")      # list of dicts
        bed.screenshot("/tmp/shot.png")

What a bed sets up
  * Its own Xvfb (1280x1024x24) on a free display (Xvfb -displayfd), ended by
    its process id when the bed closes.
  * LANG=ja_JP.UTF-8 with LOCPATH pointing at a private ja_JP.UTF-8 locale
    ($HOME/.cache/tavrinolink/locale), generated with localedef the first
    time a bed needs it (the one place that makes it; scripts/setup.sh only
    installs the locales package it is made from), so the ANSI code page is
    932; WINEDEBUG=-all.
  * A Wine prefix of its own (see below), so `wineserver -k` on close ends only
    the bed's own Wine processes.

The prefix scheme, and why
  A fresh Wine prefix takes about 10 s to create and holds ~700 MB (Debian's
  Wine copies its DLLs into drive_c). Creating one per test is too slow, and
  sharing one prefix between beds that run at the same time (CTest -j 2) is
  unsound: one prefix means one wineserver and one desktop, so a test's
  FindWindowExA would find another test's demo window, and one bed's
  `wineserver -k` would kill the other bed's programs.
  So there are two levels:
  * the template prefix, created once and reused (build/wineprefix in the
    repo, or $TAVRINO_WINEPREFIX). Its creation runs under an exclusive file
    lock (<prefix>.lock), so two tests starting together create it once; the
    registry settings below are applied and GetACP()==932 is checked (with
    probe.exe) before the stamp file marks it ready. A failed check raises.
  * per bed, a light prefix in a temporary folder: copies of the template's
    registry files (a few MB) plus a C: drive that is a symlink to the
    template's drive_c. The bed's prefix folder is its own, so it gets its
    own wineserver and desktop, and is removed when the bed closes. The
    template's drive_c is shared read-mostly; programs under test should keep
    their own files in folders of their own (they run from Z:).
  * WineBed(own_drive=True), for what installs into C: (the MSI's test): the
    bed's C: drive is its own, the template's folders made anew with links to
    its files, so an install into Program Files stays in the bed.
  Measured on the 2-core machine: template creation ~15 s once; a bed's
  start and stop ~1.5 s (Xvfb plus the first Wine program's wineserver).

Registry settings made in the template
  * HKCU\\Software\\Wine\\X11 Driver  Managed=N: without a window manager Wine
    then draws Windows-like frames itself, and screenshots match GetWindowRect.
  * HKCU\\Software\\Wine\\Fonts\\Replacements: the Japanese Windows UI fonts
    ("ＭＳ Ｐゴシック", "MS Shell Dlg", "MS UI Gothic", "Meiryo UI", ...) and
    Tahoma, Wine's default UI font, which has no Japanese glyphs, mapped to
    the IPA Gothic families that fc-list reports.
  * Wine's Marlett copied into the prefix's Fonts folder, for the caption
    buttons.
  * HKCU\\Software\\Wine\\WineDbg  ShowCrashDialog=0: a program that dies of an
    unhandled exception ends (winedbg writes a backtrace to its stderr and
    ends it, 1.5-3 s). With Wine's "program error" box up instead, the dead
    program's process would stay until someone closes the box.

Environment overrides
  TAVRINO_WINDOWS_BUILD_DIR  the Windows build folder (default build/windows)
  TAVRINO_WINEPREFIX         the template prefix (default build/wineprefix)
  TAVRINO_LOCPATH            the locale folder
  TAVRINO_KEEP_BED=1         keep the bed's prefix folder for a post-mortem
"""

import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
SCREEN = "1280x1024x24"
TEMPLATE_VERSION = "tavrino-bed 3"  # bump when the template's settings change

# Japanese UI faces a Windows program may ask for, and the IPA family each maps
# to: proportional faces to IPAPGothic, fixed-pitch ones to IPAGothic.
PROPORTIONAL_FACES = [
    "ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic", "MS Shell Dlg", "MS Shell Dlg 2",
    "Meiryo UI", "Meiryo", "メイリオ", "Yu Gothic UI", "Yu Gothic", "游ゴシック",
    "Tahoma", "Segoe UI", "Microsoft Sans Serif",
]
FIXED_FACES = ["ＭＳ ゴシック", "MS Gothic"]


class BedError(RuntimeError):
    """The bed could not be set up as promised."""


def windows_build_dir():
    return os.environ.get("TAVRINO_WINDOWS_BUILD_DIR") or os.path.join(REPO, "build", "windows")


def template_prefix():
    return os.environ.get("TAVRINO_WINEPREFIX") or os.path.join(REPO, "build", "wineprefix")


def locale_dir():
    """The folder for LOCPATH, with ja_JP.UTF-8 in it: generated once, under a
    lock and renamed into place whole, since two beds (CTest -j 2) may be the
    first to ask at the same moment."""
    path = os.environ.get("TAVRINO_LOCPATH") or os.path.join(
        os.path.expanduser("~"), ".cache", "tavrinolink", "locale")
    locale = os.path.join(path, "ja_JP.UTF-8")
    if os.path.isdir(locale):
        return path
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.isdir(locale):
            partial = tempfile.mkdtemp(prefix=".ja_JP.UTF-8-", dir=path)
            try:
                done = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", partial],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                # Judged by what it wrote: it exits 1 for mere warnings.
                if not os.path.exists(os.path.join(partial, "LC_CTYPE")):
                    raise BedError("could not generate the ja_JP.UTF-8 locale (is the locales package "
                                   "installed? scripts/setup.sh): %s" % done.stderr.strip())
                os.chmod(partial, 0o755)  # mkdtemp makes it private
                os.rename(partial, locale)
            finally:
                shutil.rmtree(partial, ignore_errors=True)
    return path


def ipa_families():
    """(proportional, fixed) IPA Gothic family names that fontconfig knows."""
    out = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout
    names = {n.strip() for line in out.splitlines() for n in line.split(",")}
    fixed = "IPAGothic" if "IPAGothic" in names else None
    proportional = "IPAPGothic" if "IPAPGothic" in names else fixed
    if not proportional:
        raise BedError("no IPA Gothic font: install fonts-ipafont-gothic (scripts/setup.sh)")
    return proportional, fixed or proportional


def base_env(prefix, display=None):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "WINEDEBUG": "-all",
        "LANG": "ja_JP.UTF-8",
        "LC_ALL": "ja_JP.UTF-8",
        "LOCPATH": locale_dir(),
        # No Mono or Gecko install prompts; nothing here needs them.
        "WINEDLLOVERRIDES": "mscoree=;mshtml=",
    })
    if display is not None:
        env["DISPLAY"] = display
    return env


def registry_text():
    proportional, fixed = ipa_families()
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"Managed"="N"', '"Decorated"="Y"', "",
             r"[HKEY_CURRENT_USER\Software\Wine\WineDbg]", '"ShowCrashDialog"=dword:00000000', "",
             r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    lines += ['"%s"="%s"' % (face, proportional) for face in PROPORTIONAL_FACES]
    lines += ['"%s"="%s"' % (face, fixed) for face in FIXED_FACES]
    return "\r\n".join(lines) + "\r\n"


def probe_exe():
    return os.path.join(windows_build_dir(), "probe.exe")


def ensure_template(display):
    """Creates the template prefix once; safe when several tests race for it."""
    prefix = template_prefix()
    stamp = os.path.join(prefix, ".tavrino-ready")
    if _read(stamp) == TEMPLATE_VERSION:
        return prefix
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if _read(stamp) == TEMPLATE_VERSION:
            return prefix
        started = time.monotonic()
        env = base_env(prefix, display)
        subprocess.run([WINE, "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        regfile = os.path.join(prefix, "tavrino-bed.reg")
        with open(regfile, "w", encoding="utf-16") as f:  # regedit wants UTF-16 with a BOM
            f.write(registry_text())
        subprocess.run([WINE, "regedit", "/S", regfile], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        # Wine finds the caption-button glyphs (Marlett) only in the prefix's
        # Fonts folder; without them the buttons read "0 1 r".
        fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
        for name in ("marlett.ttf",):
            source = os.path.join("/usr/share/wine/fonts", name)
            if os.path.exists(source):
                shutil.copy2(source, os.path.join(fonts, name))
        acp = _acp(env)
        # Let the server write the registry to disk before beds copy it.
        subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
        if acp != 932:
            raise BedError("Wine's ANSI code page is %s, not 932: is the ja_JP.UTF-8 locale in %s?"
                           % (acp, env["LOCPATH"]))
        with open(stamp, "w") as f:
            f.write(TEMPLATE_VERSION)
        print("winebed: created the Wine prefix %s in %.1f s" % (prefix, time.monotonic() - started))
    return prefix


def _acp(env):
    if not os.path.exists(probe_exe()):
        raise BedError("probe.exe is missing in %s: build the Windows programs first (scripts/build.sh)"
                       % windows_build_dir())
    with tempfile.TemporaryFile() as f:
        subprocess.run([WINE, probe_exe(), "acp"], env=env, stdin=subprocess.DEVNULL, stdout=f,
                       stderr=subprocess.DEVNULL, timeout=120)
        f.seek(0)
        out = f.read()
    try:
        return json.loads([line for line in out.decode("utf-8").splitlines() if line.startswith("{")][0])["acp"]
    except (IndexError, ValueError, KeyError):
        raise BedError("probe.exe acp gave no answer: %r" % out)


def _read(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except OSError:
        return None


def make_bed_prefix(template, own_drive=False):
    """A light prefix of the bed's own: the template's registry, its C: drive.

    own_drive: a C: drive of the bed's own instead, for programs that install
    into it (an MSI): the template's folders made anew, each file in them a
    symbolic link to the template's (~4 MB, well under a second). What is
    created or removed stays in the bed; nothing there writes into Windows'
    own files."""
    path = tempfile.mkdtemp(prefix="tavrino-bed-")
    for name in ("system.reg", "user.reg", "userdef.reg", ".update-timestamp"):
        shutil.copy2(os.path.join(template, name), os.path.join(path, name))
    os.mkdir(os.path.join(path, "dosdevices"))
    drive = os.path.join(template, "drive_c")
    if own_drive:
        subprocess.run(["cp", "-rs", drive, os.path.join(path, "drive_c")], check=True)
        drive = os.path.join(path, "drive_c")
    os.symlink(drive, os.path.join(path, "dosdevices", "c:"))
    os.symlink("/", os.path.join(path, "dosdevices", "z:"))
    return path


class WineBed:
    """A private X display and Wine prefix; a context manager."""

    def __init__(self, build_dir=None, display=None, own_drive=False):
        """display: an X display to use instead of a private Xvfb (the demo
        uses the user's own); nothing is started or ended on it.
        own_drive: a C: drive of the bed's own (see make_bed_prefix)."""
        self.build_dir = build_dir or windows_build_dir()
        self.display = display
        self.own_drive = own_drive
        self.prefix = None
        self.env = None
        self._xvfb = None
        self._started = []

    # -- life cycle ------------------------------------------------------
    def __enter__(self):
        try:
            if self.display is None:
                self._start_xvfb()
            template = ensure_template(self.display)
            self.prefix = make_bed_prefix(template, self.own_drive)
            self.env = base_env(self.prefix, self.display)
            # A persistent server: the bed's programs start in ~0.1 s each.
            subprocess.run([WINESERVER, "-p"], env=self.env, check=True)
            # The first program starts Wine's own services; do it here so that
            # the tests' programs start quickly. It also checks the code page,
            # which follows the locale of each process, not the prefix.
            acp = self.probe("acp")[0]["acp"]
            if acp != 932:
                raise BedError("Wine's ANSI code page is %s, not 932" % acp)
            # The first program that asks for a window starts the desktop's
            # own process; done here, so that the tests' first programs do not
            # all wait for it at once on a loaded machine.
            self.probe("windows")
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.env is not None:
            subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
            subprocess.run([WINESERVER, "-w"], env=self.env, stderr=subprocess.DEVNULL)
            for p in self._started:
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            self.env = None
        if self.prefix and not os.environ.get("TAVRINO_KEEP_BED"):
            shutil.rmtree(self.prefix, ignore_errors=True)
        self.prefix = None
        if self._xvfb is not None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()
            self._xvfb = None

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_fd)
            write_fd = None
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise BedError("Xvfb ended before it named its display")
                number += chunk
            self.display = ":" + number.decode().strip()
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

    # -- programs --------------------------------------------------------
    def exe(self, name):
        """Path of a program of the Windows build; raises if it is not built."""
        path = os.path.join(self.build_dir, name)
        if not os.path.exists(path):
            raise BedError("%s is not built (looked in %s)" % (name, self.build_dir))
        return path

    def start(self, exe, args=(), cwd=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
        """Starts a Windows program and returns its Popen.

        Output goes nowhere by default. Never hand it a pipe that is read to
        its end: Wine's helper processes (explorer, services) inherit the
        handles of the first program in a prefix and keep a pipe open."""
        p = subprocess.Popen([WINE, exe, *args], env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                             stdout=stdout, stderr=stderr)
        self._started.append(p)
        return p

    def run(self, exe, args=(), timeout=60, cwd=None):
        """Runs a Windows program to its end: (exit code, stdout, stderr) as text.

        Waits for the process, not for the end of its output (see start)."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            p = subprocess.Popen([WINE, exe, *args], env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=err)
            try:
                code = p.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                raise
            out.seek(0)
            err.seek(0)
            return code, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace")

    def probe(self, *args, timeout=60):
        """Runs probe.exe with the arguments; its JSON lines as a list of dicts.

        Run again when it ended before its first line ("probe started"): Wine,
        not the probe, ended it (now and then so on a loaded machine, with
        exit code 1 and nothing written), so none of its command was done."""
        for attempt in range(3):
            code, out, err = self.run(self.exe("probe.exe"), [str(a) for a in args], timeout=timeout)
            if "probe started" in out:
                break
        if code != 0:
            raise BedError("probe %s failed (%d): %s" % (" ".join(map(str, args)), code, err))
        return [json.loads(line) for line in out.splitlines() if line.startswith("{")]

    def windows(self, children=True):
        """Every window on the bed's desktop (top-level ones, and descendants)."""
        return self.probe("windows", "--children") if children else self.probe("windows")

    def wait_for(self, condition, timeout=20, interval=0.1, what="a condition"):
        """Polls condition() until it returns something true; returns that.
        what: what is waited for, for the time-out's text (or a function that
        says it then, with what has been seen by that time)."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                what = what() if callable(what) else what
                raise TimeoutError("waited %.0f s for %s; %s" % (timeout, what, self.describe_screen()))
            time.sleep(interval)

    def describe_screen(self):
        """The visible top-level windows, front to back, for a failure's text."""
        try:
            shown = [(w["class"], w["caption"], w["pid"]) for w in self.windows(children=False) if w["visible"]]
        except Exception as e:  # a bed too sick to list its windows says so
            return "the windows could not be listed (%s)" % e
        return "windows on the display, front to back: %s" % shown

    def screenshot(self, path):
        """A PNG of the whole display."""
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return path
