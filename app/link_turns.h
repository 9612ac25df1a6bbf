#pragma once

// The line of links in this desktop session, shared by every copy of the
// program through named kernel objects in the session's own namespace
// ("Local\"): one name for every copy, whatever it is called, since the mouse
// pointer they all drive is shared. Windows only.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "app/turn_queue.h"
#include "win32/handles.h"

namespace tavrino {

class LinkTurns {
 public:
  LinkTurns();
  ~LinkTurns();
  LinkTurns(const LinkTurns&) = delete;
  LinkTurns& operator=(const LinkTurns&) = delete;

  // False when the shared objects could not be made: every call then acts as
  // if this launch were alone, which is how a single launch always behaved.
  bool Usable() const { return m_table != nullptr; }

  bool Join();
  bool IsOurTurn();
  void Leave();
  // The process that holds the turn now, or is about to take it.
  std::optional<std::uint32_t> HolderProcessId();

 private:
  // Holds the table's lock for its life. A holder that died with the lock
  // leaves it abandoned: the wait still grants it, and the table is repaired.
  class Lock {
   public:
    explicit Lock(LinkTurns& turns);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool Held() const { return m_held; }

   private:
    LinkTurns& m_turns;
    bool m_held = false;
  };

  IsAliveFunction Alive() const;

  AutoCloseHandle m_mutex;
  AutoCloseHandle m_mapping;
  TurnTable* m_table = nullptr;
  TurnEntry m_self;
};

}  // namespace tavrino
