#include "driver/top_most_pin.h"

#include "driver/actions.h"

namespace tavrino {

TopMostPin::TopMostPin(WindowSystem& windows, WindowHandle window) : m_windows(windows), m_window(window) {
  if (m_windows.IsTopMost(m_window)) return;
  m_held = true;
  try {
    m_windows.SetPinMark(m_window, m_windows.OwnLaunch());
    m_windows.SetWindowTopMost(m_window, true);
  } catch (...) {
    Release();
    throw;
  }
}

TopMostPin::~TopMostPin() {
  try {
    Release();
  } catch (...) {
  }
}

void TopMostPin::Release() {
  if (!m_held) return;
  m_held = false;
  if (m_targetAnswers && m_windows.IsResponding(m_window, kUnpinAnswerTimeoutMs)) {
    m_windows.SetWindowTopMost(m_window, false);
  } else {
    m_windows.SetWindowTopMostAsync(m_window, false);
  }
  m_windows.ClearPinMark(m_window);
}

void ReleaseStalePins(WindowSystem& windows, const LivenessFunction& makerLiveness) {
  for (const WindowHandle window : windows.Children(kNoWindow)) {
    const auto mark = windows.PinMarkOf(window);
    if (!mark || makerLiveness(*mark) != Liveness::Dead) continue;
    windows.SetWindowTopMostAsync(window, false);
    windows.ClearPinMark(window);
  }
}

}  // namespace tavrino
