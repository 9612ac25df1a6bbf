#include "win32/log_file.h"

#include <windows.h>

#include <cstring>

#include "log/diagnostic_log.h"
#include "settings/settings_file.h"
#include "win32/handles.h"
#include "win32/session_objects.h"
#include "win32/text.h"

namespace tavrino {
namespace {

constexpr std::uint64_t kMaxReadBytes = 8 * 1024 * 1024;

// Readers, appenders and the move to the older file never lock each other
// out: an administrator's editor or the inspector may have the file open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Holds the named mutex for as long as it lives, when it got it in time.
class LogLock {
 public:
  // With the line's descriptor: a process below medium can neither hold the
  // lock nor open it.
  LogLock()
      : m_mutex(m_security.Create(
            [](SECURITY_ATTRIBUTES* attributes) { return ::CreateMutexW(attributes, FALSE, kLogMutexName); })) {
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
  UserOnlySecurity m_security;
  AutoCloseHandle m_mutex;
  bool m_held = false;
};

std::optional<std::uint64_t> FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// "\\.\" names a device (a serial port, a pipe), never a file on a disk;
// opening one may already wait on the device.
bool NamesDevice(const std::wstring& path) { return path.starts_with(L"\\\\.\\"); }

// The folder the path's file lies in; "" when the path names none.
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos || slash == 0 ? std::wstring{} : path.substr(0, slash);
}

HANDLE OpenForAppend(const std::wstring& path) {
  // Append without write access: every write goes to the end of the file as
  // it is at that moment, so blocks of launches that end together never
  // overlap. Reading the attributes gives the size for the byte order mark.
  return ::CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A fresh PC has no folder for the log yet: the last one is made, with the
// user's own rights, and nothing above it.
HANDLE OpenWithItsFolder(const std::wstring& path) {
  const HANDLE file = OpenForAppend(path);
  if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_PATH_NOT_FOUND) return file;
  const std::wstring folder = FolderOf(path);
  if (folder.empty()) return INVALID_HANDLE_VALUE;
  // Another launch ending at the same moment may have just made it.
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return INVALID_HANDLE_VALUE;
  }
  return OpenForAppend(path);
}

void Append(const std::wstring& path, const std::string& utf8Block, bool mayStartFile, std::uint64_t hardCap) {
  AutoCloseHandle file(OpenWithItsFolder(path));
  if (file.Get() == INVALID_HANDLE_VALUE) return;
  // A device or a pipe that took the name could hold the write forever.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return;
  // A file that could not be moved aside (the older one held open, no right
  // to rename) stops growing here rather than filling the disk.
  if (static_cast<std::uint64_t>(size.QuadPart) + utf8Block.size() > hardCap) return;
  std::string bytes;
  // Only the holder of the mutex starts a file: two launches could both see
  // it empty otherwise, and the second mark would land inside the text.
  if (mayStartFile && size.QuadPart == 0) bytes = kUtf8ByteOrderMark;
  bytes += utf8Block;
  DWORD written = 0;
  ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

std::string ExpandEnvironment(const std::string& utf8) {
  if (utf8.find('%') == std::string::npos) return utf8;
  const std::wstring text = Utf8ToWide(utf8);
  const DWORD needed = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  if (needed == 0) return utf8;
  std::wstring expanded(needed, L'\0');
  const DWORD length = ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
  if (length == 0 || length > needed) return utf8;
  expanded.resize(wcsnlen(expanded.c_str(), length));
  return WideToUtf8(expanded);
}

std::string LogFilePath(const std::string& ansiFile, const std::string& settingsPathUtf8) {
  // UTF-8 from here on: a user name outside the code page still expands.
  return PathBesideSettings(ExpandEnvironment(AnsiToUtf8(ansiFile)), settingsPathUtf8);
}

void AppendLogBlock(const std::string& utf8Path, const std::string& utf8Block, std::uint64_t sizeBound) noexcept {
  try {
    if (utf8Path.empty() || utf8Block.empty() || utf8Block.size() > MAXDWORD) return;
    const std::wstring path = Utf8ToWide(utf8Path);
    if (NamesDevice(path)) return;
    LogLock lock;
    if (lock.Held()) {
      const std::optional<std::uint64_t> size = FileSize(path);
      if (size && *size > 0 && *size + utf8Block.size() > sizeBound) {
        // A failed move (the older file held open by an editor) leaves the
        // file to grow past the bound until a later launch moves it, up to
        // its hard cap.
        ::MoveFileExW(path.c_str(), (path + Utf8ToWide(kOlderLogSuffix)).c_str(), MOVEFILE_REPLACE_EXISTING);
      }
    }
    const std::uint64_t hardCap = sizeBound > UINT64_MAX / kLogHardCapFactor ? UINT64_MAX
                                                                             : sizeBound * kLogHardCapFactor;
    Append(path, utf8Block, lock.Held(), hardCap);
  } catch (...) {
    // Out of memory for a copy of the block: the launch goes on without it.
  }
}

std::optional<std::string> ReadLogFile(const std::string& utf8Path) {
  const std::wstring path = Utf8ToWide(utf8Path);
  if (NamesDevice(path)) return std::nullopt;
  AutoCloseHandle file(
      ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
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
