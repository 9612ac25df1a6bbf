#pragma once

// The link window TfrmTavrinoLink and the application window that owns it.
// Thin: every decision is LinkWindowLogic's; this file draws, creates and
// forwards events.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "log/diagnostic_log.h"
#include "app/link_turns.h"
#include "app/link_window_logic.h"
#include "driver/link_trace.h"
#include "settings/settings_file.h"
#include "win32/handles.h"
#include "win32/win32_window_system.h"

namespace tavrino {

// Window classes and control identifiers, also for the tests that look for them.
inline constexpr wchar_t kLinkWindowClass[] = L"TfrmTavrinoLink";
inline constexpr wchar_t kApplicationWindowClass[] = L"TavrinoLinkApplication";
inline constexpr wchar_t kProgramTitle[] = L"電話連携";
inline constexpr wchar_t kLinkWindowCaption[] = L"タヴリノ連携";
inline constexpr int kBtnYesId = IDOK;  // Enter
inline constexpr int kBtnNoId = IDCANCEL;  // Esc
inline constexpr int kLblTelNoId = 1001;
inline constexpr int kLblMessageId = 1002;
inline constexpr int kPnlTelNoId = 1003;

// A launch's diagnostic log block, gathered while its windows were up and
// written once they are gone.
struct PendingLog {
  std::string Path;  // expanded, absolute
  LogBlockInput Input;
  std::uint64_t StartTick = 0;  // GetTickCount64 at the start, for the time taken
};

// Writes the block; never throws, never fails the launch.
void WritePendingLog(PendingLog& log) noexcept;

// Dialog-key handling (Tab, Enter, Esc, Alt+Y, Alt+N) for a message bound for
// the link window or one of its controls; true when it was handled.
bool TranslateLinkWindowMessage(MSG& msg);

// The window that names the program on the taskbar and in the task switcher
// ("電話連携"): visible but of no size, like the application window of a
// classic class library. The link window is owned by it, so the program has
// exactly one taskbar entry while its window has its own caption.
class ApplicationWindow {
 public:
  // Flashes the taskbar entry until the program comes to the foreground.
  void FlashTaskbarEntry();
  ApplicationWindow() = default;
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  bool Create(HINSTANCE instance, int left, int top);
  HWND Handle() const { return m_window.Get(); }

 private:
  template <typename Window>
  friend LRESULT CALLBACK ForwardingWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void OnClose();

  HWND m_hwnd = nullptr;
  OwnedWindow m_window;
};

class TfrmTavrinoLink final : private LinkWindowView {
 public:
  // The design: client area and place on a 96-dpi screen.
  static constexpr int kLeft = 575;
  static constexpr int kTop = 340;
  static constexpr int kClientWidth = 298;
  static constexpr int kClientHeight = 142;

  TfrmTavrinoLink();
  ~TfrmTavrinoLink() override;
  TfrmTavrinoLink(const TfrmTavrinoLink&) = delete;
  TfrmTavrinoLink& operator=(const TfrmTavrinoLink&) = delete;

  // Creates the window hidden and fully transparent, with its controls.
  bool Create(HINSTANCE instance, HWND owner);
  // Shows and activates it: FormShow runs first, then FormActivate.
  void Show();
  // A link that was ended from outside, or crashed past its filter, left its
  // pin and its mark on Tavrino. Released first thing, before this launch's
  // own lookups and whatever its settings or its number, but never the pin of
  // the launch that holds the turn now.
  void ReleasePinsOfDeadLinks();
  // Tells the link windows of the other launches that a link ended.
  static void AnnounceLinkEnded();
  HWND Handle() const { return m_window.Get(); }
  // This launch's log block once the event loop has ended; nullopt when the
  // settings file names no log.
  std::optional<PendingLog> TakeLog();

 private:
  // LinkWindowView
  std::string ReadTelNo() override;
  LinkSettings ReadSettings() override;
  void SetTelNoText(const std::string& telNo) override;
  void HidePromptControls() override;
  void MakeOpaque() override;
  void StartCountdown(std::uint32_t milliseconds) override;
  void StopCountdown() override;
  void ShowPromptWithoutActivation() override;
  void BringPromptForward() override;
  TurnResult WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) override;
  void ReleaseTurn() override;
  LinkOutcome RunLink(const LinkSettings& settings, const std::string& telNo) override;
  void ShowFailure(const LinkOutcome& outcome) override;
  void EndProgram() override;

  template <typename Window>
  friend LRESULT CALLBACK ForwardingWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreatePromptControls();
  void OnShowWindow(WPARAM wParam, LPARAM lParam);
  void OnActivate(WPARAM wParam);
  void OnCommand(WPARAM wParam);
  void OnTimer(WPARAM wParam);
  LRESULT OnDefaultId();
  LRESULT OnCtlColorStatic(HDC dc, HWND control);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void DrawPanel(const DRAWITEMSTRUCT& item);
  void DrawBitmapButton(const DRAWITEMSTRUCT& item);

  HWND CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int left, int top,
                     int width, int height, HFONT font);

  HWND m_hwnd = nullptr;
  OwnedWindow m_window;
  HWND m_lblTelNo = nullptr;
  HWND m_lblMessage = nullptr;
  HWND m_pnlTelNo = nullptr;
  HWND m_btnYes = nullptr;
  HWND m_btnNo = nullptr;
  HWND m_lastFocus = nullptr;
  std::string m_telNo;
  GdiObject<HFONT> m_windowFont;  // 12 px: the buttons
  GdiObject<HFONT> m_labelFont;   // 16 px
  GdiObject<HFONT> m_panelFont;   // 24 px
  GdiObject<HBITMAP> m_yesGlyph, m_yesGlyphDisabled, m_noGlyph, m_noGlyphDisabled;

  LinkWindowLogic m_logic;
  Win32WindowSystem m_windowSystem;
  LinkTurns m_turns;
  // When this launch asked for its turn (GetTickCount64): the link's wait for
  // a Tavrino that does not answer counts within the turn's time.
  std::uint64_t m_turnRequested = 0;

  // For the diagnostic log.
  SYSTEMTIME m_startTime{};
  std::uint64_t m_startTick = 0;
  std::string m_commandLine;
  std::string m_settingsPath;
  SettingsReport m_settingsReport;
  LogSettings m_logSettings;
  LinkTrace m_trace{false};
  std::string m_messageShown;
};

}  // namespace tavrino
