"""Runs the demo: the demo customer application under Wine, then TavrinoLink.exe
with a telephone number and the demo settings file, and tells which customer
record opened. Started by scripts/demo.sh, which sets up and builds first."""

import os
import shutil
import sys
import tempfile
import time

from winebed import REPO, WineBed
from winebed.demo_app import DEMO_INI, DemoApp

DEFAULT_NUMBER = "0312345678"  # 山田　太郎, C001 in demo/customers.cpp
SCREENSHOT = os.path.join(REPO, "build", "demo.png")


def error_box_texts(bed):
    """Texts of a visible message box titled エラー, or None."""
    windows = bed.windows()
    for box in windows:
        if box["depth"] == 0 and box["visible"] and box["caption"] == "エラー":
            texts = [w["caption"] for w in windows if w["parent"] == box["hwnd"] and w["class"] == "Static"]
            return box["hwnd"], [t for t in texts if t]
    return None


def main():
    number = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_NUMBER
    display = os.environ.get("DISPLAY") or None
    with WineBed(display=display) as bed:
        demo = DemoApp(bed)
        print("demo: the demo customer application is running (%s)" % ("display " + display if display
                                                                        else "private display"))
        folder = tempfile.mkdtemp(prefix="tavrino-demo-run-")
        try:
            exe = os.path.join(folder, "TavrinoLink.exe")
            shutil.copy2(bed.exe("TavrinoLink.exe"), exe)
            # The real file-location rule applies: the settings file beside the exe, same base name.
            shutil.copy2(DEMO_INI, os.path.join(folder, "TavrinoLink.ini"))
            print("demo: TavrinoLink.exe %s" % number)
            link = bed.start(exe, [number], cwd=folder)
            message = None
            deadline = time.monotonic() + 60
            while link.poll() is None and time.monotonic() < deadline:
                found = error_box_texts(bed)
                if found:
                    message = found[1]
                    if not display:
                        bed.screenshot(SCREENSHOT)
                    bed.probe("close", found[0])
                time.sleep(0.3)
            finished = link.poll() is not None
            # The search click is the link's last act; give the demo a moment.
            search = None
            for _ in range(30):
                found = demo.events("search")
                if found:
                    search = found[-1]
                    break
                time.sleep(0.1)
            time.sleep(0.5)
            if not display and not message:
                bed.screenshot(SCREENSHOT)

            print("demo: the demo application received:")
            for e in demo.events():
                if e.name == "mouse" and e["action"] == "down":
                    print("  %s click on %s" % (e["button"], e.get("target")))
                elif e.name in ("topmost", "clear"):
                    print("  %s %s" % (e.name, e.get("state", "")))
            typed = "".join(chr(int(e["code"], 16)) for e in demo.events("char"))
            if typed:
                print("  typed %r" % typed)
            if message:
                print("demo: TavrinoLink reported: %s" % " / ".join(message))
            if not finished:
                print("demo: TavrinoLink.exe did not end within 60 s")
            if not display or message:
                print("demo: screenshot in %s" % os.path.relpath(SCREENSHOT))

            if search is not None and search["result"] == "found":
                print("demo: opened the customer record %s %s (telephone %s)"
                      % (search["id"], search["name"], search["tel"]))
                code = 0
            elif search is not None:
                print("demo: no customer has the number %s" % search["tel"])
                code = 1
            else:
                print("demo: no search was made, so no customer record opened")
                code = 1
            if display and sys.stdin.isatty():
                input("demo: press Enter to close the demo application ")
            demo.close()
            return code
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
