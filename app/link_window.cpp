#include "app/link_window.h"

#include <algorithm>
#include <cstdint>

#include "log/command_line.h"
#include "app/error_box.h"
#include "app/glyphs.h"
#include "driver/link.h"
#include "driver/top_most_pin.h"
#include "settings/settings_file.h"
#include "tavrino_version.h"
#include "win32/fonts.h"
#include "win32/log_file.h"
#include "win32/message_loop.h"
#include "win32/text.h"
#include "win32/timer_resolution.h"
#include "win32/window_proc.h"

namespace tavrino {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kActivationGraceTimer = 2;
constexpr UINT_PTR kLinkEndedAgainTimer = 3;
// Tavrino handles a link's last press, the search, only after that link has
// ended, and the record it opens may bring Tavrino up again, over a prompt
// that came forward at the news. The prompt hears the news once more after
// the time a link gives Tavrino to react to a press (the pause after the menu
// button), so that it ends up in front of the record.
constexpr UINT kLinkEndedAgainMs = 500;
// While it waits for its turn, the link looks at the line this often; a later
// launch starts at most this much after the one before it ends.
constexpr DWORD kTurnPollMs = 5;
// FormActivate runs from the event loop, not inside WM_ACTIVATE: the link
// moves the foreground and may show the error box, neither of which belongs
// in the middle of an activation.
constexpr UINT kFormActivateMessage = WM_APP + 1;
constexpr COLORREF kMaroon = RGB(128, 0, 0);
static_assert(RGB(kGlyphTransparent.Red, kGlyphTransparent.Green, kGlyphTransparent.Blue) == kTransparentKey);
constexpr int kGlyphSpacing = 4;

constexpr DWORD kLinkWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kLinkWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_LAYERED;

HWND g_linkWindow = nullptr;
HWND g_applicationWindow = nullptr;

// Sent from one launch to the link windows of the others when its link ends.
UINT LinkEndedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TavrinoLink.LinkEnded");
  return message;
}

BOOL CALLBACK PostLinkEnded(HWND window, LPARAM) {
  wchar_t className[64] = {};
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != GetCurrentProcessId() && GetClassNameW(window, className, 64) &&
      lstrcmpW(className, kLinkWindowClass) == 0) {
    PostMessageW(window, LinkEndedMessage(), 0, 0);
  }
  return TRUE;
}

HBITMAP CreateGlyphBitmap(const GlyphRows& glyph, bool disabled) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kGlyphSize;
  info.bmiHeader.biHeight = -kGlyphSize;  // top-down, like the rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      const char pixel = disabled ? DisabledGlyphPixel(glyph, x, y) : glyph[y][x];
      const GlyphColour colour = GlyphPixelColour(pixel);
      pixels[y * kGlyphSize + x] = (std::uint32_t{colour.Red} << 16) | (std::uint32_t{colour.Green} << 8) | colour.Blue;
    }
  }
  GdiFlush();
  return bitmap;
}

// Draws an 18 x 18 glyph with its olive background left out.
void DrawGlyph(HDC dc, HBITMAP glyph, int left, int top) {
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, glyph);
  // gdi32's own: the msimg32 export is a forwarder that costs a DLL outside
  // the system's known set.
  GdiTransparentBlt(dc, left, top, kGlyphSize, kGlyphSize, memory, 0, 0, kGlyphSize, kGlyphSize, kTransparentKey);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

// Labels size themselves to their text as designed labels do, so that a font
// with wider glyphs than the design's still shows the whole question. Never
// smaller than designed.
void FitLabelToText(HWND label, HFONT font) {
  wchar_t text[128] = {};
  GetWindowTextW(label, text, static_cast<int>(std::size(text)));
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, font);
  RECT needed{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  RECT current;
  GetClientRect(label, &current);
  const int width = std::max(current.right, needed.right);
  const int height = std::max(current.bottom, needed.bottom);
  if (width != current.right || height != current.bottom) {
    SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool IsUsable(HWND control) { return control && IsWindowVisible(control) && IsWindowEnabled(control); }

}  // namespace

bool TranslateLinkWindowMessage(MSG& msg) {
  if (!g_linkWindow || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  if (msg.hwnd != g_linkWindow && !IsChild(g_linkWindow, msg.hwnd)) return false;
  return IsDialogMessageW(g_linkWindow, &msg) != FALSE;
}

// ---------------------------------------------------------------------------
// The application window

bool ApplicationWindow::Create(HINSTANCE instance, int left, int top) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ForwardingWindowProc<ApplicationWindow>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  windowClass.lpszClassName = kApplicationWindowClass;
  if (!RegisterClassExW(&windowClass)) return false;
  // No size: nothing of it is ever seen but its taskbar entry.
  m_window.Reset(CreateWindowExW(0, kApplicationWindowClass, kProgramTitle,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, left, top, 0,
                                 0, nullptr, nullptr, instance, this));
  return m_window.Get() != nullptr;
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        OnClose();
        return 0;
      }
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Chosen from the taskbar: hand the activation on to the window the user
// works with, the error box while it is up, else the link window. This is also
// how a link window that was not activated at start-up gets its activation.
void ApplicationWindow::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) return;
  HWND target = GetLastActivePopup(m_hwnd);
  if (!target || target == m_hwnd || !IsWindowEnabled(target)) target = g_linkWindow;
  if (target && IsWindowEnabled(target)) SetActiveWindow(target);
}

