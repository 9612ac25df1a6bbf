#include "app/error_box.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/handles.h"

namespace tavrino {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kGap = 12;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kMaxTextWidth = 480;
constexpr int kMinClientWidth = 200;
constexpr wchar_t kTitle[] = L"エラー";
constexpr wchar_t kButtonText[] = L"OK";
constexpr wchar_t kRetryText[] = L"再試行(&R)";
constexpr wchar_t kCancelText[] = L"キャンセル";
constexpr int kButtonGap = 8;

// Everything one box needs, released on every way out.
struct ErrorBoxContext {
  GdiObject<HFONT> font;
  // A shared system icon: loaded with LR_SHARED, owned by the system, never destroyed.
  HICON icon = nullptr;
  // What Ctrl+C puts on the clipboard.
  std::wstring copyText;
  // The button Enter presses: IDOK, or IDRETRY in the retry box.
  int defaultId = IDOK;
  bool done = false;
  // The button that closed the box; the close box counts as the cancel button.
  int chosen = IDCANCEL;
};

// The layout Windows' own message boxes put on the clipboard on Ctrl+C, so
// that a box pasted into a mail or a help-desk ticket reads like any other.
// Their buttons on one line, each followed by three blanks, without "&".
std::wstring CopyTextOf(const std::wstring& message, bool offerRetry) {
  const std::wstring rule = L"---------------------------\r\n";
  const std::wstring buttons = offerRetry ? std::wstring(L"再試行   ") + kCancelText + L"   " : kButtonText;
  return rule + kTitle + L"\r\n" + rule + message + L"\r\n" + rule + buttons + L"\r\n" + rule;
}

// Memory for the clipboard: ours until SetClipboardData takes it.
class GlobalMemory {
 public:
  explicit GlobalMemory(SIZE_T bytes) : m_handle(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~GlobalMemory() {
    if (m_handle) GlobalFree(m_handle);
  }
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  HGLOBAL Get() const { return m_handle; }
  // After SetClipboardData has succeeded the system owns the memory.
  void Release() { m_handle = nullptr; }

 private:
  HGLOBAL m_handle;
};

// The clipboard, opened for one window and closed on every way out.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (m_open) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  bool m_open;
};

// Another program may hold the clipboard open for a moment: then nothing is
// copied, and a second Ctrl+C does it.
void CopyToClipboard(HWND box, const std::wstring& text) {
  const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
  GlobalMemory memory(bytes);
  if (!memory.Get()) return;
  void* locked = GlobalLock(memory.Get());
  if (!locked) return;
  std::memcpy(locked, text.c_str(), bytes);
  GlobalUnlock(memory.Get());

  OpenedClipboard clipboard(box);
  if (!clipboard.IsOpen() || !EmptyClipboard()) return;
  if (SetClipboardData(CF_UNICODETEXT, memory.Get())) memory.Release();
}

// Ctrl+C pressed anywhere in the box (the focus is on its button).
bool IsCopyKey(HWND box, const MSG& msg) {
  return msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
         (msg.hwnd == box || IsChild(box, msg.hwnd));
}

HFONT CreateMessageBoxFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  return nullptr;
}

LRESULT CALLBACK ErrorBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* context = reinterpret_cast<ErrorBoxContext*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDRETRY) {
          if (context) {
            context->done = true;
            context->chosen = LOWORD(wParam);
          }
          return 0;
        }
        break;
      case WM_CLOSE:  // the close box answers like OK, or like キャンセル
        if (context) context->done = true;
        return 0;
      case WM_COPY:
        if (context) CopyToClipboard(window, context->copyText);
        return 0;
      case DM_GETDEFID: {
        // Enter presses the button with the focus, as in Windows' own boxes:
        // Tab to キャンセル, then Enter, cancels.
        HWND focus = GetFocus();
        const int focused = focus && GetParent(focus) == window ? GetDlgCtrlID(focus) : 0;
        if (focused == IDOK || focused == IDRETRY || focused == IDCANCEL) return MAKELRESULT(focused, DC_HASDEFID);
        return MAKELRESULT(context ? context->defaultId : IDOK, DC_HASDEFID);
      }
      case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
          SetFocus(GetDlgItem(window, context ? context->defaultId : IDOK));
          return 0;
        }
        break;
      default:
        break;
    }
  } catch (...) {
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterErrorBoxClass(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ErrorBoxProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kErrorBoxClass;
  registered = RegisterClassExW(&windowClass) != 0;
}

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM extra) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(extra)->push_back(window);
  }
  return TRUE;
}

