#pragma once

// Owners for kernel handles we open ourselves. Windows only. Windows of the
// other program are never wrapped: they are not ours to close.

#include <windows.h>

namespace tavrino {

class AutoCloseHandle {
 public:
  explicit AutoCloseHandle(HANDLE handle) : m_handle(handle) {}
  ~AutoCloseHandle() {
    if (m_handle != nullptr) ::CloseHandle(m_handle);
  }
  AutoCloseHandle(const AutoCloseHandle&) = delete;
  AutoCloseHandle& operator=(const AutoCloseHandle&) = delete;
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

}  // namespace tavrino
