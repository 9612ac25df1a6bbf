#include "app/link_turns.h"

#include <string>

namespace tavrino {
namespace {

const std::wstring kMutexName = std::wstring(kSessionObjectPrefix) + L"Turn";
const std::wstring kTableName = std::wstring(kSessionObjectPrefix) + L"Turns";
// The lock is held for a few microseconds at a time. A launch that waits for
// its turn asks again after this, keeping its window's events flowing between
// tries; a lock that never comes ends in the turn's own time limit.
constexpr DWORD kLockWaitMs = 100;
// Leaving is tried this long: the next caller's turn waits on it.
constexpr DWORD kLeaveLockWaitMs = 1000;

// An object of that name made by someone else with a type of its own, or a
// descriptor that shuts us out, leaves the handle empty: the line is unusable.
HANDLE CreateSharedMutex(UserOnlySecurity& security, const std::wstring& name) {
  if (!security.Attributes()) return nullptr;
  return CreateMutexW(security.Attributes(), FALSE, name.c_str());
}

HANDLE CreateSharedMapping(UserOnlySecurity& security, const std::wstring& name) {
  if (!security.Attributes()) return nullptr;
  return CreateFileMappingW(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE, 0, sizeof(TurnTable),
                            name.c_str());
}

}  // namespace

LinkTurns::LinkTurns()
    : m_self(CurrentLaunch()),
      m_mutex(CreateSharedMutex(m_security, kMutexName)),
      m_mapping(CreateSharedMapping(m_security, kTableName)),
      m_presence(m_self) {
  if (!m_mutex.Get() || !m_mapping.Get()) return;
  // A mapping made smaller under the same name cannot hold the table: the view fails.
  m_table = static_cast<TurnTable*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TurnTable)));
}

LinkTurns::~LinkTurns() {
  if (m_table) UnmapViewOfFile(m_table);
}

// Our own entry needs no test; the others' by their sign of life.
LivenessFunction LinkTurns::Alive() const {
  return
      [self = m_self](const LaunchId& launch) { return launch == self ? Liveness::Alive : LaunchPresence::Of(launch); };
}

LinkTurns::Lock::Lock(LinkTurns& turns, DWORD timeoutMs) : m_turns(turns) {
  if (!m_turns.m_table) return;
  const DWORD result = WaitForSingleObject(m_turns.m_mutex.Get(), timeoutMs);
  m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

LinkTurns::Lock::~Lock() {
  if (m_held) ReleaseMutex(m_turns.m_mutex.Get());
}

template <typename Change>
auto LinkTurns::Update(Change change) {
  TurnTable local = ValidatedTable(*m_table);
  TurnQueue queue(local, Alive());
  auto result = change(queue);
  SealTable(local);
  *m_table = local;
  return result;
}

TurnPoll LinkTurns::Poll() {
  if (!m_table) return TurnPoll::Refused;
  // Alive before it is in the line, so that nobody drops the new entry.
  if (!m_presence.Announce(m_security)) return TurnPoll::Refused;
  Lock lock(*this, kLockWaitMs);
  if (!lock.Held()) return TurnPoll::NotYet;
  return Update([this](TurnQueue& queue) {
    if (queue.Join(m_self) == JoinResult::Full) return TurnPoll::Refused;
    return queue.IsFirst(m_self) ? TurnPoll::Ours : TurnPoll::NotYet;
  });
}

void LinkTurns::Leave() {
  if (m_table && m_presence.Announced()) {
    Lock lock(*this, kLeaveLockWaitMs);
    if (lock.Held()) {
      Update([this](TurnQueue& queue) {
        queue.Leave(m_self);
        return 0;
      });
    }
  }
  m_presence.Withdraw();
}

bool LinkTurns::AnotherHoldsTheTurn() {
  if (!m_table) return true;
  Lock lock(*this, kLockWaitMs);
  if (!lock.Held()) return true;
  const auto holder = Update([](TurnQueue& queue) { return queue.Holder(); });
  return holder && !(*holder == m_self);
}

bool LinkTurns::WithLock(const std::function<void(const LivenessFunction&)>& work) {
  Lock lock(*this, kLockWaitMs);
  if (!lock.Held()) return false;
  work(Alive());
  return true;
}

}  // namespace tavrino
