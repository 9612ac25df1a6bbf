#pragma once

// The driver's only view of the window system, cut by role. Each interface
// speaks for one thing a part of the driver may touch; a function takes only
// the roles it uses (see Uses in window_system.h), so its signature says what
// it can do. The first five only read: they are all the inspector gets, so it
// has no way to send input or to read a caller's data. The last four change
// the desktop or wait on it: only TavrinoLink holds them.
//
// Everything the driver decides lives in plain C++ on top of these; the Win32
// implementation makes one call per method and decides nothing, and the unit
// tests use a scripted fake.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/clock.h"
#include "driver/launch_id.h"
#include "settings/link_settings.h"

namespace tavrino {

// A window of the window system, as an opaque integer. 0 is no window.
// Windows found here belong to the other program: never destroyed by us.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

// The deepest a walk up or down a window tree goes. Real trees nest a few
// levels (Tavrino's controls lie four or five below the desktop); only a tree
// that changes while it is walked, and leads round in a circle, gets this far.
inline constexpr int kMaxWindowDepth = 64;

struct WindowRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

enum class ShowCommand { ShowMaximized, Restore };

// Physical mouse buttons. Which one acts as "primary" depends on the user's
// left-handed setting; the driver decides, the window system only injects.
enum class MouseButton { Left, Right };

// A process's mandatory integrity level as its RID (0x2000 medium, 0x3000
// high); input from a lower level to a higher one is dropped by Windows.
using IntegrityLevel = std::uint32_t;

// The window tree: which windows there are, how they nest, what lies where.
class WindowTree {
 public:
  virtual ~WindowTree() = default;
  // First direct child of `parent` (kNoWindow: the desktop) whose class and
  // caption match whole and without regard to case; kNoWindow when none does.
  // An empty text is a condition (only an empty caption matches it); a missing
  // caption means any caption.
  virtual WindowHandle FindChildWindow(WindowHandle parent, const std::string& className,
                                       const std::optional<std::string>& caption) = 0;
  // Every descendant of `parent`, children before their own children.
  virtual std::vector<WindowHandle> Descendants(WindowHandle parent) = 0;
  // Top-level windows (kNoWindow) or direct children of `parent`, front to back.
  virtual std::vector<WindowHandle> Children(WindowHandle parent) = 0;
  // The window's class name, at most 254 bytes; empty when it cannot be read.
  virtual std::string ClassName(WindowHandle window) = 0;
  // The window's caption (8-bit), as FindChildWindow compares it; a hung
  // window's answer is not waited for.
  virtual std::string Caption(WindowHandle window) = 0;
  // The parent of a child window; kNoWindow for a top-level one.
  virtual WindowHandle Parent(WindowHandle window) = 0;
  // The top-level window that `window` belongs to (itself when top-level).
  virtual WindowHandle TopLevelOf(WindowHandle window) = 0;
  // False once the window has been destroyed.
  virtual bool WindowExists(WindowHandle window) = 0;
  // The window a click at this screen position reaches now, whatever program
  // it belongs to (WindowFromPoint); kNoWindow when none.
  virtual WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) = 0;
  // The deepest visible window of `root`'s own tree at this screen position,
  // as if nothing else covered it; kNoWindow when the point is outside `root`.
  virtual WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) = 0;
};

// A window's state: its frame, its band, how it is shown.
class WindowState {
 public:
  virtual ~WindowState() = default;
  // True while the window is minimised.
  virtual bool IsMinimized(WindowHandle window) = 0;
  // True while the window is maximised.
  virtual bool IsMaximized(WindowHandle window) = 0;
  // True when the window and all its ancestors are visible.
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  // False while a modal box of the window's own program disables it.
  virtual bool IsWindowEnabled(WindowHandle window) = 0;
  // True when the window is in the top-most band.
  virtual bool IsTopMost(WindowHandle window) = 0;
  // The outer frame in screen coordinates; nullopt when it cannot be read.
  virtual std::optional<WindowRect> GetWindowRect(WindowHandle window) = 0;
  // How many characters the window's text holds, asked without reading the
  // text itself (a field may hold a caller's number); 0 when it cannot be
  // told, and a hung window's answer is not waited for.
  virtual std::uint32_t TextLength(WindowHandle window) = 0;
  // The window that has the keyboard focus in the thread that owns `window`,
  // where that thread's typed keys go; kNoWindow when none has it or it
  // cannot be read.
  virtual WindowHandle KeyboardFocusOf(WindowHandle window) = 0;
};

// Facts of the process behind a window, and of our own.
class ProcessFacts {
 public:
  virtual ~ProcessFacts() = default;
  // The process that owns `window`; 0 for no window.
  virtual std::uint32_t OwnerProcessId(WindowHandle window) = 0;
  // Its executable's file name; "" when it cannot be read or for no window.
  virtual std::string OwnerProcessName(WindowHandle window) = 0;
  // The integrity level of the process that owns `window`; nullopt when it
  // cannot be read.
  virtual std::optional<IntegrityLevel> OwnerIntegrity(WindowHandle window) = 0;
  // Our own integrity level; nullopt when it cannot be read.
  virtual std::optional<IntegrityLevel> OwnIntegrity() = 0;
  // False when the desktop that receives input is not ours (a locked screen,
  // the secure desktop, a disconnected session); nullopt when it cannot be told.
  virtual std::optional<bool> InputDesktopIsOurs() = 0;
};

