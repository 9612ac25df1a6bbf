#pragma once

// The link window TfrmTavrinoLink: its class, its messages, and the thin
// view methods that carry out what LinkWindowLogic decides. Drawing lives in
// prompt_painting.h, the turn in turn.h, the log record in launch_log.h.

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/application_window.h"
#include "app/launch.h"
#include "app/launch_log.h"
#include "app/link_window_logic.h"
#include "app/prompt_painting.h"
#include "win32/handles.h"

namespace tavrino {

// Window class and control identifiers, also for the tests that look for them.
inline constexpr wchar_t kLinkWindowClass[] = L"TfrmTavrinoLink";
inline constexpr wchar_t kLinkWindowCaption[] = L"タヴリノ連携";
inline constexpr int kBtnYesId = IDOK;     // Enter
inline constexpr int kBtnNoId = IDCANCEL;  // Esc
inline constexpr int kLblTelNoId = 1001;
inline constexpr int kLblMessageId = 1002;
inline constexpr int kPnlTelNoId = 1003;

// The event loop's filter: dialog-key handling (Tab, Enter, Esc, Alt+Y, Alt+N)
// for a message bound for a link window of this program or one of its
// controls; true when it was handled.
bool TranslateDialogKeys(MSG& msg);

class TfrmTavrinoLink final : private LinkPromptView {
 public:
  // The design: client area and place on a 96-dpi screen.
  static constexpr int kLeft = 575;
  static constexpr int kTop = 340;
  static constexpr int kClientWidth = 298;
  static constexpr int kClientHeight = 142;

  TfrmTavrinoLink(ApplicationWindow& application, LinkRunner& runner, const Launch& launch, LaunchLog& log);
  ~TfrmTavrinoLink() override;
  TfrmTavrinoLink(const TfrmTavrinoLink&) = delete;
  TfrmTavrinoLink& operator=(const TfrmTavrinoLink&) = delete;

  // Creates the window hidden and fully transparent, owned by the application
  // window.
  bool Create(HINSTANCE instance);
  // Shows and activates it; the launch goes on at the first activation, or
  // after kActivationGraceMs without one.
  void Show();
  const LinkWindowLogic& Logic() const { return m_logic; }

 private:
  // LinkPromptView
  void SetTelNoText(const std::string& telNo) override;
  void HidePromptControls() override;
  void MakeOpaque() override;
  void StartCountdown(std::uint32_t milliseconds) override;
  void StopCountdown() override;
  void ShowPromptWithoutActivation() override;
  void BringPromptForward() override;
  void StartOtherLinkEndedAgainTimer(std::uint32_t milliseconds) override;
  void StartStillInputTimer(std::uint32_t milliseconds) override;
  void ShowFailure(const LinkOutcome& outcome) override;
  bool ShowFailureOfferingRetry(const LinkOutcome& outcome) override;
  void EndProgram() override;

  template <typename Window>
  friend LRESULT CALLBACK ForwardingWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreatePromptControls();
  void OnActivate(WPARAM wParam);
  void OnActivated();
  void OnCommand(WPARAM wParam);
  void OnTimer(WPARAM wParam);
  void OnClose();
  LRESULT OnDefaultId();
  void OnNextDialogControl(WPARAM wParam, LPARAM lParam);
  LRESULT OnCtlColorStatic(HDC dc, HWND control);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnLinkEnded();

  HWND CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int left, int top, int width,
                     int height, HFONT font);

  ApplicationWindow& m_application;
  LaunchLog& m_log;
  HWND m_hwnd = nullptr;
  OwnedWindow m_window;
  HWND m_lblTelNo = nullptr;
  HWND m_lblMessage = nullptr;
  HWND m_pnlTelNo = nullptr;
  HWND m_btnYes = nullptr;
  HWND m_btnNo = nullptr;
  HWND m_lastFocus = nullptr;
  std::string m_telNo;
  PromptResources m_paint;

  LinkWindowLogic m_logic;
};

}  // namespace tavrino