// The taskbar entry's close command closes the link window like its close box.
void ApplicationWindow::OnClose() {
  if (g_linkWindow) SendMessageW(g_linkWindow, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// The link window

TfrmTavrinoLink::TfrmTavrinoLink() : m_logic(*this), m_windowSystem(TranslateLinkWindowMessage) {
  GetLocalTime(&m_startTime);
  m_startTick = GetTickCount64();
}

TfrmTavrinoLink::~TfrmTavrinoLink() {
  m_window.Reset(nullptr);
  g_linkWindow = nullptr;
}

bool TfrmTavrinoLink::Create(HINSTANCE instance, HWND owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ForwardingWindowProc<TfrmTavrinoLink>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kLinkWindowClass;
  if (!RegisterClassExW(&windowClass)) return false;

  // The design gives the client area; the frame goes around it.
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kLinkWindowStyle, FALSE, kLinkWindowExStyle);
  m_window.Reset(CreateWindowExW(kLinkWindowExStyle, kLinkWindowClass, kLinkWindowCaption, kLinkWindowStyle, kLeft,
                                 kTop, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance,
                                 this));
  if (!m_window.Get()) return false;
  g_linkWindow = m_window.Get();
  g_applicationWindow = owner;
  // Shown and activated like any window, but drawn completely transparent.
  SetLayeredWindowAttributes(m_hwnd, 0, 0, LWA_ALPHA);
  return true;
}

void TfrmTavrinoLink::Show() {
  ShowWindow(m_hwnd, SW_SHOWNORMAL);
  SetTimer(m_hwnd, kActivationGraceTimer, kActivationGraceMs, nullptr);
}

void TfrmTavrinoLink::ReleasePinsOfDeadLinks() { ReleaseStalePins(m_windowSystem, m_turns.HolderProcessId()); }

void TfrmTavrinoLink::AnnounceLinkEnded() { EnumWindows(PostLinkEnded, 0); }

void ApplicationWindow::FlashTaskbarEntry() {
  FLASHWINFO flash{sizeof flash, m_hwnd, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
  FlashWindowEx(&flash);
}

HWND TfrmTavrinoLink::CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int left,
                                    int top, int width, int height, HFONT font) {
  HWND control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Made when the prompt is about to be seen, not with the window: automatic
// mode shows no control, and the first control and font cost the start tens
// of milliseconds (Common Controls 6, which the manifest asks for, loads with
// the first button or label; the fonts with the first font).
void TfrmTavrinoLink::CreatePromptControls() {
  if (m_btnYes) return;
  m_windowFont = GdiObject<HFONT>(CreateUiFont(12));
  m_labelFont = GdiObject<HFONT>(CreateUiFont(16));
  m_panelFont = GdiObject<HFONT>(CreateUiFont(24));
  m_yesGlyph = GdiObject<HBITMAP>(CreateGlyphBitmap(kCheckGlyph, false));
  m_yesGlyphDisabled = GdiObject<HBITMAP>(CreateGlyphBitmap(kCheckGlyph, true));
  m_noGlyph = GdiObject<HBITMAP>(CreateGlyphBitmap(kNoEntryGlyph, false));
  m_noGlyphDisabled = GdiObject<HBITMAP>(CreateGlyphBitmap(kNoEntryGlyph, true));

  // In the design's order, which is also the tab order; the panel takes no focus.
  m_lblTelNo = CreateControl(L"Static", L"電話番号", SS_LEFTNOWORDWRAP | SS_NOPREFIX, kLblTelNoId, 12, 52, 64, 16,
                             m_labelFont.Get());
  m_lblMessage = CreateControl(L"Static", L"タヴリノで次の顧客情報を開きますか？", SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                               kLblMessageId, 12, 12, 258, 16, m_labelFont.Get());
  FitLabelToText(m_lblTelNo, m_labelFont.Get());
  FitLabelToText(m_lblMessage, m_labelFont.Get());
  m_pnlTelNo = CreateControl(L"Static", L"", SS_OWNERDRAW | SS_NOPREFIX, kPnlTelNoId, 92, 40, 185, 41,
                             m_panelFont.Get());
  m_btnYes = CreateControl(L"Button", L"はい(&Y)", BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, kBtnYesId, 20, 92, 109, 41,
                           m_windowFont.Get());
  m_btnNo = CreateControl(L"Button", L"いいえ(&N)", BS_OWNERDRAW | WS_TABSTOP, kBtnNoId, 160, 92, 109, 41,
                          m_windowFont.Get());
  SetWindowTextA(m_pnlTelNo, m_telNo.c_str());
  m_lastFocus = m_btnYes;
}

LRESULT TfrmTavrinoLink::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      OnShowWindow(wParam, lParam);
      break;
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case kFormActivateMessage:
      KillTimer(m_hwnd, kActivationGraceTimer);
      m_logic.OnActivate();
      return 0;
    case WM_COMMAND:
      OnCommand(wParam);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_CLOSE:
      // Never destroyed here: a link may be running inside this very window's
      // handlers. The program's loop ends, then the window goes.
      m_logic.OnCloseBox();
      return 0;
    case DM_GETDEFID:
      return OnDefaultId();
    case WM_NEXTDLGCTL: {
      // Tab and the arrow keys, as a dialog does it.
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(m_hwnd, GetFocus(), wParam != 0);
      if (next) SetFocus(next);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      if (message == LinkEndedMessage()) {
        m_logic.OnOtherLinkEnded();
        SetTimer(m_hwnd, kLinkEndedAgainTimer, kLinkEndedAgainMs, nullptr);
        return 0;
      }
      break;
  }
  return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void TfrmTavrinoLink::OnShowWindow(WPARAM wParam, LPARAM lParam) {
  // lParam 0: shown by ShowWindow, not uncovered by its owner's restore.
  if (wParam && lParam == 0) m_logic.OnShow();
}

void TfrmTavrinoLink::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(m_hwnd, focus)) m_lastFocus = focus;
    return;
  }
  SetFocus(IsUsable(m_lastFocus) ? m_lastFocus : (IsUsable(m_btnYes) ? m_btnYes : m_hwnd));
  PostMessageW(m_hwnd, kFormActivateMessage, 0, 0);
}