// Whether a window's program takes its messages, and the wait for its input.
class Answering {
 public:
  virtual ~Answering() = default;
  // True when the window's thread handles a message within `timeoutMs`; false
  // at once for a window Windows already calls hung (no answer for 5 s).
  virtual bool IsResponding(WindowHandle window, std::uint32_t timeoutMs) = 0;
  // True when the window's thread handles a message within `timeoutMs`, waited
  // for in full even when Windows already calls the window hung.
  virtual bool AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) = 0;
  // Waits until the process owning `window` waits for input with none
  // pending, or `timeoutMs` passed; the outcome is not reported.
  virtual void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) = 0;
};

// What can be read of the keyboard and the mouse, anyone's: the agent's input.
class InputState {
 public:
  virtual ~InputState() = default;
  // Where the pointer is; nullopt when it cannot be read.
  virtual std::optional<Point> CursorPos() = 0;
  // True when the user's setting swaps the primary and secondary buttons.
  virtual bool MouseButtonsSwapped() = 0;
  // False when the position lies on no monitor.
  virtual bool IsOnAnyScreen(std::int32_t x, std::int32_t y) = 0;
  // The tick count (ms, wraps) of the last keyboard or mouse input on the
  // desktop, anyone's; nullopt when it cannot be read.
  virtual std::optional<std::uint32_t> LastInputTick() = 0;
  // The tick count now, in the same unit.
  virtual std::uint32_t TickCount() = 0;
  // True while a key or a mouse button is held down.
  virtual bool AnyKeyOrButtonDown() = 0;
};

// --- TavrinoLink's alone --------------------------------------------------------

// What changes a window of Tavrino's: its band, the foreground, its show state.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Asks for the window to enter the top-most band (at its top, even when it
  // is in the band already) or to leave it; no move, no size, owner's z-order
  // left alone. Returns at once: the window's program does it when it next
  // handles its messages, a hung one once it wakes (IsTopMost tells when).
  virtual void SetWindowTopMostAsync(WindowHandle window, bool topMost) = 0;
  // Asks for the window to become the foreground window.
  virtual void SetForegroundWindow(WindowHandle window) = 0;
  // Asks for the show state; returns at once, as SetWindowTopMostAsync does.
  virtual void ShowWindowAsync(WindowHandle window, ShowCommand command) = 0;
  // Asks Tavrino's MDI area to bring `child` to its front, as a click on its
  // title would; false when the area did not answer within `timeoutMs`.
  virtual bool BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) = 0;
};

// The mark a pin leaves on a window, which outlives this process, and the
// crash guard that releases a pin when this process dies holding it.
class PinMarks {
 public:
  virtual ~PinMarks() = default;
  // This launch: our process id and its start.
  virtual LaunchId OwnLaunch() = 0;
  // The launch named by the mark on the window; nullopt when it carries none.
  virtual std::optional<LaunchId> PinMarkOf(WindowHandle window) = 0;
  // Leaves a mark on the window: the pin on it is `maker`'s.
  virtual void SetPinMark(WindowHandle window, const LaunchId& maker) = 0;
  // Removes the mark; nothing when there is none.
  virtual void ClearPinMark(WindowHandle window) = 0;
  // A crash from now on releases the pin of `window` and its mark.
  virtual void GuardPin(WindowHandle window) = 0;
  // A crash from now on releases no pin.
  virtual void UnguardPin() = 0;
};

// The link's own input: the pointer, a press, a character, and the read of
// what was typed.
class Input {
 public:
  virtual ~Input() = default;
  // Puts the pointer at this screen position.
  virtual void SetCursorPos(std::int32_t x, std::int32_t y) = 0;
  // Injects a press or release of a physical button at the pointer's position.
  virtual void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) = 0;
  // Sends WM_CHAR with the 8-bit code; returns true when the target has
  // handled it, false when it did not within `timeoutMs` (the character may
  // still arrive later) or the window is gone.
  virtual bool SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) = 0;
  // The text of a field of Tavrino's own, asked for with a bounded
  // cross-process call and at most `maxBytes` bytes of it (8-bit, as typed);
  // nullopt when the window does not answer within `timeoutMs`. Only the link
  // reads a field, and only to compare it with what it typed.
  virtual std::optional<std::string> ReadText(WindowHandle window, std::size_t maxBytes, std::uint32_t timeoutMs) = 0;
};

// Time: the clock, sleeping, and this program's own pending events.
class Time : public Clock {
 public:
  // Suspends the thread for at least `milliseconds`, possibly a timer tick
  // more (polls); window events are not processed.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Suspends the thread for a pause whose length matters (between inputs);
  // window events are not processed.
  virtual void Pause(std::uint32_t milliseconds) = 0;
  // Holds the system timer at its finest for the pauses from now on, until
  // its owner puts it back; a call while it is held does nothing.
  virtual void RaiseFineTimer() = 0;
  // Handles every pending window event of this program, then returns.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace tavrino
