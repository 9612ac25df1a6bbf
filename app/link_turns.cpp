#include "app/link_turns.h"

namespace tavrino {
namespace {

constexpr wchar_t kMutexName[] = L"Local\\TavrinoLink.Turn";
constexpr wchar_t kTableName[] = L"Local\\TavrinoLink.Turns";
// The lock is held for a few microseconds at a time; a wait this long means
// something is badly wrong, and the launch goes on as if alone.
constexpr DWORD kLockTimeoutMs = 2000;

std::uint64_t CreationTimeOf(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// A process that cannot be opened for lack of rights is taken as alive: only
// a launch that certainly ended gives up its place.
bool IsAlive(const TurnEntry& entry) {
  const AutoCloseHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.ProcessId));
  if (!process.Get()) return GetLastError() == ERROR_ACCESS_DENIED;
  if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) return false;
  const std::uint64_t created = CreationTimeOf(process.Get());
  return created == 0 || entry.ProcessStart == 0 || created == entry.ProcessStart;
}

}  // namespace

LinkTurns::LinkTurns()
    : m_mutex(CreateMutexW(nullptr, FALSE, kMutexName)),
      m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TurnTable), kTableName)) {
  m_self.ProcessId = GetCurrentProcessId();
  m_self.ProcessStart = CreationTimeOf(GetCurrentProcess());
  if (!m_mutex.Get() || !m_mapping.Get()) return;
  m_table = static_cast<TurnTable*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TurnTable)));
}

// Our own entry needs no look at the process list.
IsAliveFunction LinkTurns::Alive() const {
  return [self = m_self](const TurnEntry& entry) { return entry == self || IsAlive(entry); };
}

LinkTurns::~LinkTurns() {
  if (m_table) UnmapViewOfFile(m_table);
}

LinkTurns::Lock::Lock(LinkTurns& turns) : m_turns(turns) {
  if (!m_turns.m_table) return;
  const DWORD result = WaitForSingleObject(m_turns.m_mutex.Get(), kLockTimeoutMs);
  m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  if (result == WAIT_ABANDONED) TurnQueue(*m_turns.m_table, m_turns.Alive()).Repair();
}

LinkTurns::Lock::~Lock() {
  if (m_held) ReleaseMutex(m_turns.m_mutex.Get());
}

bool LinkTurns::Join() {
  Lock lock(*this);
  return lock.Held() && TurnQueue(*m_table, Alive()).Join(m_self);
}

bool LinkTurns::IsOurTurn() {
  Lock lock(*this);
  return !lock.Held() || TurnQueue(*m_table, Alive()).IsFirst(m_self);
}

void LinkTurns::Leave() {
  Lock lock(*this);
  if (lock.Held()) TurnQueue(*m_table, Alive()).Leave(m_self);
}

std::optional<std::uint32_t> LinkTurns::HolderProcessId() {
  Lock lock(*this);
  if (!lock.Held()) return std::nullopt;
  const auto holder = TurnQueue(*m_table, Alive()).Holder();
  return holder ? std::optional<std::uint32_t>(holder->ProcessId) : std::nullopt;
}

}  // namespace tavrino
