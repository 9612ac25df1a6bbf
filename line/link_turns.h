#pragma once

// The session's line of links in named kernel objects shared by every copy of
// the program (win32/session_objects.h): a mutex for the lock, a mapping for
// the table, and each launch's sign of life. The decisions are TurnLine's.
// Windows only.

#include <windows.h>

#include "line/turn_line.h"
#include "win32/handles.h"
#include "win32/session_objects.h"

namespace tavrino {

class LinkTurns final : private TurnLineObjects {
 public:
  LinkTurns();
  ~LinkTurns() override;
  LinkTurns(const LinkTurns&) = delete;
  LinkTurns& operator=(const LinkTurns&) = delete;

  TurnLine& Line() { return m_line; }

 private:
  // TurnLineObjects
  bool Usable() override { return m_table != nullptr; }
  bool Lock(std::uint32_t timeoutMs) override;
  void Unlock() override;
  TurnTable Read() override { return *m_table; }
  void Write(const TurnTable& table) override { *m_table = table; }
  bool Announce() override { return m_presence.Announce(m_security); }
  void Withdraw() override { m_presence.Withdraw(); }
  Liveness LivenessOf(const LaunchId& launch) override { return LaunchPresence::Of(launch); }
  bool TakePressing() override { return m_pressing.Take(m_security, 0); }
  void ReleasePressing() override { m_pressing.Release(); }

  UserOnlySecurity m_security;
  AutoCloseHandle m_mutex;
  AutoCloseHandle m_mapping;
  TurnTable* m_table = nullptr;
  LaunchPresence m_presence;
  LinkPressing m_pressing;
  TurnLine m_line;
};

}  // namespace tavrino