void TfrmTavrinoLink::OnCommand(WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
  // Enter and Esc arrive here even when the buttons are hidden (automatic
  // mode) or disabled: a button that cannot be seen cannot be pressed.
  if (id == kBtnYesId && IsUsable(m_btnYes)) m_logic.OnYes();
  if (id == kBtnNoId && IsUsable(m_btnNo)) m_logic.OnNo();
}

void TfrmTavrinoLink::OnTimer(WPARAM wParam) {
  if (wParam == kTimer1) m_logic.OnTimer();
  if (wParam == kLinkEndedAgainTimer) {
    KillTimer(m_hwnd, kLinkEndedAgainTimer);
    m_logic.OnOtherLinkEnded();
  }
  if (wParam == kActivationGraceTimer) {
    KillTimer(m_hwnd, kActivationGraceTimer);
    m_logic.OnNotActivatedInTime();
  }
}

// Enter presses the focused button, or Yes when no button has the focus.
LRESULT TfrmTavrinoLink::OnDefaultId() {
  HWND focus = GetFocus();
  const int id = focus == m_btnNo ? kBtnNoId : kBtnYesId;
  return MAKELRESULT(id, DC_HASDEFID);
}

LRESULT TfrmTavrinoLink::OnCtlColorStatic(HDC dc, HWND control) {
  SetTextColor(dc, control == m_lblMessage ? kMaroon : GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void TfrmTavrinoLink::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.hwndItem == m_pnlTelNo) DrawPanel(item);
  if (item.hwndItem == m_btnYes || item.hwndItem == m_btnNo) DrawBitmapButton(item);
}

