#pragma once

// The line of links in this desktop session, shared by every copy of the
// program through named kernel objects (win32/session_objects.h). It fails
// closed: whatever cannot be had or told (the lock, the objects, another
// launch's life) means "not yet" or "refused", never "alone". Windows only.

#include <windows.h>

#include <functional>

#include "app/turn_queue.h"
#include "driver/launch_id.h"
#include "win32/handles.h"
#include "win32/session_objects.h"

namespace tavrino {

enum class TurnPoll {
  Ours,     // this launch holds the turn
  NotYet,   // links before this one, or the lock was not had in time
  Refused,  // the line cannot be joined: full, or its objects unusable
};

class LinkTurns {
 public:
  LinkTurns();
  ~LinkTurns();
  LinkTurns(const LinkTurns&) = delete;
  LinkTurns& operator=(const LinkTurns&) = delete;

  // Joins the line at the first call (and again should a broken table have
  // lost this launch) and says whether the turn has come.
  TurnPoll Poll();
  // Leaves the line, handing the turn to the next launch. Even when the lock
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
  // Holds the table's lock for its life. A holder that died with the lock
  // leaves it abandoned: the wait still grants it, and the copy's checks
  // catch a half-written table.
  class Lock {
   public:
    Lock(LinkTurns& turns, DWORD timeoutMs);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool Held() const { return m_held; }

   private:
    LinkTurns& m_turns;
    bool m_held = false;
  };

  LivenessFunction Alive() const;
  // Runs `change` on a checked copy of the table and writes it back.
  template <typename Change>
  auto Update(Change change);

  LaunchId m_self;
  UserOnlySecurity m_security;
  AutoCloseHandle m_mutex;
  AutoCloseHandle m_mapping;
  TurnTable* m_table = nullptr;
  LaunchPresence m_presence;
};

}  // namespace tavrino
