#include "win32/win32_window_system.h"

#include <windows.h>

#include <algorithm>

#include "driver/absolute_point.h"
#include "win32/handles.h"
#include "win32/pin_mark.h"
#include "win32/session_objects.h"

namespace tavrino {

namespace {

// How long a window is given to hand over its text (a caption, a text's
// length): one message a healthy window answers at once; a longer wait would
// only hold the caller on a window that hangs.
constexpr UINT kTextAnswerTimeoutMs = 1000;
// The most direct children read of one window: far more than any real window
// holds, and a stop for a sibling list that changes while it is walked and
// leads round in a circle.
constexpr std::size_t kMaxChildren = 10000;

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle ToHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

BOOL CALLBACK CollectWindow(HWND window, LPARAM extra) {
  reinterpret_cast<std::vector<WindowHandle>*>(extra)->push_back(ToHandle(window));
  return TRUE;
}

std::optional<IntegrityLevel> IntegrityOfProcess(HANDLE process) {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return std::nullopt;
  const AutoCloseHandle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenIntegrityLevel, buffer.data(), size, &size)) return std::nullopt;
  const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
  const PSID sid = label->Label.Sid;
  if (!sid || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return std::nullopt;
  return static_cast<IntegrityLevel>(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u));
}

std::optional<std::wstring> DesktopName(HDESK desktop) {
  wchar_t name[256] = {};
  DWORD needed = 0;
  if (!GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name - sizeof name[0], &needed)) return std::nullopt;
  return std::wstring(name);
}

}  // namespace

// --- the roles that only read ---------------------------------------------------

// An empty text stays a condition (a pointer to a zero byte), never "any".
WindowHandle Win32WindowQueries::FindChildWindow(WindowHandle parent, const std::string& className,
                                                 const std::optional<std::string>& caption) {
  return ToHandle(::FindWindowExA(ToHwnd(parent), nullptr, className.c_str(), caption ? caption->c_str() : nullptr));
}

// Collected whole, then looked at: no exception of the caller's can cross the
// system's enumeration.
std::vector<WindowHandle> Win32WindowQueries::Descendants(WindowHandle parent) {
  std::vector<WindowHandle> descendants;
  ::EnumChildWindows(ToHwnd(parent), CollectWindow, reinterpret_cast<LPARAM>(&descendants));
  return descendants;
}

std::vector<WindowHandle> Win32WindowQueries::Children(WindowHandle parent) {
  std::vector<WindowHandle> children;
  if (parent == kNoWindow) {
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
  }
  // EnumChildWindows reaches every descendant; GW_CHILD/GW_HWNDNEXT gives the
  // direct children only, front to back. Bounded, as a tree that changes
  // while it is walked could lead it round in a circle.
  for (HWND child = ::GetWindow(ToHwnd(parent), GW_CHILD); child && children.size() < kMaxChildren;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(ToHandle(child));
  }
  return children;
}

