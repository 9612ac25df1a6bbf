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
  ~AutoCloseHandle() { Reset(); }
  AutoCloseHandle(const AutoCloseHandle&) = delete;
  AutoCloseHandle& operator=(const AutoCloseHandle&) = delete;
  HANDLE Get() const { return m_handle; }
  // Closes the handle held, if any, and holds `handle` instead. Makes no
  // call when none is held, so the last error of what made `handle` stands.
  void Reset(HANDLE handle = nullptr) {
    if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
    m_handle = handle;
  }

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

// A window's device context for drawing outside WM_PAINT (GetDC), released
// with the owner.
class ScopedGetDC {
 public:
  explicit ScopedGetDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
  ~ScopedGetDC() {
    if (m_dc) ::ReleaseDC(m_window, m_dc);
  }
  ScopedGetDC(const ScopedGetDC&) = delete;
  ScopedGetDC& operator=(const ScopedGetDC&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
};

// A memory device context compatible with `dc` (CreateCompatibleDC).
class MemoryDC {
 public:
  explicit MemoryDC(HDC dc) : m_dc(::CreateCompatibleDC(dc)) {}
  ~MemoryDC() {
    if (m_dc) ::DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HDC m_dc;
};

// An object selected into a device context, the one before it put back with
// the owner, as GDI wants before either is deleted.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
  ~ScopedSelectObject() {
    if (m_previous && m_previous != HGDI_ERROR) ::SelectObject(m_dc, m_previous);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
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
