#include "line/turn_line.h"

namespace tavrino {

// Our own entry needs no test; the others' by their sign of life.
LivenessFunction TurnLine::Alive() {
  return [this](const LaunchId& launch) { return launch == m_self ? Liveness::Alive : m_objects.LivenessOf(launch); };
}

template <typename Change>
auto TurnLine::Update(Change change) {
  TurnTable local = ValidatedTable(m_objects.Read());
  TurnQueue queue(local, Alive());
  auto result = change(queue);
  SealTable(local);
  m_objects.Write(local);
  return result;
}

TurnPoll TurnLine::Poll() {
  if (!m_objects.Usable()) return TurnPoll::Refused;
  // Alive before it is in the line, so that nobody drops the new entry.
  if (!m_announced) {
    if (!m_objects.Announce()) return TurnPoll::Refused;
    m_announced = true;
  }
  Lock lock(m_objects, kTurnLockWaitMs);
  if (!lock.Held()) return TurnPoll::NotYet;
  return Update([this](TurnQueue& queue) {
    if (queue.Join(m_self) == JoinResult::Full) return TurnPoll::Refused;
    if (!queue.IsFirst(m_self)) return TurnPoll::NotYet;
    // First in a table that may have been started afresh under a launch
    // still linking, or written by a copy of another version: the turn is
    // ours only once nobody presses.
    return m_objects.TakePressing() ? TurnPoll::Ours : TurnPoll::NotYet;
  });
}

void TurnLine::Leave() {
  if (!m_announced) return;
  // Before the table hands the turn on, so that the next launch finds it free.
  m_objects.ReleasePressing();
  {
    Lock lock(m_objects, kTurnLeaveLockWaitMs);
    if (lock.Held()) {
      Update([this](TurnQueue& queue) {
        queue.Leave(m_self);
        return 0;
      });
    }
  }
  m_objects.Withdraw();
  m_announced = false;
}

bool TurnLine::AnotherHoldsTheTurn() {
  Lock lock(m_objects, kTurnLockWaitMs);
  if (!lock.Held()) return true;
  const auto holder = Update([](TurnQueue& queue) { return queue.Holder(); });
  return holder && !(*holder == m_self);
}

bool TurnLine::WithLock(const std::function<void(const LivenessFunction&)>& work) {
  Lock lock(m_objects, kTurnLockWaitMs);
  if (!lock.Held()) return false;
  work(Alive());
  return true;
}

}  // namespace tavrino
