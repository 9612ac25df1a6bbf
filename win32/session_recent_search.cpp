#include "win32/session_recent_search.h"

#include <cstdio>

#include "win32/handles.h"
#include "win32/session_objects.h"

namespace tavrino {
namespace {

constexpr wchar_t kFolder[] = L"\\TavrinoLink";

std::wstring LocalAppData() {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(buffer, length);
}

}  // namespace

const std::wstring& SessionRecentSearch::Path() {
  if (m_pathTried) return m_path;
  m_pathTried = true;
  DWORD session = 0;
  const std::wstring base = LocalAppData();
  if (base.empty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) return m_path;
  wchar_t name[64] = {};
  std::swprintf(name, std::size(name), L"\\RecentSearch.%lu.dat", static_cast<unsigned long>(session));
  m_path = base + kFolder + name;
  return m_path;
}

// A file that is missing, cannot be read or is short gives no record that
// checks: the launch links, as without the setting.
std::optional<RecentSearchRecord> SessionRecentSearch::Read() {
  if (Path().empty()) return std::nullopt;
  const AutoCloseHandle file(CreateFileW(Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return std::nullopt;
  RecentSearchRecord record;
  DWORD read = 0;
  if (!ReadFile(file.Get(), &record, sizeof record, &read, nullptr) || read != sizeof record) return std::nullopt;
  return record;
}

void SessionRecentSearch::Write(const RecentSearchRecord& record) {
  if (Path().empty()) return;
  UserOnlySecurity security;
  const std::wstring folder = LocalAppData() + kFolder;
  // The folder may be the log's already; made here when it is not. A folder
  // is no handle: the answer only says whether it is there.
  security.Create([&folder](SECURITY_ATTRIBUTES* attributes) -> HANDLE {
    const bool made = CreateDirectoryW(folder.c_str(), attributes) || GetLastError() == ERROR_ALREADY_EXISTS;
    return made ? INVALID_HANDLE_VALUE : nullptr;
  });
  HANDLE handle = security.Create([this](SECURITY_ATTRIBUTES* attributes) -> HANDLE {
    HANDLE made = CreateFileW(Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, attributes, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return made == INVALID_HANDLE_VALUE ? nullptr : made;
  });
  if (!handle) return;
  const AutoCloseHandle file(handle);
  DWORD written = 0;
  WriteFile(file.Get(), &record, sizeof record, &written, nullptr);
  SetEndOfFile(file.Get());
}

}  // namespace tavrino
