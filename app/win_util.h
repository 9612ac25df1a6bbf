#pragma once

// Small owners for the Win32 objects the program creates, and the UTF-8 to
// UTF-16 step for texts shown to people. Windows only.

#include <windows.h>

#include <string>
#include <string_view>

namespace tavrino {

// Owns a GDI object (font, bitmap, brush) and deletes it.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : m_handle(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = other.m_handle;
      other.m_handle = nullptr;
    }
    return *this;
  }
  Handle Get() const { return m_handle; }
  void Reset() {
    if (m_handle) DeleteObject(m_handle);
    m_handle = nullptr;
  }

 private:
  Handle m_handle = nullptr;
};

// Owns one of our own windows and destroys it.
class OwnedWindow {
 public:
  OwnedWindow() = default;
  explicit OwnedWindow(HWND window) : m_window(window) {}
  ~OwnedWindow() {
    if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
  }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  HWND Get() const { return m_window; }
  void Reset(HWND window) {
    if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
    m_window = window;
  }

 private:
  HWND m_window = nullptr;
};

// The static window procedure of a window whose object rides in its user data
// from WM_NCCREATE on: the object's HandleMessage decides, and no exception
// crosses into the window system (one at a handler is dropped, as any
// exception at an event handler is).
template <typename Window>
LRESULT CALLBACK ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->m_hwnd = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    try {
      return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

inline std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The prompt's typeface, "ＭＳ Ｐゴシック" with the Shift-JIS character set.
// `pixelHeight` is the character height without internal leading, as a
// negative LOGFONT height gives it.
inline HFONT CreatePromptFont(int pixelHeight) {
  return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"ＭＳ Ｐゴシック");
}

}  // namespace tavrino
