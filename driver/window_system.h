#pragma once

// The driver's only view of the window system, in two halves. WindowQueries
// only reads: TavrinoLink and the inspector both ask these questions, through
// one implementation. WindowSystem adds what changes the desktop (the pin, the
// pointer, the button, the characters, the waits): only TavrinoLink holds one,
// so a program given WindowQueries cannot send input.
//
// Everything the driver decides lives in plain C++ on top of these; the Win32
// implementation makes one call (or one small group of calls) per method and
// decides nothing, and the unit tests use a scripted fake.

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

class WindowQueries {
 public:
  virtual ~WindowQueries() = default;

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
  // False once the window has been destroyed.
  virtual bool WindowExists(WindowHandle window) = 0;

  virtual bool IsMinimized(WindowHandle window) = 0;
  virtual bool IsMaximized(WindowHandle window) = 0;
  // True when the window and all its ancestors are visible.
  virtual bool IsWindowVisible(WindowHandle window) = 0;
  // False while a modal box of the window's own program disables it.
  virtual bool IsWindowEnabled(WindowHandle window) = 0;
  // True when the window is in the top-most band.
  virtual bool IsTopMost(WindowHandle window) = 0;
  // The outer frame in screen coordinates; nullopt when it cannot be read.
  virtual std::optional<WindowRect> GetWindowRect(WindowHandle window) = 0;

  // The window a click at this screen position reaches now, whatever program
  // it belongs to (WindowFromPoint); kNoWindow when none.
  virtual WindowHandle WindowAtPoint(std::int32_t x, std::int32_t y) = 0;
  // The deepest visible window of `root`'s own tree at this screen position,
  // as if nothing else covered it; kNoWindow when the point is outside `root`.
  virtual WindowHandle WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) = 0;
  // The top-level window that `window` belongs to (itself when top-level).
  virtual WindowHandle TopLevelOf(WindowHandle window) = 0;
  // False when the position lies on no monitor.
  virtual bool IsOnAnyScreen(std::int32_t x, std::int32_t y) = 0;
  // Where the pointer is; nullopt when it cannot be read.
  virtual std::optional<Point> CursorPos() = 0;
  // True when the user's setting swaps the primary and secondary buttons.
  virtual bool MouseButtonsSwapped() = 0;

  // The process that owns `window`, and its executable's file name ("" when it
  // cannot be read); 0 and "" for no window.
  virtual std::uint32_t OwnerProcessId(WindowHandle window) = 0;
  virtual std::string OwnerProcessName(WindowHandle window) = 0;
  // The launch named by the mark a link leaves on the window it pinned;
  // nullopt when the window carries none.
  virtual std::optional<LaunchId> PinMarkOf(WindowHandle window) = 0;

  // The integrity level of the process that owns `window`, and our own;
  // nullopt when it cannot be read.
  virtual std::optional<IntegrityLevel> OwnerIntegrity(WindowHandle window) = 0;
  virtual std::optional<IntegrityLevel> OwnIntegrity() = 0;
  // False when the desktop that receives input is not ours (a locked screen,
  // the secure desktop, a disconnected session); nullopt when it cannot be told.
  virtual std::optional<bool> InputDesktopIsOurs() = 0;
  // True when the window's thread handles a message within `timeoutMs`; false
  // at once for a window Windows already calls hung (no answer for 5 s).
  virtual bool IsResponding(WindowHandle window, std::uint32_t timeoutMs) = 0;
  // True when the window's thread handles a message within `timeoutMs`, waited
  // for in full even when Windows already calls the window hung.
  virtual bool AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) = 0;
  // How many characters the window's text holds, asked without reading the
  // text itself (a field may hold a caller's number); 0 when it cannot be
  // told, and a hung window's answer is not waited for.
  virtual std::uint32_t TextLength(WindowHandle window) = 0;
};

class WindowSystem : public virtual WindowQueries, public Clock {
 public:
  // Asks for the window to enter the top-most band (at its top, even when it
  // is in the band already) or to leave it; no move, no size, owner's z-order
  // left alone. Returns at once: the window's program does it when it next
  // handles its messages, a hung one once it wakes (IsTopMost tells when).
  virtual void SetWindowTopMostAsync(WindowHandle window, bool topMost) = 0;
  // Leaves a mark on the window that outlives this process: the pin on it is
  // this launch's, `maker`. Removed with ClearPinMark.
  virtual void SetPinMark(WindowHandle window, const LaunchId& maker) = 0;
  virtual void ClearPinMark(WindowHandle window) = 0;
  // This launch: our process id and its start.
  virtual LaunchId OwnLaunch() = 0;
  virtual void SetForegroundWindow(WindowHandle window) = 0;
  // Asks for the show state; returns at once, as SetWindowTopMostAsync does.
  virtual void ShowWindowAsync(WindowHandle window, ShowCommand command) = 0;
  // Waits until the process owning `window` waits for input with none
  // pending, or `timeoutMs` passed; the outcome is not reported.
  virtual void WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) = 0;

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
  // reads a field, and only to compare it with what it typed: the inspector,
  // which has no WindowSystem, never sees a caller's data.
  virtual std::optional<std::string> ReadText(WindowHandle window, std::size_t maxBytes, std::uint32_t timeoutMs) = 0;
  // Asks Tavrino's MDI area to bring `child` to its front, as a click on its
  // title would; false when the area did not answer within `timeoutMs`.
  virtual bool BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) = 0;
  // The tick count (ms, wraps) of the last keyboard or mouse input on the
  // desktop, anyone's; nullopt when it cannot be read.
  virtual std::optional<std::uint32_t> LastInputTick() = 0;
  // The tick count now, in the same unit.
  virtual std::uint32_t TickCount() = 0;
  // True while a key or a mouse button is held down.
  virtual bool AnyKeyOrButtonDown() = 0;

  // Suspends the thread for at least `milliseconds`, possibly a timer tick
  // more (polls); window events are not processed.
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Suspends the thread for a pause whose length matters (between inputs):
  // on the finest timer the system offers; window events are not processed.
  virtual void Pause(std::uint32_t milliseconds) = 0;
  // Handles every pending window event of this program, then returns.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace tavrino
