#pragma once

// Tells the agent's own keyboard and mouse from the link's input, so that a
// link stops rather than mix the two: a key typed into Tavrino between two
// characters of the number, or a click that moved Tavrino's focus, would
// otherwise end in a search for a number nobody called from.

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/window_system.h"

namespace tavrino {

// Whether the pointer stands off every point the link put it on (beyond
// kPointerSlackPx): a late echo may put it back on an earlier point, which is
// no move of the agent's. False when the pointer cannot be read.
bool PointerOffEveryPoint(std::optional<Point> cursor, const std::vector<Point>& points);

// The system counts the link's own pointer moves and presses as input too,
// and some of them late: under Wine the echo of a pointer move arrives a few
// milliseconds after the move. Input stamped within this long of the link's
// own counts as the link's. What the agent does in that moment goes unseen
// here; the pointer's position before each press and the telephone field's
// text before the search catch it.
inline constexpr std::uint32_t kOwnInputEchoMs = 250;

// A loaded Tavrino under Wine may handle the echo of the link's pointer move
// much later still, and an echo then looks just like a quick key tap. Input
// stamped up to this long after the link's own counts as the agent's only when
// it can be seen: a key or button held (at once), or the pointer off every
// point the link put it on (after kOwnInputEchoMs). Later than this, any input
// is the agent's.
inline constexpr std::uint32_t kLateOwnInputEchoMs = 1500;

// A link started by a key or a click (Yes on the prompt, Enter) waits this long
// at most, before its first press, for that key or button to come up: its
// release is the answer's, not new input. A key held longer is the agent's.
inline constexpr std::int64_t kHeldInputReleaseMs = 1000;
inline constexpr std::int64_t kHeldInputPollMs = 10;

class InputWatch {
 public:
  explicit InputWatch(Uses<InputState, Time> windows) : m_input(windows), m_time(windows) {}

  // Before the link's first press: waits (events flowing) until no key or
  // button is held, at most kHeldInputReleaseMs.
  void WaitForHeldInputRelease();
  // The link's own input (a pointer move, a press) has just gone out.
  void Own();
  // The link has just put the pointer on `at`, and counts that as its own input.
  void Placed(Point at);
  // True when input came from someone else after the link's own last input;
  // false before the link's first own input, and when the system cannot tell.
  bool OthersInput();

 private:
  // True when the pointer is off every point the link has put it on.
  bool PointerMovedByOthers();

  InputState& m_input;
  Time& m_time;
  std::optional<std::uint32_t> m_ownAt;
  std::vector<Point> m_placedAt;
};

}  // namespace tavrino
