#pragma once

// Tells the agent's own keyboard and mouse from the link's input, so that a
// link stops rather than mix the two: a key typed into Tavrino between two
// characters of the number, or a click that moved Tavrino's focus, would
// otherwise end in a search for a number nobody called from.
//
// By what the input is: the devices' input, as the system reports it
// (PhysicalInputWatch), is the agent's; injected input (the link's presses,
// other programs' SendInput) is not. The watch runs from the link's first
// press to its end. Where it cannot run, the input is told by when it came,
// as InputWatch does.

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/input_watch.h"
#include "driver/physical_input.h"
#include "driver/window_system.h"

namespace tavrino {

class AgentInputWatch {
 public:
  // `devices`: the watch on the devices; nullptr tells input by its time only.
  AgentInputWatch(Uses<InputState, Time> windows, PhysicalInputWatch* devices)
      : m_input(windows), m_time(windows), m_devices(devices), m_byTime(windows) {}
  ~AgentInputWatch();
  AgentInputWatch(const AgentInputWatch&) = delete;
  AgentInputWatch& operator=(const AgentInputWatch&) = delete;

  // Before the link's first press: waits (events flowing) until no key or
  // button is held, at most kHeldInputReleaseMs; a lock or an input mode is
  // no key held. Where the pointer is now counts as one of the link's points.
  void WaitForHeldInputRelease();
  // The link has just put the pointer on `at`, for a press; the first time,
  // the watch on the devices starts.
  void Placed(Point at);
  // The link's own press has just gone out.
  void Own() {
    ++m_ownPresses;
    m_byTime.Own();
  }
  // True when the agent's keyboard or mouse acted since the watch started: a
  // key or button went down, a key or button other than a lock or a mode is
  // held (one held since before the link, once the wait for its release is
  // over), or the pointer moved off every point the link put it on (and off
  // where it was before the link).
  bool OthersInput();
  // The same, as the very last thing before a press: every key the system has
  // queued by now is looked at, since the press would reach Tavrino after it.
  bool OthersInputBeforePress();
  // False when the devices could not be watched: input is told by its time.
  bool WatchesDevices() const { return m_started && m_watching; }
  // True once the first press started the watch (or tried to).
  bool Started() const { return m_started; }

 private:
  bool AnyKeyHeld();
  // True when the pointer is off every point the link has put it on.
  bool PointerOffPlacedPoints();

  InputState& m_input;
  Time& m_time;
  PhysicalInputWatch* m_devices;
  InputWatch m_byTime;
  bool m_started = false;
  bool m_watching = false;
  // A key or button other than a mode key was still held when the wait for
  // its release ended: the agent's, from the first check on.
  bool m_heldSinceBefore = false;
  PhysicalInputCounts m_checkedMoves;  // the moves already found harmless
  std::uint32_t m_ownPresses = 0;
  std::vector<Point> m_placedAt;
};

}  // namespace tavrino
