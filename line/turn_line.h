#pragma once

// A launch's place in the session's line of links, on top of the shared
// objects the Win32 layer provides (LinkTurns). It fails closed: whatever
// cannot be had or told (the lock, the objects, another launch's life) means
// "not yet" or "refused", never "alone", and a sweep of stale pins that cannot
// hold the lock sweeps nothing.

#include <cstdint>
#include <functional>

#include "driver/launch_id.h"
#include "line/turn_queue.h"

namespace tavrino {

// The lock is held for a few microseconds at a time. A launch that waits for
// its turn asks again after this, keeping its window's events flowing between
// tries; a lock that never comes ends in the turn's own time limit.
inline constexpr std::uint32_t kTurnLockWaitMs = 100;
// Leaving is tried this long: the next caller's turn waits on it.
inline constexpr std::uint32_t kTurnLeaveLockWaitMs = 1000;

enum class TurnPoll {
  Ours,     // this launch holds the turn
  NotYet,   // links before this one, or the lock was not had in time
  Refused,  // the line cannot be joined: full, or its objects unusable
};

// What the line is kept in: shared by every copy in the session.
class TurnLineObjects {
 public:
  virtual ~TurnLineObjects() = default;

  // False when the shared objects could not be made or opened (another
  // program holds the names, or shuts this user out).
  virtual bool Usable() = 0;
  // Takes the table's lock within `timeoutMs`; false when it did not come.
  virtual bool Lock(std::uint32_t timeoutMs) = 0;
  virtual void Unlock() = 0;
  // The table's bytes as they are, and written back; only under the lock.
  virtual TurnTable Read() = 0;
  virtual void Write(const TurnTable& table) = 0;
  // This launch's sign of life for the others; false when it cannot be made
  // (its name is held by someone else). Withdraw takes it back.
  virtual bool Announce() = 0;
  virtual void Withdraw() = 0;
  // Whether another launch is alive, by its sign of life.
  virtual Liveness LivenessOf(const LaunchId& launch) = 0;
  // The session's sign that a link is pressing, whatever the version of the
  // copy that holds it: taken at once or not at all; true when this launch
  // holds it, also when it held it already. False when another holds it or
  // it cannot be had. ReleasePressing lets it go.
  virtual bool TakePressing() = 0;
  virtual void ReleasePressing() = 0;
};

class TurnLine {
 public:
  TurnLine(TurnLineObjects& objects, const LaunchId& self) : m_objects(objects), m_self(self) {}
  TurnLine(const TurnLine&) = delete;
  TurnLine& operator=(const TurnLine&) = delete;

  // Joins the line at the first call (and again should a broken table have
  // lost this launch) and says whether the turn has come: first in the line,
  // and holding the sign that a link is pressing, which stays held until
  // Leave.
  TurnPoll Poll();
  // Lets go of the sign that a link is pressing and leaves the line, handing
  // the turn to the next launch. Even when the lock
  // cannot be had, this launch stops counting as alive, so the others drop
  // its entry themselves.
  void Leave();
  // True when another launch holds the turn or is about to take it, and when
  // that cannot be told.
  bool AnotherHoldsTheTurn();
  // Runs `work` with the lock held, handing it the test of another launch's
  // life; false, with nothing run, when the lock was not had.
  bool WithLock(const std::function<void(const LivenessFunction&)>& work);

 private:
  // Holds the table's lock for its life, when it came in time.
  class Lock {
   public:
    Lock(TurnLineObjects& objects, std::uint32_t timeoutMs)
        : m_objects(objects), m_held(objects.Usable() && objects.Lock(timeoutMs)) {}
    ~Lock() {
      if (m_held) m_objects.Unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool Held() const { return m_held; }

   private:
    TurnLineObjects& m_objects;
    bool m_held;
  };

  LivenessFunction Alive();
  // Runs `change` on a checked copy of the table and writes it back sealed.
  template <typename Change>
  auto Update(Change change);

  TurnLineObjects& m_objects;
  LaunchId m_self;
  bool m_announced = false;
};

}  // namespace tavrino
