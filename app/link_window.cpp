#include "app/link_window.h"

#include "app/error_box.h"
#include "driver/messages.h"
#include "line/turn.h"
#include "win32/text.h"
#include "win32/window_proc.h"

namespace tavrino {
namespace {

constexpr UINT_PTR kCountdownTimer = 1;
constexpr UINT_PTR kActivationGraceTimer = 2;
constexpr UINT_PTR kOtherLinkEndedAgainTimer = 3;
constexpr UINT_PTR kStillInputTimer = 4;
// The first activation is acted on from the event loop, not inside
// WM_ACTIVATE: the link moves the foreground and may show the error box,
// neither of which belongs in the middle of an activation.
constexpr UINT kActivatedMessage = WM_APP + 1;

constexpr DWORD kLinkWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kLinkWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_LAYERED;

bool IsUsable(HWND control) { return control && IsWindowVisible(control) && IsWindowEnabled(control); }

bool IsLinkWindow(HWND window) {
  wchar_t className[64] = {};
  return window && GetClassNameW(window, className, 64) && lstrcmpW(className, kLinkWindowClass) == 0;
}

}  // namespace

bool TranslateDialogKeys(MSG& msg) {
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd) return false;
  // Only this thread's own windows are in its queue: the link window is the
  // message's top-level window when the message is for it or its controls.
  HWND linkWindow = GetAncestor(msg.hwnd, GA_ROOT);
  if (!IsLinkWindow(linkWindow)) return false;
  return IsDialogMessageW(linkWindow, &msg) != FALSE;
}

TfrmTavrinoLink::TfrmTavrinoLink(ApplicationWindow& application, LinkRunner& runner, const Launch& launch,
                                 LaunchLog& log)
    : m_application(application), m_log(log), m_logic(*this, runner, launch) {}

TfrmTavrinoLink::~TfrmTavrinoLink() {
  m_application.SetMainWindow(nullptr);
  m_window.Reset(nullptr);
}

bool TfrmTavrinoLink::Create(HINSTANCE instance) {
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
                                 kTop, frame.right - frame.left, frame.bottom - frame.top, m_application.Handle(),
                                 nullptr, instance, this));
  if (!m_window.Get()) return false;
  m_application.SetMainWindow(m_window.Get());
  // Shown and activated like any window, but drawn completely transparent.
  SetLayeredWindowAttributes(m_hwnd, 0, 0, LWA_ALPHA);
  return true;
}

void TfrmTavrinoLink::Show() {
  ShowWindow(m_hwnd, SW_SHOWNORMAL);
  SetTimer(m_hwnd, kActivationGraceTimer, kActivationGraceMs, nullptr);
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
  m_paint = MakePromptResources();

  // In the design's order, which is also the tab order; the panel takes no focus.
  m_lblTelNo = CreateControl(L"Static", L"電話番号", SS_LEFTNOWORDWRAP | SS_NOPREFIX, kLblTelNoId, 12, 52, 64, 16,
                             m_paint.LabelFont.Get());
  m_lblMessage = CreateControl(L"Static", L"タヴリノで次の顧客情報を開きますか？", SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                               kLblMessageId, 12, 12, 258, 16, m_paint.LabelFont.Get());
  FitLabelToText(m_lblTelNo, m_paint.LabelFont.Get());
  FitLabelToText(m_lblMessage, m_paint.LabelFont.Get());
  m_pnlTelNo =
      CreateControl(L"Static", L"", SS_OWNERDRAW | SS_NOPREFIX, kPnlTelNoId, 92, 40, 185, 41, m_paint.PanelFont.Get());
  m_btnYes = CreateControl(L"Button", L"はい(&Y)", BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, kBtnYesId, 20, 92, 109, 41,
                           m_paint.WindowFont.Get());
  m_btnNo = CreateControl(L"Button", L"いいえ(&N)", BS_OWNERDRAW | WS_TABSTOP, kBtnNoId, 160, 92, 109, 41,
                          m_paint.WindowFont.Get());
  SetWindowTextA(m_pnlTelNo, m_telNo.c_str());
  m_lastFocus = m_btnYes;
}

// --- Messages -----------------------------------------------------------------

LRESULT TfrmTavrinoLink::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case kActivatedMessage:
      OnActivated();
      return 0;
    case WM_COMMAND:
      OnCommand(wParam);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case DM_GETDEFID:
      return OnDefaultId();
    case WM_NEXTDLGCTL:
      OnNextDialogControl(wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      if (message == LinkEndedMessage()) {
        OnLinkEnded();
        return 0;
      }
      break;
  }
  return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void TfrmTavrinoLink::OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(m_hwnd, focus)) m_lastFocus = focus;
    return;
  }
  SetFocus(IsUsable(m_lastFocus) ? m_lastFocus : (IsUsable(m_btnYes) ? m_btnYes : m_hwnd));
  PostMessageW(m_hwnd, kActivatedMessage, 0, 0);
}

