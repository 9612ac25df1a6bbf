#include "app/link_window_logic.h"

#include <limits>

namespace tavrino {

std::optional<std::uint32_t> CountdownMilliseconds(std::int32_t waitSec) {
  const std::int64_t milliseconds = std::int64_t{waitSec} * 1000;
  if (milliseconds <= 0 || milliseconds > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(milliseconds);
}

void LinkWindowLogic::OnShow() {
  m_telNo = m_view.ReadTelNo();
  m_settings = m_view.ReadSettings();
}

void LinkWindowLogic::OnActivate() {
  // Once per launch: a closing message box or a return from another program
  // activates the window again, and must not start a second link.
  if (m_activated) return;
  m_activated = true;

  m_view.SetTelNoText(m_telNo);
  if (m_telNo.empty()) {
    ShowFailure(LinkOutcome::Failed(LinkFailure::NoTelNo));
    // The window is still transparent here: left open, nobody could see or
    // close it.
    RequestEnd();
    return;
  }

  if (m_settings.AutoLink) {
    try {
      m_view.HidePromptControls();
      RunLinkOnce();
    } catch (...) {
      // Dropped without a message, like a failing link.
    }
    // Automatic mode ends whatever the link did: a transparent window that
    // stayed behind after a failure would never close.
    RequestEnd();
    return;
  }

  bool promptVisible = false;
  try {
    m_view.MakeOpaque();
    promptVisible = true;
    if (const auto milliseconds = CountdownMilliseconds(m_settings.WaitSec)) {
      m_view.StartCountdown(*milliseconds);
    }
  } catch (...) {
    // A visible prompt still works without its countdown; an invisible one
    // could never be answered.
    if (!promptVisible) RequestEnd();
  }
}

void LinkWindowLogic::OnYes() {
  // Yes pressed again while the link waits would start a second link inside
  // the first, clicking into Tavrino while it is being driven.
  if (m_linkRunning || m_endRequested) return;
  if (RunLinkOnce() || m_endRequested) RequestEnd();
  // A link that threw leaves the prompt open for another try.
}

void LinkWindowLogic::OnNo() { RequestEnd(); }

void LinkWindowLogic::OnCloseBox() { RequestEnd(); }

void LinkWindowLogic::OnTimer() { RequestEnd(); }

void LinkWindowLogic::ShowFailure(const LinkOutcome& outcome) {
  if (m_endRequested || !outcome.IsFailed()) return;
  m_view.ShowFailure(outcome);
}

void LinkWindowLogic::RequestEnd() {
  if (m_endRequested) return;
  m_endRequested = true;
  m_view.EndProgram();
}

bool LinkWindowLogic::RunLinkOnce() {
  m_linkRunning = true;
  std::optional<LinkOutcome> outcome;
  try {
    outcome = m_view.RunLink(m_settings, m_telNo);
  } catch (...) {
  }
  m_linkRunning = false;
  if (!outcome) return false;
  try {
    ShowFailure(*outcome);
  } catch (...) {
  }
  return true;
}

}  // namespace tavrino
