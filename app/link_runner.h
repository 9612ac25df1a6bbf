#pragma once

// What runs for the link window: the turn in the session's line of links, and
// the link itself. The link window's decisions see only this; the real one is
// Win32LinkRunner (app/win32_link_runner.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "driver/link_outcome.h"
#include "line/turn_result.h"
#include "settings/link_settings.h"

namespace tavrino {

class LinkRunner {
 public:
  virtual ~LinkRunner() = default;

  // Joins the line of links in the session and waits, keeping this window's
  // events flowing, until this link's turn has come (Granted), `giveUp` says
  // so (GaveUp: the launch is ending), `limitMs` passed (TimedOut), or the
  // line refused it (Refused). Only Granted leaves the turn held.
  virtual TurnResult WaitForTurn(std::uint32_t limitMs, const std::function<bool()>& giveUp) = 0;
  // Hands the turn to the next launch in line and tells the others' prompts.
  virtual void ReleaseTurn() = 0;
  // True when another launch's link holds the turn, or is about to take it;
  // also when that cannot be told.
  virtual bool AnotherLinkHoldsTurn() = 0;
  // Runs the link; returns how it ended. May throw.
  virtual LinkOutcome RunLink(const LinkSettings& settings, const std::string& telNo) = 0;
  // How long the keyboard and mouse have been still, anyone's; nullopt when
  // the system cannot tell.
  virtual std::optional<std::uint32_t> InputIdleMilliseconds() = 0;
  // True when the last search a link opened in this session was for `telNo`,
  // less than `repeatSec` seconds ago; false when that cannot be told.
  virtual bool SearchOpenedWithin(const std::string& telNo, std::int32_t repeatSec) = 0;
  // This launch's link has just opened the search for `telNo`.
  virtual void NoteSearchOpened(const std::string& telNo) = 0;
};

}  // namespace tavrino
