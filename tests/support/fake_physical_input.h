#pragma once

// The watch on the agent's keyboard and mouse, scripted: what the devices did
// is set by the test (directly, or from the fake window system's hooks), and
// every start and stop is counted.

#include <cstdint>
#include <vector>

#include "driver/physical_input.h"

namespace tavrino {

struct FakePhysicalInput final : PhysicalInputWatch {
  bool Start() override {
    ++starts;
    running = startWorks;
    return running;
  }
  void Stop() override {
    ++stops;
    running = false;
  }
  PhysicalInputCounts Seen() override { return running ? seen : PhysicalInputCounts{}; }
  std::vector<std::uint8_t> HeldKeys() override {
    if (heldPolls > 0 && --heldPolls == 0) held.clear();
    return held;
  }

  // The agent's hands: a key tapped, a button pressed, the pointer moved.
  void Key() { ++seen.KeyPresses; }
  void Button() { ++seen.ButtonPresses; }
  void Move() { ++seen.PointerMoves; }

  bool startWorks = true;
  bool running = false;
  int starts = 0;
  int stops = 0;
  PhysicalInputCounts seen;
  std::vector<std::uint8_t> held;  // the codes that read "down"
  int heldPolls = 0;               // > 0: `held` empties at this poll
};

}  // namespace tavrino
