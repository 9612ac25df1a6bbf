#pragma once

// What runs for the link window on the real desktop: the turn, and the link
// itself on the real window system.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/launch_log.h"
#include "app/link_runner.h"
#include "driver/recent_search.h"
#include "line/turn.h"
#include "win32/physical_input_watch.h"
#include "win32/win32_window_system.h"

namespace tavrino {

class Win32LinkRunner final : public LinkRunner {
 public:
  Win32LinkRunner(Turn& turn, Win32WindowSystem& windows, LaunchLog& log, RepeatWindow& repeats)
      : m_turn(turn), m_windows(windows), m_log(log), m_repeats(repeats) {}
  Win32LinkRunner(const Win32LinkRunner&) = delete;
  Win32LinkRunner& operator=(const Win32LinkRunner&) = delete;

  TurnResult WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) override {
    return m_turn.WaitFor(limitMs, giveUp);
  }
  void ReleaseTurn() override { m_turn.Release(); }
  bool AnotherLinkHoldsTurn() override { return m_turn.AnotherHolds(); }
  LinkOutcome RunLink(const LinkSettings& settings, const std::string& telNo) override;
  std::optional<std::uint32_t> InputIdleMilliseconds() override {
    const auto last = m_windows.LastInputTick();
    if (!last) return std::nullopt;
    return m_windows.TickCount() - *last;
  }
  bool SearchOpenedWithin(const std::string& telNo, std::int32_t repeatSec) override;
  void NoteSearchOpened(const std::string& telNo) override { m_repeats.NoteSearchOpened(telNo); }

 private:
  Turn& m_turn;
  Win32WindowSystem& m_windows;
  LaunchLog& m_log;
  RepeatWindow& m_repeats;
  // The agent's keyboard and mouse, watched from the link's first press to its end.
  Win32PhysicalInputWatch m_devices;
};

}  // namespace tavrino
