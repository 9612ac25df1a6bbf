#include "win32/log_file.h"

#include <windows.h>

#include <cstring>

#include "log/diagnostic_log.h"
#include "win32/handles.h"

namespace tavrino {
namespace {

constexpr std::uint64_t kMaxReadBytes = 8 * 1024 * 1024;

// Readers, appenders and the move to the older file never lock each other
// out: an administrator's editor or the inspector may have the file open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Holds the named mutex for as long as it lives, when it got it in time.
class LogLock {
 public:
  LogLock() : m_mutex(::CreateMutexW(nullptr, FALSE, kLogMutexName)) {
    if (m_mutex.Get() == nullptr) return;
    const DWORD result = ::WaitForSingleObject(m_mutex.Get(), kLogLockTimeoutMs);
    // Abandoned: a launch ended while holding it. Each append is one write,
    // so the file is whole, and the mutex is ours now.
    m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  ~LogLock() {
    if (m_held) ::ReleaseMutex(m_mutex.Get());
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  bool Held() const { return m_held; }

 private:
  AutoCloseHandle m_mutex;
  bool m_held = false;
};

std::optional<std::uint64_t> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

void Append(const std::string& path, const std::string& utf8Block, bool mayStartFile) {
  // Append without write access: every write goes to the end of the file as
  // it is at that moment, so blocks of launches that end together never
  // overlap. Reading the attributes gives the size for the byte order mark.
  AutoCloseHandle file(::CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return;
  std::string bytes;
  LARGE_INTEGER size{};
  // Only the holder of the mutex starts a file: two launches could both see
  // it empty otherwise, and the second mark would land inside the text.
  if (mayStartFile && ::GetFileSizeEx(file.Get(), &size) && size.QuadPart == 0) bytes = kUtf8ByteOrderMark;
  bytes += utf8Block;
  DWORD written = 0;
  ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

std::string ExpandEnvironment(const std::string& text) {
  if (text.find('%') == std::string::npos) return text;
  const DWORD needed = ::ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (needed == 0) return text;
  std::string expanded(needed, '\0');
  const DWORD length = ::ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed);
  if (length == 0 || length > needed) return text;
  expanded.resize(strnlen(expanded.c_str(), length));
  return expanded;
}

void AppendLogBlock(const std::string& path, const std::string& utf8Block, std::uint64_t sizeBound) noexcept {
  try {
    if (path.empty() || utf8Block.empty() || utf8Block.size() > MAXDWORD) return;
    LogLock lock;
    if (lock.Held()) {
      const std::optional<std::uint64_t> size = FileSize(path);
      if (size && *size > 0 && *size + utf8Block.size() > sizeBound) {
        // A failed move (the older file held open by an editor) leaves the
        // file to grow a little past the bound until a later launch moves it.
        ::MoveFileExA(path.c_str(), (path + kOlderLogSuffix).c_str(), MOVEFILE_REPLACE_EXISTING);
      }
    }
    Append(path, utf8Block, lock.Held());
  } catch (...) {
    // Out of memory for a copy of the block: the launch goes on without it.
  }
}

std::optional<std::string> ReadLogFile(const std::string& path) {
  AutoCloseHandle file(
      ::CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return std::nullopt;
  std::uint64_t toRead = static_cast<std::uint64_t>(size.QuadPart);
  if (toRead > kMaxReadBytes) {
    LARGE_INTEGER skip{};
    skip.QuadPart = static_cast<LONGLONG>(toRead - kMaxReadBytes);
    if (!::SetFilePointerEx(file.Get(), skip, nullptr, FILE_BEGIN)) return std::nullopt;
    toRead = kMaxReadBytes;
  }
  std::string bytes(static_cast<std::size_t>(toRead), '\0');
  DWORD read = 0;
  if (toRead > 0 && !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(toRead), &read, nullptr)) {
    return std::nullopt;
  }
  bytes.resize(read);
  return bytes;
}

}  // namespace tavrino
