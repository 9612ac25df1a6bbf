#pragma once

// The checks that keep the link's input where it is meant to go. Each only
// reads the window system; the link stops before it touches anything else
// when one fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/link_outcome.h"
#include "driver/window_system.h"

namespace tavrino {

// A slow but healthy Tavrino (opening a large record, a busy database) answers
// a message within a second or two; Windows itself calls a window hung after
// 5 s without an answer. 5 s is the first figure no healthy Tavrino reaches.
inline constexpr std::uint32_t kRespondingTimeoutMs = 5000;

// How long a launch waits, before it touches anything, for a Tavrino that does
// not answer (a freeze, a long search on its window thread), however long
// Windows has called it hung. Counted within the turn's 60 s: half of it, so
// that a call queued behind a slow Tavrino links as soon as Tavrino answers
// again, and the agent still hears of a Tavrino that never does while the
// caller is on the line.
inline constexpr std::uint32_t kAnswerWaitLimitMs = 30000;
// One ask of that wait; between asks this program's own events flow (the
// prompt's buttons, the other launches' news).
inline constexpr std::uint32_t kAnswerAskMs = 250;
// Before each later press, and before the pin once Tavrino has answered, how
// long the link waits for Tavrino to have handled the press before: within
// milliseconds when healthy, within a second on a loaded machine; past 2 s
// the checks decide on what they see.
inline constexpr std::uint32_t kPressHandledTimeoutMs = 2000;

// From the pin, the longest a link may take: it never presses or types after
// it. The link's own waits add up to 24 s at most (10 s for Tavrino to be idle,
// 5 s for it to be visible, 1 s after a maximise, 4 s to type 64 bytes with
// their pauses, twice when the telephone field did not hold them the first
// time); 30 s leaves room for a slow but answering Tavrino.
inline constexpr std::uint32_t kLinkDeadlineMs = 30000;

// How far the pointer may read back from where it was put: a program that is
// not aware of display scaling may read it a pixel off on a scaled monitor.
inline constexpr std::int32_t kPointerSlackPx = 2;

// No telephone number is longer; a longer one would keep Tavrino pinned for
// minutes while it is typed at 50 ms a byte.
inline constexpr std::size_t kMaxTelNoBytes = 64;

// A control character (below 0x20, or 0x7F) would reach Tavrino as Tab, Enter
// or a paste command. Everything else is typed as it is.
bool IsRefusedNumber(const std::string& telNo);

// What makes Windows drop the link's input without a word: a Tavrino at a
// higher integrity level than ours (user interface privilege isolation), or an
// input desktop that is not ours (a locked screen, the secure desktop, a
// disconnected session). A check that cannot be made counts as passed: the
// link then goes on as it always did. The inspector reports the same two.
inline bool IntegrityDropsInput(std::optional<IntegrityLevel> target, std::optional<IntegrityLevel> own) {
  return target && own && *target > *own;
}
inline bool DesktopDropsInput(std::optional<bool> inputDesktopIsOurs) {
  return inputDesktopIsOurs.has_value() && !*inputDesktopIsOurs;
}

// Why Windows would drop the link's input now (a Tavrino at a higher integrity
// level, an input desktop that is not ours); nullopt when nothing would.
std::optional<LinkFailure> InputWouldBeDropped(ProcessFacts& processes, WindowHandle mainWindow);

// Waits until Tavrino's window answers a message, at most `limitMs` (at least
// one ask), however long Windows has called it hung, and has handled the input
// given to it before (the last press of the link before may have started a
// long search); false when it never answered.
bool WaitForAnswer(Uses<Answering, Time> windows, WindowHandle window, std::uint32_t limitMs);

// Why a press at `at` must not be made now: the window it was computed from,
// or Tavrino itself, closed or is disabled by a box of Tavrino's own; the
// pointer is more than kPointerSlackPx from where it was put (the system clips
// it to the screen); the window under the pointer, where it really is, is not
// one of Tavrino's own process (another program's window would take the
// press). Points inside Tavrino but outside the menu or search window, and
// Tavrino's other windows (a tool window, a hint), are allowed. nullopt when
// the press may be made.
std::optional<LinkFailure> CheckPress(Uses<WindowTree, WindowState, ProcessFacts, InputState> windows,
                                      WindowHandle mainWindow, WindowHandle source, Point at);

// True when `window` is `ancestor` or lies anywhere below it.
bool IsSelfOrDescendant(WindowTree& tree, WindowHandle window, WindowHandle ancestor);

// A window of Tavrino's own (its main window's tree, or another window of its
// process) that lies over `source` at `at`, when `at` is inside `frame`, the
// source's frame as the press was computed from it; kNoWindow when the press
// lands on the source or one of its controls, when the point lies outside the
// frame (any window of Tavrino's then takes the press, as it always did), or
// when what lies there is another program's (CheckPress refuses that).
WindowHandle CoveringOwnWindow(Uses<WindowTree, ProcessFacts> windows, WindowHandle mainWindow, WindowHandle source,
                               const WindowRect& frame, Point at);

// Window classes that hold typed text and hand it over on request: edit
// boxes of every toolkit (Edit, TEdit, TMaskEdit, RichEdit..., the text boxes
// of Visual Basic and Windows Forms) and memos. Letter case is ignored. Any
// other class (a button, a label, a drawn control) is not read: its text is
// not what was typed.
bool HoldsTypedText(const std::string& className);

// The field the link can read back at the telephone point: the window there,
// when it is a control of the search window (not the search window itself)
// whose class holds typed text; kNoWindow otherwise.
WindowHandle TelFieldAt(WindowTree& tree, WindowHandle searchWindow, Point tel);

}  // namespace tavrino
