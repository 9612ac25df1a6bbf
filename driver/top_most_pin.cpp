#include "driver/top_most_pin.h"

#include "driver/actions.h"

namespace tavrino {

TopMostPin::TopMostPin(WindowSystem& windows, WindowHandle window) : m_windows(windows), m_window(window) {
  if (m_windows.IsTopMost(m_window)) {
    m_windows.SetWindowTopMostAsync(m_window, true);
    return;
  }
  m_held = true;
  try {
    m_windows.SetPinMark(m_window, m_windows.OwnProcessId());
    m_windows.SetWindowTopMostAsync(m_window, true);
  } catch (...) {
    Release();
    throw;
  }
}

bool TopMostPin::WaitUntilPinned(std::uint32_t boundMs) {
  return WaitUntil(m_windows, boundMs, [this] { return m_windows.IsTopMost(m_window); });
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
  m_windows.SetWindowTopMostAsync(m_window, false);
  // Watched without handling this program's events: the release may run while
  // a failure unwinds.
  if (m_targetAnswers) {
    const std::int64_t until = m_windows.MonotonicMicroseconds() + std::int64_t{kUnpinConfirmMs} * 1000;
    while (m_windows.IsTopMost(m_window) && m_windows.MonotonicMicroseconds() < until) m_windows.Sleep(1);
  }
  m_windows.ClearPinMark(m_window);
}

void ReleaseStalePins(WindowSystem& windows, std::optional<std::uint32_t> liveHolder) {
  for (const WindowHandle window : windows.Children(kNoWindow)) {
    const auto mark = windows.PinMarkOf(window);
    if (!mark || mark == liveHolder) continue;
    windows.SetWindowTopMostAsync(window, false);
    windows.ClearPinMark(window);
  }
}

}  // namespace tavrino
