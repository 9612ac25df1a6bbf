"""The timing benchmark of TavrinoLink.exe under Wine; started by scripts/bench.sh,
which builds first (a trial build is measured with --exe).

    scripts/bench.sh [--runs N] [--start-runs N] [--start-rounds N] [--start-only] [--number DIGITS]
                     [--exe PATH] [--quiet-wait S] [--pacing-runs N] [--pacing-only]

Runs a full link N times (default 5) against each of two demos, in turn,
each freshly started, and prints figures taken from the demo's log, whose
stamps are QueryPerformanceCounter microseconds (under Wine the Linux clock
CLOCK_MONOTONIC_RAW, so they compare with the launch time taken here). The
two demos differ in how they see a press:

  * as Tavrino receives it (--presses-as-received): the demo's window thread
    logs each button message as it takes it from its queue. These runs give
    the overhead the goal is held to and the time to the first press.
  * by the demo's desktop-wide mouse hook, as the end-to-end tests see
    presses. The system calls the hook inside the injection, so its stamp is
    the press as the link hands it over, from which the link counts the pause
    after it: these runs give the pauses. But whoever injects a press waits
    for the hook, and it runs on the demo's window thread, so each press and
    release of the link also waits there until the demo has done what the
    press before it set off (a focus change, a repaint). Tavrino has no such
    hook; the overhead of these runs is printed beside the other.

It prints:

  * each pause of the search-screen sequence, from one press (or typed
    character) to the next, against the pause the link must hold;
  * the overhead: the time from the menu press to the search press beyond the
    800 + 50 x n ms of pauses a number of n characters must take;
  * the time from launching the exe to its first press;
  * what the comparison with [CONTROLS] costs before each press (link_costs.exe);
  * pacing: full links in turn with the fixed pauses and with [PACING]
    ADAPTIVE=1 (default 5 each): the medians of menu press -> search press
    and of launch -> search press in each mode, the share of the fixed mode's
    time adaptive pacing saves, and adaptive menu -> search against its goal
    of 150 ms beyond the demo's own handling of the presses (from the menu
    press to the search screen it opened, from the clear press to the field
    it cleared) and of the characters (n times the back-to-back round trip);
    --pacing-only measures this alone;
  * the exe's size, the Windows DLLs it imports, and its peak memory.

The start: the whole run, launch to end, of TavrinoLink.exe halting at the
menu point (STOP_STEP=1, automatic mode, the demo running), beside two
yardsticks built with it (tests/bench): bench_empty.exe, which only returns
from WinMain, and bench_window_floor.exe, the least a program can do that
starts as TavrinoLink must (an application window, an owned layered window
with alpha 0 shown and activated, the end on its activation). The three run
in turn, each the same number of times (default 7), so a slow spell of the
machine falls on all of them alike; the medians and their ratios are printed.
One such round's ratio moves with what else the machine does, so the rounds
are repeated (default 5) and the lowest, median and highest ratio of
TavrinoLink to the window floor are printed: the goal is held to the median.
--start-only measures the start alone, for trying a change to it.
The STOP_STEP=1 run does all of the start and of the readying of Tavrino
(found, pinned, brought up, waited for) and stops before the first press.

Peak memory: Wine runs each Windows process as one Linux process (wine64
execs its preloader in place), so the kernel's peak resident set of that
process, ru_maxrss from wait4() when it ends, is the Windows process's peak
working set: the exe plus the Wine DLLs it has mapped. The same figure for
probe.exe asking for the cursor position (a program that loads user32 and
does next to nothing) is printed beside it as the floor any Windows program
has under Wine here.

On a machine shared with other work, each timed run first waits (up to
--quiet-wait seconds) until the processors are nearly idle; the report says
how many runs had to start on a busy machine anyway.

It prints figures and states each goal as met or not; it never fails on a
timing. Exit code 0 unless the benchmark itself could not run.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from winebed import WINE, WineBed
from winebed.demo_app import FIND_BUTTON_POS, FIND_CLASS, MAIN_CLASS, TEL_POS, DemoApp, write_settings

# The pauses the link holds, from one press or typed character to the next:
# (name, ms the link must hold at least).
PAUSES = [
    ("menu -> clear", 500),
    ("clear -> telephone", 100),
    ("telephone -> 1st character", 100),
    ("between characters", 50),
    ("last character -> search", 150),
]
WINDOWS_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msimg32.dll", "winmm.dll", "msvcrt.dll",
    "advapi32.dll", "shell32.dll", "ole32.dll", "comdlg32.dll", "uxtheme.dll", "ntdll.dll", "ucrtbase.dll",
}


class QuietGate:
    """Waits, before each timed run, until the machine's processors have been
    nearly idle for a moment (other users' builds and tests share them), at
    most `patience` seconds a run; counts the runs that had to go ahead on a
    busy machine, so the report can say how far to trust the figures."""

    IDLE_ENOUGH = 0.12  # busy share of all processors over the sample
    SAMPLE_S = 0.3

    def __init__(self, patience):
        self.patience = patience
        self.runs = 0
        self.busy_runs = 0

    @staticmethod
    def busy_share(seconds):
        def read():
            fields = [int(v) for v in open("/proc/stat").readline().split()[1:]]
            return sum(fields), fields[3] + fields[4]  # all, idle + iowait
        total0, idle0 = read()
        time.sleep(seconds)
        total1, idle1 = read()
        return 1 - (idle1 - idle0) / max(1, total1 - total0)

    def wait(self):
        self.runs += 1
        if self.patience <= 0:
            return
        deadline = time.monotonic() + self.patience
        while self.busy_share(self.SAMPLE_S) > self.IDLE_ENOUGH:
            if time.monotonic() > deadline:
                self.busy_runs += 1
                return
            time.sleep(0.5)


GATE = QuietGate(0)


def monotonic_raw_usec():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000


class Measured:
    """A Windows program run to its end: exit code, peak resident set in KiB,
    ms from launch to end, and the launch on the demo's clock (microseconds)."""

    def __init__(self, code, peak_kib, ms, launched_usec):
        self.code, self.peak_kib, self.ms, self.launched_usec = code, peak_kib, ms, launched_usec


def run_measured(bed, exe, args, cwd, timeout=60):
    """Runs a Windows program to its end. The wait blocks in wait4(), so the
    end is taken when it comes, not at the next poll; a timer kills a program
    that hangs."""
    GATE.wait()
    launched_usec = monotonic_raw_usec()
    started = time.monotonic()
    p = subprocess.Popen([WINE, exe, *args], env=bed.env, cwd=cwd, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watchdog = threading.Timer(timeout, p.kill)
    watchdog.start()
    try:
        _, status, usage = os.wait4(p.pid, 0)
    finally:
        watchdog.cancel()
    ms = (time.monotonic() - started) * 1000
    p.returncode = os.waitstatus_to_exitcode(status)
    if ms >= timeout * 1000:
        raise TimeoutError("%s did not end within %d s" % (exe, timeout))
    return Measured(p.returncode, usage.ru_maxrss, ms, launched_usec)


def link_copy(exe, **settings):
    """A temporary folder with a copy of the exe named TavrinoLink.exe and the
    demo settings file (changed by settings) beside it."""
    folder = tempfile.mkdtemp(prefix="tavrino-bench-")
    shutil.copy2(exe, os.path.join(folder, "TavrinoLink.exe"))
    write_settings(folder, **settings)
    return folder


AS_RECEIVED = ("--presses-as-received",)
BY_HOOK = ()


def one_run(bed, exe, number, demo_options):
    """One full link against a fresh demo started with demo_options: the
    figures of that run."""
    demo = DemoApp(bed, *demo_options)
    folder = link_copy(exe)
    try:
        run = run_measured(bed, os.path.join(folder, "TavrinoLink.exe"), [number], folder)
        demo.wait_event("search", timeout=10)
        presses = {e["target"]: e.usec for e in demo.events("mouse", button="left", action="down")}
        chars = [e.usec for e in demo.events("char")]
        need = ("btnOpenSearch", "btnClear", "edtTel", "btnSearch")
        if any(k not in presses for k in need) or len(chars) != len(number):
            raise RuntimeError("the link did not run whole: presses %s, %d characters" % (sorted(presses), len(chars)))
        ms = lambda a, b: (b - a) / 1000.0  # noqa: E731
        pauses = {
            "menu -> clear": [ms(presses["btnOpenSearch"], presses["btnClear"])],
            "clear -> telephone": [ms(presses["btnClear"], presses["edtTel"])],
            "telephone -> 1st character": [ms(presses["edtTel"], chars[0])],
            "between characters": [ms(a, b) for a, b in zip(chars, chars[1:])],
            "last character -> search": [ms(chars[-1], presses["btnSearch"])],
        }
        sequence = ms(presses["btnOpenSearch"], presses["btnSearch"])
        return {
            "code": run.code,
            "peak_kib": run.peak_kib,
            "pauses": pauses,
            "overhead": sequence - (800 + 50 * len(number)),
            "to_first_press": ms(run.launched_usec, presses["btnOpenSearch"]),
        }
    finally:
        demo.close()
        shutil.rmtree(folder, ignore_errors=True)


def pacing_run(bed, exe, number, adaptive):
    """One full link with the fixed pauses or with [PACING] ADAPTIVE=1 against
    a fresh demo that logs presses as its window thread receives them: ms from
    the menu press to the search press and from the launch to the search
    press, and what the demo itself spent handling the menu and clear presses
    (from each press to the screen it opened, to the field it cleared)."""
    demo = DemoApp(bed, *AS_RECEIVED)
    folder = link_copy(exe, PACING_ADAPTIVE=1 if adaptive else 0)
    try:
        run = run_measured(bed, os.path.join(folder, "TavrinoLink.exe"), [number], folder)
        demo.wait_event("search", timeout=10)
        presses = {e["target"]: e.usec for e in demo.events("mouse", button="left", action="down")}
        chars = demo.events("char")
        if any(k not in presses for k in ("btnOpenSearch", "btnSearch")) or len(chars) != len(number):
            raise RuntimeError("the link did not run whole (%s): presses %s, %d characters"
                               % ("adaptive" if adaptive else "fixed", sorted(presses), len(chars)))
        opened = demo.events("open", window="search")[0].usec
        cleared = demo.events("clear")[0].usec
        ms = lambda a, b: (b - a) / 1000.0  # noqa: E731
        return {
            "menu_to_search": ms(presses["btnOpenSearch"], presses["btnSearch"]),
            "launch_to_search": ms(run.launched_usec, presses["btnSearch"]),
            "press_handling": ms(presses["btnOpenSearch"], opened) + ms(presses["btnClear"], cleared),
        }
    finally:
        demo.close()
        shutil.rmtree(folder, ignore_errors=True)


def pacing_runs(bed, exe, number, runs):
    """Full links in turn with the fixed pauses and adaptive pacing, so that a
    slow spell of the machine falls on both alike: {mode: [figures, ...]}."""
    results = {"fixed": [], "adaptive": []}
    pacing_run(bed, exe, number, True)  # warm-up
    for turn in range(runs):
        for mode in ("fixed", "adaptive") if turn % 2 == 0 else ("adaptive", "fixed"):
            results[mode].append(pacing_run(bed, exe, number, mode == "adaptive"))
    return results


def print_pacing(results, number, round_trip):
    """The two modes side by side; returns whether adaptive pacing met its goal."""
    n = len(number)
    median = lambda mode, key: statistics.median(r[key] for r in results[mode])  # noqa: E731
    print("pacing: %d full links in each mode, in turn, presses as the demo's window thread receives them (medians,"
          % len(results["fixed"]))
    print("ms; min, max):")
    for key, label in (("menu_to_search", "menu press -> search press"),
                       ("launch_to_search", "launch -> search press")):
        for mode in ("fixed", "adaptive"):
            values = [r[key] for r in results[mode]]
            print("  %-28s %-9s %8.1f (%.1f, %.1f)" % (label, mode, statistics.median(values), min(values),
                                                         max(values)))
        saved = 1 - median("adaptive", key) / median("fixed", key)
        print("  %-28s adaptive saves %.0f%% of the fixed mode's time" % ("", saved * 100))
    handling = median("adaptive", "press_handling") + n * round_trip
    print("  the demo's own handling: menu and clear presses %.1f ms, %d characters back to back %.1f ms"
          % (median("adaptive", "press_handling"), n, n * round_trip))
    limit = 150 + handling
    adaptive = median("adaptive", "menu_to_search")
    print("  adaptive menu press -> search press: %.1f ms, goal at most 150 + %.1f = %.1f ms"
          % (adaptive, handling, limit))
    return adaptive <= limit, adaptive, limit


def start_runs(bed, exe, number, runs, rounds):
    """ms of whole runs, launch to end, of TavrinoLink.exe halting at the menu
    point with the demo running, and of the two yardsticks, taken in turn
    under the same conditions: one {name: [ms, ...]} a round."""
    demo = DemoApp(bed)
    folder = link_copy(exe, STOP_STEP=1)
    try:
        programs = [
            ("link", os.path.join(folder, "TavrinoLink.exe"), [number]),
            ("floor", bed.exe("bench_window_floor.exe"), []),
            ("empty", bed.exe("bench_empty.exe"), []),
        ]
        for _, program, args in programs:  # warm-up: Wine's first start of an exe maps more
            run_measured(bed, program, args, folder)
        all_rounds = []
        for _ in range(rounds):
            times = {name: [] for name, _, _ in programs}
            for turn in range(runs):
                # Every other turn backwards, so none is always the one after the link.
                for name, program, args in programs if turn % 2 == 0 else programs[::-1]:
                    times[name].append(run_measured(bed, program, args, folder).ms)
            all_rounds.append(times)
        presses = demo.events("mouse", action="down")
        if presses:
            raise RuntimeError("STOP_STEP=1 did not halt at the menu point: the demo saw %s" % presses[0])
        return all_rounds
    finally:
        demo.close()
        shutil.rmtree(folder, ignore_errors=True)


def char_round_trip(bed, count=20):
    """Median ms between characters sent back to back (probe.exe, no pause) to
    the demo's search window: what the target's own handling of one WM_CHAR
    costs a sender that waits for it, as SendMessageA does."""
    demo = DemoApp(bed, "--open-search")
    try:
        search = bed.probe("find", "TfrmCustomerSearch", "-", demo.mdiclient)[0]["hwnd"]
        bed.probe("char", search, *([0x31] * count))
        stamps = [e.usec for e in demo.events("char")]
        return statistics.median((b - a) / 1000.0 for a, b in zip(stamps, stamps[1:]))
    finally:
        demo.close()


def link_costs(bed, rounds=300):
    """What taking the turn and the link's checks cost, with the product's own
    code, against a running demo (tests/e2e/tools/link_costs.cpp): medians in
    microseconds."""
    demo = DemoApp(bed, "--open-search")
    try:
        code, out, err = bed.run(bed.exe("link_costs.exe"),
                                 [MAIN_CLASS, str(rounds), FIND_CLASS, str(TEL_POS[0]), str(TEL_POS[1]),
                                  str(FIND_BUTTON_POS[0]), str(FIND_BUTTON_POS[1])], timeout=300)
    finally:
        demo.close()
    if code != 0:
        raise RuntimeError("link_costs.exe failed (%d): %s" % (code, err))
    return json.loads(out.splitlines()[0])


def stripped_size(exe):
    """Size of the exe once its debugging sections are dropped (the static C++
    runtime brings some along), or None when strip is missing."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "stripped.exe")
        try:
            subprocess.run(["x86_64-w64-mingw32-strip", "-o", out, exe], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError):
            return None
        return os.path.getsize(out)


def imported_dlls(exe):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines() if "DLL Name:" in line]


def print_start(rounds, runs):
    """Prints each round of the start and the spread of the rounds' ratios;
    returns the median ratio of TavrinoLink.exe to the window floor."""
    print("the start: a whole run, launch to end, median of %d taken in turn (min, max), %d rounds"
          % (runs, len(rounds)))
    ratios = []
    for number, starts in enumerate(rounds, 1):
        link, floor, empty = (statistics.median(starts[k]) for k in ("link", "floor", "empty"))
        ratios.append(link / floor)
        print(" round %d" % number)
        for name, label in (("link", "TavrinoLink.exe halting at the menu point (STOP_STEP=1)"),
                            ("floor", "bench_window_floor.exe (its windows, closed on activation)"),
                            ("empty", "bench_empty.exe (returns from WinMain)")):
            values = starts[name]
            print("  %-58s %7.1f ms (%.1f, %.1f)" % (label, statistics.median(values), min(values), max(values)))
        print("  TavrinoLink / window floor: %.2f (%+.1f ms)" % (link / floor, link - floor))
        print("  window floor / empty:       %.2f (%+.1f ms)" % (floor / empty, floor - empty))
    median = statistics.median(ratios)
    print("TavrinoLink / window floor over %d rounds: lowest %.2f, median %.2f, highest %.2f"
          % (len(ratios), min(ratios), median, max(ratios)))
    return median


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="full links (default 5)")
    parser.add_argument("--start-runs", type=int, default=7,
                        help="runs of each program in a round of the start (default 7)")
    parser.add_argument("--start-rounds", type=int, default=5, help="rounds of the start (default 5)")
    parser.add_argument("--start-only", action="store_true", help="measure the start alone")
    parser.add_argument("--pacing-runs", type=int, default=5,
                        help="full links in each pacing mode, fixed and adaptive (default 5)")
    parser.add_argument("--pacing-only", action="store_true", help="measure the two pacing modes alone")
    parser.add_argument("--number", default="0312345678", help="the number to link (default: 10 digits)")
    parser.add_argument("--exe", help="a TavrinoLink.exe to measure instead of the build's (a trial build)")
    parser.add_argument("--quiet-wait", type=float, default=30, metavar="S",
                        help="before each timed run, wait up to S seconds for idle processors (default 30; 0: never)")
    options = parser.parse_args()
    GATE.patience = options.quiet_wait
    number = options.number

    with WineBed() as bed:
        exe = os.path.abspath(options.exe) if options.exe else bed.exe("TavrinoLink.exe")
        if options.pacing_only:
            pacing = pacing_runs(bed, exe, number, options.pacing_runs)
            print_pacing(pacing, number, char_round_trip(bed))
            return 0
        start_rounds = start_runs(bed, exe, number, options.start_runs, options.start_rounds)
        if options.start_only:
            print_start(start_rounds, options.start_runs)
            return 0
        one_run(bed, exe, number, AS_RECEIVED)  # warm-up: Wine's first start of an exe maps more
        runs, hooked = [], []
        for _ in range(options.runs):
            runs.append(one_run(bed, exe, number, AS_RECEIVED))
            hooked.append(one_run(bed, exe, number, BY_HOOK))
        pacing = pacing_runs(bed, exe, number, options.pacing_runs)
        round_trip = char_round_trip(bed)
        costs = link_costs(bed)
        floor_dir = tempfile.mkdtemp(prefix="tavrino-bench-")
        try:
            floor_kib = run_measured(bed, bed.exe("probe.exe"), ["cursor"], floor_dir).peak_kib
        finally:
            shutil.rmtree(floor_dir, ignore_errors=True)

    n = len(number)
    print("TavrinoLink.exe timing under Wine: %d runs of a full link against each demo, number of %d characters (%s)"
          % (len(runs), n, number))
    print("the pauses, each press stamped by the demo's mouse hook, which runs inside the injection (the press as")
    print("the link hands it over), each character as it arrives:")
    print()
    print("%-28s %9s %9s %9s %9s  %s" % ("pause (ms)", "fixed", "min", "median", "max", "none short"))
    all_held = True
    for name, due in PAUSES:
        values = [v for r in hooked for v in r["pauses"][name]]
        held = min(values) >= due
        all_held &= held
        print("%-28s %9d %9.1f %9.1f %9.1f  %s" % (name, due, min(values), statistics.median(values),
                                                   max(values), "yes" if held else "NO"))
    print("as the demo's window thread receives each press (no hook), the least of each: %s" % ", ".join(
        "%s %.2f" % (name, min(v for r in runs for v in r["pauses"][name])) for name, _ in PAUSES))
    print("  (the window thread takes a press only once it has done what it was doing, up to a few ms after the")
    print("  hand-over, and the input after it may reach it sooner: the link counts each pause from the hand-over)")
    overheads = [r["overhead"] for r in runs]
    hooked_overheads = [r["overhead"] for r in hooked]
    firsts = [r["to_first_press"] for r in runs]
    print()
    print("menu press -> search press beyond 800 + 50 x %d = %d ms, as the demo's window thread receives them: "
          "median %.1f ms, max %.1f ms" % (n, 800 + 50 * n, statistics.median(overheads), max(overheads)))
    print("  the same stamped by the demo's mouse hook, which each press and release waits for: "
          "median %.1f ms, max %.1f ms" % (statistics.median(hooked_overheads), max(hooked_overheads)))
    print("  of which the demo's own handling of each character, sent back to back without pauses: "
          "median %.2f ms, so about %.1f ms for %d characters" % (round_trip, round_trip * n, n))
    print("launch of the exe -> its first press: median %.1f ms (min %.1f, max %.1f)"
          % (statistics.median(firsts), min(firsts), max(firsts)))

    print("taking the turn and the checks of one link (medians of 300, microseconds): turn %d, sweep for stale "
          "pins %d, checks before the pin %d, checks before each press %d (of which Tavrino's answer %d); "
          "a link with four presses: %.2f ms"
          % (costs["turn"], costs["stale_pins"], costs["before_pin"], costs["per_press"], costs["answer"],
             costs["link_total"] / 1000))
    guard = (costs["field_check"] + 4 * costs["cover_check"] + (4 + n) * costs["input_check"] + costs["held_keys"]
             + costs["watch_start"] + costs["watch_stop"] + (4 + n) * costs["watch_check"]
             + 4 * costs["watch_last_look"])
    print("the checks against a wrong record (medians of 300, microseconds): the telephone field read back %d (once), "
          "the window under a press %d (4 presses), the agent's input %d (before each of 4 presses and %d characters), "
          "a key still held %d (once); a healthy link: %.2f ms, within the pauses"
          % (costs["field_check"], costs["cover_check"], costs["input_check"], n, costs["held_keys"], guard / 1000))
    print("the watch on the agent's keyboard and mouse (medians, microseconds): start %d (at the first press), "
          "stop %d (at the end), each check %d (before each of 4 presses and %d characters), the last look %d "
          "(just before each of 4 presses, every key queued taken in)"
          % (costs["watch_start"], costs["watch_stop"], costs["watch_check"], n, costs["watch_last_look"]))

    controls = 3 * costs["control_caption"] + costs["control_class"]
    print("the control under each press against [CONTROLS] (medians of 300, microseconds): class only (the telephone "
          "field) %d, class and caption (the search button, one round trip to Tavrino) %d; four presses: %.2f ms, "
          "within the pauses (none without [CONTROLS])"
          % (costs["control_class"], costs["control_caption"], controls / 1000))

    print()
    start_ratio = print_start(start_rounds, options.start_runs)

    size = os.path.getsize(exe)
    dlls = imported_dlls(exe)
    foreign = [d for d in dlls if d.lower() not in WINDOWS_DLLS]
    peaks = [r["peak_kib"] for r in runs + hooked]
    stripped = stripped_size(exe)
    print("exe: %s, %d bytes (%.0f KiB); without its debugging sections %s bytes"
          % (exe, size, size / 1024, stripped if stripped is not None else "?"))
    print("imports: %s" % ", ".join(dlls))
    print("peak resident set (wait4 ru_maxrss): median %.1f MiB, max %.1f MiB; probe.exe doing nothing: %.1f MiB"
          % (statistics.median(peaks) / 1024, max(peaks) / 1024, floor_kib / 1024))
    print("exit codes: %s" % sorted({r["code"] for r in runs + hooked}))
    if GATE.patience > 0:
        print("timed runs: %d, of which %d started on a busy machine (after waiting %g s for idle processors)"
              % (GATE.runs, GATE.busy_runs, GATE.patience))
    else:
        print("timed runs: %d, started without waiting for idle processors" % GATE.runs)
    print()
    pacing_met, pacing_ms, pacing_limit = print_pacing(pacing, number, round_trip)
    print()
    print("goals")
    print("  no pause shorter than its length:         %s" % ("met" if all_held else "NOT met"))
    print("  overhead over %2d characters, median < 20 ms: %s (%.1f ms; %.1f ms against the mouse hook)"
          % (n, "met" if statistics.median(overheads) < 20 else "NOT met", statistics.median(overheads),
             statistics.median(hooked_overheads)))
    print("  turn and checks of a link under 5 ms:      %s (%.2f ms)"
          % ("met" if costs["link_total"] < 5000 else "NOT met", costs["link_total"] / 1000))
    print("  the start, median ratio to the floor <= 1.2: %s (%.2f)"
          % ("met" if start_ratio <= 1.2 else "NOT met", start_ratio))
    print("  adaptive menu -> search within 150 ms beyond the demo's handling: %s (%.1f ms of %.1f ms)"
          % ("met" if pacing_met else "NOT met", pacing_ms, pacing_limit))
    print("  exe under 1 MB:                           %s (%d bytes)" % ("met" if size < 1_000_000 else "NOT met", size))
    print("  no DLL beyond Windows' own:               %s" % ("met" if not foreign else "NOT met: " + ", ".join(foreign)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