void TfrmTavrinoLink::DrawPanel(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT bounds = item.rcItem;
  FillRect(dc, &bounds, GetSysColorBrush(COLOR_GRADIENTACTIVECAPTION));
  DrawEdge(dc, &bounds, BDR_SUNKENOUTER, BF_RECT);
  wchar_t text[256] = {};
  GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
  HGDIOBJ previous = SelectObject(dc, m_panelFont.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, text, -1, &bounds, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
}

// A classic bitmap button: glyph and text side by side, centred together;
// the button that Enter would press wears the black default frame.
void TfrmTavrinoLink::DrawBitmapButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT bounds = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  HWND focus = GetFocus();
  const bool buttonHasFocus = focus == m_btnYes || focus == m_btnNo;
  const bool isDefault = focused || (!buttonHasFocus && item.hwndItem == m_btnYes && GetActiveWindow() == m_hwnd);

  if (isDefault) {
    FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&bounds, -1, -1);
  }
  if (pushed) {
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &bounds, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawFrameControl(dc, &bounds, DFC_BUTTON, DFCS_BUTTONPUSH);
  }

  wchar_t text[64] = {};
  GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
  HGDIOBJ previous = SelectObject(dc, m_windowFont.Get());
  RECT textSize{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &textSize, DT_CALCRECT | DT_SINGLELINE);
  const int textWidth = textSize.right - textSize.left;
  const int textHeight = textSize.bottom - textSize.top;
  const int shift = pushed ? 1 : 0;
  const int groupWidth = kGlyphSize + kGlyphSpacing + textWidth;
  const int left = bounds.left + (bounds.right - bounds.left - groupWidth) / 2 + shift;
  const int middle = bounds.top + (bounds.bottom - bounds.top) / 2 + shift;

  const bool isYes = item.hwndItem == m_btnYes;
  const HBITMAP glyph = isYes ? (disabled ? m_yesGlyphDisabled.Get() : m_yesGlyph.Get())
                              : (disabled ? m_noGlyphDisabled.Get() : m_noGlyph.Get());
  DrawGlyph(dc, glyph, left, middle - kGlyphSize / 2);

  RECT textBounds{left + kGlyphSize + kGlyphSpacing, middle - textHeight / 2, 0, 0};
  textBounds.right = textBounds.left + textWidth;
  textBounds.bottom = textBounds.top + textHeight;
  const UINT format = DT_SINGLELINE | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
  SetBkMode(dc, TRANSPARENT);
  if (disabled) {
    RECT highlight = textBounds;
    OffsetRect(&highlight, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text, -1, &highlight, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextW(dc, text, -1, &textBounds, format);
  SelectObject(dc, previous);

  if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focusRect = bounds;
    InflateRect(&focusRect, -3, -3);
    DrawFocusRect(dc, &focusRect);
  }
}

// --- LinkWindowView ---------------------------------------------------------

std::string TfrmTavrinoLink::ReadTelNo() {
  m_commandLine = GetCommandLineA();
  return LaunchArgument(m_commandLine, 1);
}

LinkSettings TfrmTavrinoLink::ReadSettings() {
  // Room for 260 characters and the terminator. A longer path comes back cut
  // (the length fills the buffer): that is no path at all, and the settings
  // are the defaults, as for a missing file.
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return LinkSettings{};
  m_settingsPath = SettingsFilePath(std::string_view(path, length));
  m_settingsReport = {};
  LinkSettings settings = LoadSettingsFile(m_settingsPath, &m_settingsReport);
  m_logSettings = LoadLogSettingsFile(m_settingsPath, &m_settingsReport);
  return settings;
}

void TfrmTavrinoLink::SetTelNoText(const std::string& telNo) {
  // Kept for pnlTelNo, which exists once the prompt is to be seen. The number
  // stays 8-bit: the system's code page turns it into the text shown.
  m_telNo = telNo;
  if (!m_pnlTelNo) return;
  SetWindowTextA(m_pnlTelNo, telNo.c_str());
  InvalidateRect(m_pnlTelNo, nullptr, TRUE);
}

void TfrmTavrinoLink::HidePromptControls() {
  // Automatic mode never made them; hidden all the same should they exist.
  for (HWND control : {m_lblMessage, m_lblTelNo, m_pnlTelNo, m_btnYes, m_btnNo}) {
    if (control) ShowWindow(control, SW_HIDE);
  }
}

