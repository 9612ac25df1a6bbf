#pragma once

// Owners for the Win32 objects we create ourselves: a constructor, a
// destructor, copying deleted. Windows of the other program are never wrapped:
// they are not ours to close.

#include <windows.h>

namespace tavrino {

// A kernel handle (process, token, mutex, mapping, event).
class AutoCloseHandle {
 public:
  explicit AutoCloseHandle(HANDLE handle = nullptr) : m_handle(handle) {}
  ~AutoCloseHandle() {
    if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
  }
  AutoCloseHandle(const AutoCloseHandle&) = delete;
  AutoCloseHandle& operator=(const AutoCloseHandle&) = delete;
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// A GDI object (font, bitmap, brush, pen).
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
    if (m_handle) ::DeleteObject(m_handle);
    m_handle = nullptr;
  }

 private:
  Handle m_handle = nullptr;
};

// One of our own windows, destroyed with its owner.
class OwnedWindow {
 public:
  OwnedWindow() = default;
  explicit OwnedWindow(HWND window) : m_window(window) {}
  ~OwnedWindow() { Reset(nullptr); }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  HWND Get() const { return m_window; }
  void Reset(HWND window) {
    if (m_window && ::IsWindow(m_window)) ::DestroyWindow(m_window);
    m_window = window;
  }

 private:
  HWND m_window = nullptr;
};

}  // namespace tavrino