std::string Win32WindowQueries::ClassName(WindowHandle window) {
  char name[256] = {};
  const int length = ::GetClassNameA(ToHwnd(window), name, 255);
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

std::string Win32WindowQueries::Caption(WindowHandle window) {
  // WM_GETTEXT with a time-out: a hung target must not hang the caller.
  char buffer[2048] = {};
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutA(ToHwnd(window), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, kTextAnswerTimeoutMs, &length)) {
    const int fallback = ::GetWindowTextA(ToHwnd(window), buffer, sizeof buffer);
    return std::string(buffer, fallback > 0 ? static_cast<std::size_t>(fallback) : 0);
  }
  return std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

WindowHandle Win32WindowQueries::Parent(WindowHandle window) {
  const HWND parent = ::GetAncestor(ToHwnd(window), GA_PARENT);
  return parent == ::GetDesktopWindow() ? kNoWindow : ToHandle(parent);
}

bool Win32WindowQueries::WindowExists(WindowHandle window) { return ::IsWindow(ToHwnd(window)) != FALSE; }

bool Win32WindowQueries::IsMinimized(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != FALSE; }

bool Win32WindowQueries::IsMaximized(WindowHandle window) { return ::IsZoomed(ToHwnd(window)) != FALSE; }

bool Win32WindowQueries::IsWindowVisible(WindowHandle window) { return ::IsWindowVisible(ToHwnd(window)) != FALSE; }

bool Win32WindowQueries::IsWindowEnabled(WindowHandle window) { return ::IsWindowEnabled(ToHwnd(window)) != FALSE; }

bool Win32WindowQueries::IsTopMost(WindowHandle window) {
  return (::GetWindowLongPtrW(ToHwnd(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

std::optional<WindowRect> Win32WindowQueries::GetWindowRect(WindowHandle window) {
  RECT frame;
  if (!::GetWindowRect(ToHwnd(window), &frame)) return std::nullopt;
  return WindowRect{frame.left, frame.top, frame.right, frame.bottom};
}

WindowHandle Win32WindowQueries::WindowAtPoint(std::int32_t x, std::int32_t y) {
  return ToHandle(::WindowFromPoint(POINT{x, y}));
}

WindowHandle Win32WindowQueries::WindowAtPointWithin(WindowHandle root, std::int32_t x, std::int32_t y) {
  HWND current = ToHwnd(root);
  RECT frame;
  if (!::GetWindowRect(current, &frame) || !::PtInRect(&frame, POINT{x, y})) return kNoWindow;
  for (int depth = 0; depth < kMaxWindowDepth; ++depth) {
    POINT client{x, y};
    ::ScreenToClient(current, &client);
    const HWND child = ::ChildWindowFromPointEx(current, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == current) break;
    current = child;
  }
  return ToHandle(current);
}

WindowHandle Win32WindowQueries::TopLevelOf(WindowHandle window) {
  return ToHandle(::GetAncestor(ToHwnd(window), GA_ROOT));
}

bool Win32WindowQueries::IsOnAnyScreen(std::int32_t x, std::int32_t y) {
  return ::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL) != nullptr;
}

std::optional<Point> Win32WindowQueries::CursorPos() {
  POINT position;
  if (!::GetCursorPos(&position)) return std::nullopt;
  return Point{position.x, position.y};
}

bool Win32WindowQueries::MouseButtonsSwapped() { return ::GetSystemMetrics(SM_SWAPBUTTON) != 0; }

std::uint32_t Win32WindowQueries::OwnerProcessId(WindowHandle window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  return processId;
}

std::string Win32WindowQueries::OwnerProcessName(WindowHandle window) {
  const DWORD processId = OwnerProcessId(window);
  if (processId == 0) return {};
  const AutoCloseHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process.Get()) return {};
  char path[MAX_PATH * 2] = {};
  DWORD length = sizeof path;
  if (!::QueryFullProcessImageNameA(process.Get(), 0, path, &length)) return {};
  const std::string full(path, length);
  const auto slash = full.find_last_of("\\/");
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// A property holds a pointer-sized value; the process id rides in it plus
// one, so that a mark is never 0 (GetPropW's "no such property"). The start
// is set first and cleared last: a mark without it (a start that could not be
// read) names a launch nobody can find, and is never swept.
std::optional<LaunchId> Win32WindowSystem::PinMarkOf(WindowHandle window) {
  const auto value = reinterpret_cast<std::uintptr_t>(::GetPropW(ToHwnd(window), kPinMarkProperty));
  if (value == 0) return std::nullopt;
  const auto start = reinterpret_cast<std::uintptr_t>(::GetPropW(ToHwnd(window), kPinMarkStartProperty));
  return LaunchId{static_cast<std::uint32_t>(value - 1), start};
}

std::optional<IntegrityLevel> Win32WindowQueries::OwnerIntegrity(WindowHandle window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  if (processId == 0) return std::nullopt;
  const AutoCloseHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process.Get()) return std::nullopt;
  return IntegrityOfProcess(process.Get());
}

std::optional<IntegrityLevel> Win32WindowQueries::OwnIntegrity() { return IntegrityOfProcess(::GetCurrentProcess()); }

// By name: in a disconnected session OpenInputDesktop still hands out the
// desktop of the next reconnection, so success alone proves nothing. On the
// secure desktop (a locked screen, a consent prompt) it is refused outright.
std::optional<bool> Win32WindowQueries::InputDesktopIsOurs() {
  const HDESK input = ::OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (!input) return ::GetLastError() == ERROR_ACCESS_DENIED ? std::optional<bool>(false) : std::nullopt;
  const auto inputName = DesktopName(input);
  ::CloseDesktop(input);
  const auto ownName = DesktopName(::GetThreadDesktop(::GetCurrentThreadId()));
  if (!inputName || !ownName) return std::nullopt;
  return ::lstrcmpiW(inputName->c_str(), ownName->c_str()) == 0;
}

bool Win32WindowQueries::IsResponding(WindowHandle window, std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(ToHwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0;
}

// Without SMTO_ABORTIFHUNG: once a window has not answered for 5 s, that flag
// gives up at once, so a Tavrino busy with a long search could never be
// waited for.
bool Win32WindowQueries::AnswersWithin(WindowHandle window, std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(ToHwnd(window), WM_NULL, 0, 0, SMTO_BLOCK, timeoutMs, &result) != 0;
}

// The wide message counts characters (UTF-16 units), not the code page's
// bytes, which would count a Japanese character twice.
std::uint32_t Win32WindowQueries::TextLength(WindowHandle window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(ToHwnd(window), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kTextAnswerTimeoutMs, &length)) {
    return 0;
  }
  return static_cast<std::uint32_t>(length);
}

// The thread's own focus, which another program's GetFocus cannot see.
WindowHandle Win32WindowQueries::KeyboardFocusOf(WindowHandle window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(ToHwnd(window), nullptr), &info)) return kNoWindow;
  return reinterpret_cast<WindowHandle>(info.hwndFocus);
}

// --- the roles of TavrinoLink alone ----------------------------------------------

Win32WindowSystem::Win32WindowSystem(CrashGuard& crashGuard, MessageFilter filter)
    : m_crashGuard(crashGuard), m_filter(std::move(filter)) {}

// A plain SetWindowPos on another program's window waits until that program
// has handled it, without limit: a Tavrino that starts a long job just after
// it answered would hold the link, pinned, until it wakes. The release does
// not activate: done late, it would take the foreground from the message box.
void Win32WindowSystem::SetWindowTopMostAsync(WindowHandle window, bool topMost) {
  const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_ASYNCWINDOWPOS | (topMost ? 0 : SWP_NOACTIVATE);
  ::SetWindowPos(ToHwnd(window), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

void Win32WindowSystem::SetPinMark(WindowHandle window, const LaunchId& maker) {
  ::SetPropW(ToHwnd(window), kPinMarkStartProperty, reinterpret_cast<HANDLE>(std::uintptr_t{maker.ProcessStart}));
  ::SetPropW(ToHwnd(window), kPinMarkProperty, reinterpret_cast<HANDLE>(std::uintptr_t{maker.ProcessId} + 1));
}

void Win32WindowSystem::ClearPinMark(WindowHandle window) {
  ::RemovePropW(ToHwnd(window), kPinMarkProperty);
  ::RemovePropW(ToHwnd(window), kPinMarkStartProperty);
}

void Win32WindowSystem::GuardPin(WindowHandle window) { m_crashGuard.RememberPin(ToHwnd(window)); }

void Win32WindowSystem::UnguardPin() { m_crashGuard.ForgetPin(); }

LaunchId Win32WindowSystem::OwnLaunch() { return CurrentLaunch(); }

void Win32WindowSystem::SetForegroundWindow(WindowHandle window) { ::SetForegroundWindow(ToHwnd(window)); }

void Win32WindowSystem::ShowWindowAsync(WindowHandle window, ShowCommand command) {
  ::ShowWindowAsync(ToHwnd(window), command == ShowCommand::ShowMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

// PROCESS_QUERY_INFORMATION, not the limited right: with the limited right
// WaitForInputIdle fails at once under Wine instead of waiting.
void Win32WindowQueries::WaitForOwnerInputIdle(WindowHandle window, std::uint32_t timeoutMs) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(ToHwnd(window), &processId);
  if (processId == 0) return;
  const AutoCloseHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, processId));
  if (process.Get() != nullptr) ::WaitForInputIdle(process.Get(), timeoutMs);
}

void Win32WindowSystem::SetCursorPos(std::int32_t x, std::int32_t y) { ::SetCursorPos(x, y); }

// The press carries its own point, as an absolute move in the same input: the
// pointer is already there, so a healthy press acts exactly where it did when
// the button rode alone. But under Wine a late pointer move (the press before,
// handled by a Tavrino that was busy; the agent's click on the prompt, handled
// by this program's own pump) can set the pointer back after it was put and
// read back, and a press made wherever the pointer is would land on whatever
// lies under that old spot: the search button with the last caller's number.
void Win32WindowSystem::InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y) {
  DWORD flags = 0;
  if (button == MouseButton::Left) {
    flags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  } else {
    flags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
  }
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = NormalizedCoordinate(x, ::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
  input.mi.dy = NormalizedCoordinate(y, ::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  ::SendInput(1, &input, sizeof input);
}

// SMTO_BLOCK keeps this thread from handling its own messages meanwhile, as the
// plain SendMessageA of a link always did; a Tavrino that answers returns as
// soon as it has handled the character.
// Only a time-out, or a window that is gone, counts as not taken: the lead byte
// of a double-byte character is held back by the system until its trail byte
// comes, and the call reports it as not sent without any time-out.
bool Win32WindowSystem::SendCharacter(WindowHandle window, std::uint8_t code, std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (::SendMessageTimeoutA(ToHwnd(window), WM_CHAR, static_cast<WPARAM>(code), 0, SMTO_BLOCK, timeoutMs, &result)) {
    return true;
  }
  return ::GetLastError() != ERROR_TIMEOUT && ::IsWindow(ToHwnd(window));
}

// The A message: the system hands another process's text over in the code
// page, as the number was typed. SMTO_ABORTIFHUNG: a Tavrino that stopped
// answering is not waited for.
std::optional<std::string> Win32WindowSystem::ReadText(WindowHandle window, std::size_t maxBytes,
                                                       std::uint32_t timeoutMs) {
  std::vector<char> buffer(maxBytes + 1, '\0');
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutA(ToHwnd(window), WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &length)) {
    return std::nullopt;
  }
  return std::string(buffer.data(), std::min<std::size_t>(length, maxBytes));
}

bool Win32WindowSystem::BringToFrontOfMdi(WindowHandle mdiClient, WindowHandle child, std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(ToHwnd(mdiClient), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(ToHwnd(child)), 0,
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0;
}

std::optional<std::uint32_t> Win32WindowQueries::LastInputTick() {
  LASTINPUTINFO info{};
  info.cbSize = sizeof info;
  if (!::GetLastInputInfo(&info)) return std::nullopt;
  return info.dwTime;
}

std::uint32_t Win32WindowQueries::TickCount() { return ::GetTickCount(); }

bool Win32WindowQueries::AnyKeyOrButtonDown() {
  for (int key = 0x01; key <= 0xFE; ++key) {
    if (::GetAsyncKeyState(key) < 0) return true;
  }
  return false;
}

// A poll may wake a tick late without harm, so it never raises the finer
// timer: a halted link, whose waits are all polls, does not load winmm
// (10-25 ms under Wine) before its first press.
void Win32WindowSystem::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32WindowSystem::Pause(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

// The driver raises it once a link (InputPacer); a second raise while held
// would only load and free the timer's library once more.
void Win32WindowSystem::RaiseFineTimer() {
  if (!m_fineTimer) m_fineTimer.emplace();
}

void Win32WindowSystem::ProcessPendingEvents() { PumpPendingMessages(m_filter); }

std::int64_t Win32WindowSystem::MonotonicMicroseconds() { return m_clock.MonotonicMicroseconds(); }

}  // namespace tavrino
