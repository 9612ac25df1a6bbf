#include "line/link_turns.h"

#include <string>

namespace tavrino {
namespace {

const std::wstring kMutexName = std::wstring(kSessionObjectPrefix) + L"Turn";
const std::wstring kTableName = std::wstring(kSessionObjectPrefix) + L"Turns";

// An object of that name made by someone else with a type of its own, or a
// descriptor that shuts us out, leaves the handle empty: the line is unusable.
HANDLE CreateSharedMutex(UserOnlySecurity& security, const std::wstring& name) {
  return security.Create(
      [&name](SECURITY_ATTRIBUTES* attributes) { return CreateMutexW(attributes, FALSE, name.c_str()); });
}

HANDLE CreateSharedMapping(UserOnlySecurity& security, const std::wstring& name) {
  return security.Create([&name](SECURITY_ATTRIBUTES* attributes) {
    return CreateFileMappingW(INVALID_HANDLE_VALUE, attributes, PAGE_READWRITE, 0, sizeof(TurnTable), name.c_str());
  });
}

}  // namespace

LinkTurns::LinkTurns()
    : m_mutex(CreateSharedMutex(m_security, kMutexName)),
      m_mapping(CreateSharedMapping(m_security, kTableName)),
      m_presence(CurrentLaunch()),
      m_line(*this, CurrentLaunch()) {
  if (!m_mutex.Get() || !m_mapping.Get()) return;
  // A mapping made smaller under the same name cannot hold the table: the view fails.
  m_table = static_cast<TurnTable*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TurnTable)));
}

LinkTurns::~LinkTurns() {
  if (m_table) UnmapViewOfFile(m_table);
}

// A holder that died with the lock leaves it abandoned: the wait still grants
// it, and the copy's checks catch a half-written table.
bool LinkTurns::Lock(std::uint32_t timeoutMs) {
  const DWORD result = WaitForSingleObject(m_mutex.Get(), timeoutMs);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void LinkTurns::Unlock() { ReleaseMutex(m_mutex.Get()); }

}  // namespace tavrino