void TfrmTavrinoLink::MakeOpaque() {
  CreatePromptControls();
  // Activated before its controls existed, the window kept the focus itself.
  if (GetActiveWindow() == m_hwnd) SetFocus(m_lastFocus);
  SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  RedrawWindow(m_hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TfrmTavrinoLink::StartCountdown(std::uint32_t milliseconds) {
  SetTimer(m_hwnd, kTimer1, milliseconds, nullptr);
}

void TfrmTavrinoLink::StopCountdown() { KillTimer(m_hwnd, kTimer1); }

void TfrmTavrinoLink::ShowPromptWithoutActivation() {
  for (HWND window : {g_applicationWindow, m_hwnd}) {
    if (window && IsIconic(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (auto* application = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(g_applicationWindow, GWLP_USERDATA))) {
    application->FlashTaskbarEntry();
  }
}

// In front of the Tavrino that was just brought up, but without the keyboard:
// the agent may be typing into Tavrino. Through the top-most band and back,
// since a plain move to the top may be refused to a program in the background.
void TfrmTavrinoLink::BringPromptForward() {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  if (auto* application = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(g_applicationWindow, GWLP_USERDATA))) {
    application->FlashTaskbarEntry();
  }
}

TurnResult TfrmTavrinoLink::WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) {
  const ULONGLONG requested = GetTickCount64();
  m_turns.Join();
  for (;;) {
    if (m_turns.IsOurTurn()) return TurnResult::Granted;
    const bool gaveUp = giveUp();
    if (gaveUp || GetTickCount64() - requested >= limitMs) {
      m_turns.Leave();
      return gaveUp ? TurnResult::GaveUp : TurnResult::TimedOut;
    }
    // The prompt's buttons and countdown stay live while the link waits.
    MsgWaitForMultipleObjectsEx(0, nullptr, kTurnPollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpPendingMessages(TranslateLinkWindowMessage);
  }
}

void TfrmTavrinoLink::ReleaseTurn() {
  m_turns.Leave();
  AnnounceLinkEnded();
}

LinkOutcome TfrmTavrinoLink::RunLink(const LinkSettings& settings, const std::string& telNo) {
  // The link's 1 ms sleeps and 10 ms waits need the finer system timer.
  TimerResolution resolution;
  // Recorded only for a log: without one the link makes exactly its own calls.
  m_trace = LinkTrace(!m_logSettings.File.empty());
  return tavrino::RunLink(m_windowSystem, settings, telNo, m_trace);
}

void TfrmTavrinoLink::ShowFailure(const LinkOutcome& outcome) {
  m_messageShown = MessageOf(outcome, [](const std::string& text) { return AnsiToUtf8(text); });
  ShowErrorBox(m_hwnd, Utf8ToWide(m_messageShown), MessageMustStayOnTop(outcome));
}

void TfrmTavrinoLink::EndProgram() {
  KillTimer(m_hwnd, kTimer1);
  PostQuitMessage(0);
}

// --- Diagnostic log ---------------------------------------------------------

std::optional<PendingLog> TfrmTavrinoLink::TakeLog() {
  if (m_logSettings.File.empty()) return std::nullopt;
  PendingLog log;
  log.Path = PathBesideSettings(ExpandEnvironment(m_logSettings.File), m_settingsPath);
  log.StartTick = m_startTick;
  LogBlockInput& input = log.Input;
  input.Start = {m_startTime.wYear,   m_startTime.wMonth,  m_startTime.wDay,         m_startTime.wHour,
                 m_startTime.wMinute, m_startTime.wSecond, m_startTime.wMilliseconds};
  input.Version = TAVRINO_VERSION_TEXT;
  input.CommandLine = m_commandLine;
  input.Argument = m_logic.TelNo();
  input.TelNo = m_logic.TelNo();
  input.FullNumber = m_logSettings.FullNumber;
  input.SettingsPath = m_settingsPath;
  input.Settings = std::move(m_settingsReport);
  input.AutoLink = m_logic.Settings().AutoLink;
  input.Prompt = m_logic.Prompt();
  input.Trace = m_trace.Events();
  input.Outcome = m_logic.Outcome();
  input.LinkThrew = m_logic.LinkThrew();
  input.MessageShown = m_messageShown;
  return log;
}

void WritePendingLog(PendingLog& log) noexcept {
  try {
    log.Input.ElapsedMs = static_cast<std::int64_t>(GetTickCount64() - log.StartTick);
    AppendLogBlock(log.Path, FormatLogBlock(log.Input, [](const std::string& text) { return AnsiToUtf8(text); }));
  } catch (...) {
    // The log never fails a launch.
  }
}

}  // namespace tavrino
