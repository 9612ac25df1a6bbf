/*
 * Answers questions about windows, their processes and the desktop by asking Windows at the moment
 * of the call. Nothing is kept between calls, so two answers about one window can disagree when it
 * moves or closes in between. Handles travel as WindowHandle and become HWND only for the calls. A
 * failure shows in the return value, such as nullopt for a rectangle or Unknown for an elevation.
 */
#include "inspector/win32_inspector_system.h"

#include <windows.h>

#include <algorithm>

#include "driver/win32_handles.h"

namespace tavrino {
namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }

// EnumWindows hands over the vector of TopLevelWindows through extra and finishes before that
// function returns, so the pointer stays valid. Returning FALSE would end the enumeration early.
BOOL CALLBACK CollectWindow(HWND window, LPARAM extra) {
  reinterpret_cast<std::vector<WindowHandle>*>(extra)->push_back(FromHwnd(window));
  return TRUE;
}

// A refused query gives Unknown, which keeps "could not look" apart from "not elevated".
Elevation ElevationOfProcess(HANDLE process) {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return Elevation::Unknown;
  AutoCloseHandle token(rawToken);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) {
    return Elevation::Unknown;
  }
  return elevation.TokenIsElevated ? Elevation::Elevated : Elevation::NotElevated;
}

}  // namespace

std::vector<WindowHandle> Win32InspectorSystem::TopLevelWindows() {
  std::vector<WindowHandle> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<WindowHandle> Win32InspectorSystem::Children(WindowHandle parent) {
  // EnumChildWindows reaches every descendant; GW_CHILD/GW_HWNDNEXT gives the
  // direct children only, front to back.
  std::vector<WindowHandle> children;
  // Windows can be reordered or destroyed during the walk, which may send it round in circles; the
  // cap makes sure it ends.
  for (HWND child = GetWindow(ToHwnd(parent), GW_CHILD); child && children.size() < 10000;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(FromHwnd(child));
  }
  return children;
}

std::string Win32InspectorSystem::ClassName(WindowHandle window) {
  char buffer[256] = {};
  const int length = GetClassNameA(ToHwnd(window), buffer, 255);
  // A length of 0 means the call failed, for instance on a closed window, and gives an empty name.
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Win32InspectorSystem::Caption(WindowHandle window) {
  // WM_GETTEXT with a timeout: a hung target must not hang the report.
  char buffer[2048] = {};
  DWORD_PTR length = 0;
  // Zero means failure or no reply within 1000 ms. GetWindowTextA then reads the caption Windows
  // itself keeps for a window of another process, without sending it a message.
  if (!SendMessageTimeoutA(ToHwnd(window), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                           SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &length)) {
    const int fallback = GetWindowTextA(ToHwnd(window), buffer, sizeof buffer);
    return std::string(buffer, fallback > 0 ? static_cast<std::size_t>(fallback) : 0);
  }
  // The length is whatever the target replied, so it is capped: a reply of 5000 still reads no
  // more than 2047 characters of the buffer.
  return std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

WindowHandle Win32InspectorSystem::Parent(WindowHandle window) {
  // GA_PARENT ignores owners, so an owned dialog counts as top-level. The parent of a top-level
  // window is the desktop, reported as kNoWindow.
  const HWND parent = GetAncestor(ToHwnd(window), GA_PARENT);
  return parent == GetDesktopWindow() ? kNoWindow : FromHwnd(parent);
}

std::optional<WindowRect> Win32InspectorSystem::WindowRectOf(WindowHandle window) {
  RECT rect;
  if (!::GetWindowRect(ToHwnd(window), &rect)) return std::nullopt;
  return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

// Also false when an ancestor is hidden, but a window that is merely covered counts as visible.
bool Win32InspectorSystem::IsVisible(WindowHandle window) { return ::IsWindowVisible(ToHwnd(window)) != FALSE; }

bool Win32InspectorSystem::IsMinimized(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != FALSE; }

bool Win32InspectorSystem::IsTopMost(WindowHandle window) {
  return (GetWindowLongPtrW(ToHwnd(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

WindowHandle Win32InspectorSystem::WindowAtPoint(std::int32_t x, std::int32_t y) {
  // The answer can belong to any program, whereas WindowAtPointWithin stays inside its root.
  return FromHwnd(::WindowFromPoint(POINT{x, y}));
}

WindowHandle Win32InspectorSystem::WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) {
  HWND current = ToHwnd(root);
  RECT frame;
  // The right and bottom edges lie outside: a frame from 100 to 300 holds x = 299 but not 300.
  if (!::GetWindowRect(current, &frame) || !PtInRect(&frame, POINT{x, y})) return kNoWindow;
  // ChildWindowFromPointEx looks at direct children only, so each pass goes one level down. After
  // 64 levels the window reached so far is the answer.
  for (int depth = 0; depth < 64; ++depth) {
    POINT client{x, y};
    // Client coordinates differ from window to window, so each level converts the screen point
    // afresh.
    ScreenToClient(current, &client);
    // Disabled children are not skipped, so a greyed-out button is still found.
    const HWND child = ChildWindowFromPointEx(current, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == current) break;
    current = child;
  }
  return FromHwnd(current);
}

bool Win32InspectorSystem::IsOnAnyScreen(std::int32_t x, std::int32_t y) {
  // DEFAULTTONULL gives null for a point in a gap between monitors, where the other flags would
  // pick a monitor.
  return MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr;
}

Elevation Win32InspectorSystem::OwnerElevation(WindowHandle window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(ToHwnd(window), &processId);
  // Still 0 when the handle no longer names a window.
  if (processId == 0) return Elevation::Unknown;
  // The limited right is enough to open the token and is granted in more cases than full query
  // access.
  AutoCloseHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process.Get()) return Elevation::Unknown;
  return ElevationOfProcess(process.Get());
}

Elevation Win32InspectorSystem::OwnElevation() { return ElevationOfProcess(GetCurrentProcess()); }

bool Win32InspectorSystem::InputDesktopAvailable() {
  // Fails while input belongs to a desktop this process may not open, such as the lock screen.
  const HDESK desktop = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (!desktop) return false;
  CloseDesktop(desktop);
  return true;
}

bool Win32InspectorSystem::IsResponding(WindowHandle window) {
  // Asked first, so a window already known to hang does not cost the wait of up to two seconds
  // below.
  if (IsHungAppWindow(ToHwnd(window))) return false;
  DWORD_PTR result = 0;
  // WM_NULL does nothing in the target; that it returns is the answer, and the value in result is
  // not looked at.
  return SendMessageTimeoutW(ToHwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &result) != 0;
}

bool Win32InspectorSystem::MouseButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

}  // namespace tavrino