void TfrmTavrinoLink::OnActivated() {
  KillTimer(m_hwnd, kActivationGraceTimer);
  KillTimer(m_hwnd, kStillInputTimer);
  m_logic.OnActivate();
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
  if (wParam == kCountdownTimer) m_logic.OnTimer();
  if (wParam == kOtherLinkEndedAgainTimer) {
    KillTimer(m_hwnd, kOtherLinkEndedAgainTimer);
    m_logic.OnOtherLinkEndedAgain();
  }
  if (wParam == kStillInputTimer) {
    KillTimer(m_hwnd, kStillInputTimer);
    m_logic.OnStillInputTimer();
  }
  if (wParam == kActivationGraceTimer) {
    KillTimer(m_hwnd, kActivationGraceTimer);
    m_logic.OnNotActivatedInTime();
  }
}

// Never destroyed here: a link may be running inside this very window's
// handlers. The program's loop ends, then the window goes.
void TfrmTavrinoLink::OnClose() { m_logic.OnCloseBox(); }

// Enter presses the focused button, or Yes when no button has the focus.
LRESULT TfrmTavrinoLink::OnDefaultId() {
  HWND focus = GetFocus();
  const int id = focus == m_btnNo ? kBtnNoId : kBtnYesId;
  return MAKELRESULT(id, DC_HASDEFID);
}

// Tab and the arrow keys, as a dialog does it.
void TfrmTavrinoLink::OnNextDialogControl(WPARAM wParam, LPARAM lParam) {
  HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(m_hwnd, GetFocus(), wParam != 0);
  if (next) SetFocus(next);
}

LRESULT TfrmTavrinoLink::OnCtlColorStatic(HDC dc, HWND control) {
  SetTextColor(dc, control == m_lblMessage ? kMaroon : GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void TfrmTavrinoLink::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.hwndItem == m_pnlTelNo) DrawPanel(item, m_paint.PanelFont.Get());
  if (item.hwndItem != m_btnYes && item.hwndItem != m_btnNo) return;
  HWND focus = GetFocus();
  const bool buttonHasFocus = focus == m_btnYes || focus == m_btnNo;
  const bool isDefault = (item.itemState & ODS_FOCUS) != 0 ||
                         (!buttonHasFocus && item.hwndItem == m_btnYes && GetActiveWindow() == m_hwnd);
  if (item.hwndItem == m_btnYes) {
    DrawBitmapButton(item, m_paint.WindowFont.Get(), m_paint.YesGlyph.Get(), m_paint.YesGlyphDisabled.Get(), isDefault);
  } else {
    DrawBitmapButton(item, m_paint.WindowFont.Get(), m_paint.NoGlyph.Get(), m_paint.NoGlyphDisabled.Get(), isDefault);
  }
}

void TfrmTavrinoLink::OnLinkEnded() { m_logic.OnOtherLinkEnded(); }

// --- LinkPromptView -------------------------------------------------------------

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
  SetTimer(m_hwnd, kCountdownTimer, milliseconds, nullptr);
}

void TfrmTavrinoLink::StopCountdown() { KillTimer(m_hwnd, kCountdownTimer); }

void TfrmTavrinoLink::ShowPromptWithoutActivation() {
  for (HWND window : {m_application.Handle(), m_hwnd}) {
    if (window && IsIconic(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_application.FlashTaskbarEntry();
}

// In front of the Tavrino that was just brought up, but without the keyboard:
// the agent may be typing into Tavrino. Through the top-most band and back,
// since a plain move to the top may be refused to a program in the background.
void TfrmTavrinoLink::BringPromptForward() {
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  m_application.FlashTaskbarEntry();
}

void TfrmTavrinoLink::StartStillInputTimer(std::uint32_t milliseconds) {
  SetTimer(m_hwnd, kStillInputTimer, milliseconds, nullptr);
}

void TfrmTavrinoLink::StartOtherLinkEndedAgainTimer(std::uint32_t milliseconds) {
  SetTimer(m_hwnd, kOtherLinkEndedAgainTimer, milliseconds, nullptr);
}

void TfrmTavrinoLink::ShowFailure(const LinkOutcome& outcome) {
  std::string message = MessageOf(outcome, [](const std::string& text) { return AnsiToUtf8(text); });
  m_log.NoteMessageShown(message);
  ShowErrorBox(m_hwnd, Utf8ToWide(message), MessageMustStayOnTop(outcome));
}

bool TfrmTavrinoLink::ShowFailureOfferingRetry(const LinkOutcome& outcome) {
  std::string message = MessageOf(outcome, [](const std::string& text) { return AnsiToUtf8(text); });
  m_log.NoteMessageShown(message);
  return ShowErrorBoxOfferingRetry(m_hwnd, Utf8ToWide(message), MessageMustStayOnTop(outcome));
}

void TfrmTavrinoLink::EndProgram() {
  KillTimer(m_hwnd, kCountdownTimer);
  PostQuitMessage(0);
}

}  // namespace tavrino
