#include "driver/top_most_pin.h"

#include "driver/actions.h"

namespace tavrino {

TopMostPin::TopMostPin(WindowSystem& windows, WindowHandle window) : m_windows(windows), m_window(window) {
  try {
    SetTopMost(m_windows, m_window, true);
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
  SetTopMost(m_windows, m_window, false);
}

}  // namespace tavrino