// Disables the thread's other windows for as long as it lives, like a modal
// dialog; enables them again before the box goes, so that activation returns
// to them and not to another program.
class DisabledThreadWindows {
 public:
  DisabledThreadWindows() {
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&m_windows));
    for (HWND window : m_windows) EnableWindow(window, FALSE);
  }
  ~DisabledThreadWindows() { Restore(); }
  DisabledThreadWindows(const DisabledThreadWindows&) = delete;
  DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;
  void Restore() {
    for (HWND window : m_windows) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    m_windows.clear();
  }

 private:
  std::vector<HWND> m_windows;
};

bool QuitPending() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

SIZE MeasureMessage(HFONT font, const std::wstring& text) {
  const ScopedGetDC dc(nullptr);
  const ScopedSelectObject selected(dc.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT bounds{0, 0, kMaxTextWidth, 0};
  DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The box's own modal loop, until a button or the close box ends it.
void RunBoxLoop(HWND box, ErrorBoxContext& context) {
  MSG msg;
  while (!context.done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Closing was requested while the box was up: leave at once and let the
      // program's own loop see the request too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got < 0) {
      context.chosen = IDCANCEL;
      break;
    }
    // Before IsDialogMessage, which would hand the key to the button.
    if (IsCopyKey(box, msg)) {
      CopyToClipboard(box, context.copyText);
      continue;
    }
    if (!IsDialogMessageW(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// The box, with OK or with 再試行 and キャンセル; the button that closed it.
int ShowBox(HWND owner, const std::wstring& message, bool stayOnTop, bool offerRetry) {
  // The program is ending: a box now would only flash.
  if (QuitPending()) return IDCANCEL;

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterErrorBoxClass(instance);

  ErrorBoxContext context;
  context.copyText = CopyTextOf(message, offerRetry);
  context.defaultId = offerRetry ? IDRETRY : IDOK;
  context.font = GdiObject<HFONT>(CreateMessageBoxFont());
  context.icon = static_cast<HICON>(
      LoadImageW(nullptr, MAKEINTRESOURCEW(32513) /* IDI_HAND */, IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));

  const SIZE text = MeasureMessage(context.font.Get(), message);
  const int contentHeight = std::max<int>(kIconSize, text.cy);
  const int buttonsWidth = offerRetry ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
  const int clientWidth = std::max(
      {kMargin + kIconSize + kGap + static_cast<int>(text.cx) + kMargin, buttonsWidth + 2 * kMargin, kMinClientWidth});
  const int clientHeight = kMargin + contentHeight + kGap + kButtonHeight + kMargin;

  constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (stayOnTop ? WS_EX_TOPMOST : 0);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

  DisabledThreadWindows disabled;
  OwnedWindow box(CreateWindowExW(exStyle, kErrorBoxClass, kTitle, kStyle, left, top, width, height, owner, nullptr,
                                  instance, &context));
  if (!box.Get()) return IDCANCEL;

  HWND icon = CreateWindowExW(0, L"Static", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIconSize,
                              kIconSize, box.Get(), nullptr, instance, nullptr);
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(context.icon), 0);

  const int textTop = kMargin + (contentHeight - text.cy) / 2;
  HWND label = CreateWindowExW(0, L"Static", message.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                               kMargin + kIconSize + kGap, textTop, text.cx, text.cy, box.Get(), nullptr, instance,
                               nullptr);
  const int buttonsTop = kMargin + contentHeight + kGap;
  const auto makeButton = [&](const wchar_t* text, int id, int left, DWORD style) {
    HWND button = CreateWindowExW(0, L"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, left, buttonsTop,
                                  kButtonWidth, kButtonHeight, box.Get(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(context.font.Get()), FALSE);
    return button;
  };
  const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
  HWND first = offerRetry ? makeButton(kRetryText, IDRETRY, buttonsLeft, BS_DEFPUSHBUTTON | WS_GROUP)
                          : makeButton(kButtonText, IDOK, buttonsLeft, BS_DEFPUSHBUTTON);
  if (offerRetry) makeButton(kCancelText, IDCANCEL, buttonsLeft + kButtonWidth + kButtonGap, BS_PUSHBUTTON);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(context.font.Get()), FALSE);

  ShowWindow(box.Get(), SW_SHOWNORMAL);
  SetForegroundWindow(box.Get());
  SetFocus(first);

  RunBoxLoop(box.Get(), context);
  disabled.Restore();
  return context.done ? context.chosen : IDCANCEL;
}

}  // namespace

void ShowErrorBox(HWND owner, const std::wstring& message, bool stayOnTop) {
  ShowBox(owner, message, stayOnTop, false);
}

bool ShowErrorBoxOfferingRetry(HWND owner, const std::wstring& message, bool stayOnTop) {
  return ShowBox(owner, message, stayOnTop, true) == IDRETRY;
}

}  // namespace tavrino
