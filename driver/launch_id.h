#pragma once

// One launch of the program, as the other launches in the session see it: in
// the line of links, and on the mark a pin leaves on Tavrino's window.

#include <cstdint>
#include <functional>

namespace tavrino {

// A launch, told apart from a later process that reuses its id by its start
// (the process's creation time).
struct LaunchId {
  std::uint32_t ProcessId = 0;
  std::uint64_t ProcessStart = 0;
  friend bool operator==(const LaunchId&, const LaunchId&) = default;
};

// Whether a launch still runs. Unknown when it cannot be told: a line never
// skips such a launch (two links at once would mix their input) and a sweep
// never touches its pin.
enum class Liveness { Alive, Dead, Unknown };

using LivenessFunction = std::function<Liveness(const LaunchId&)>;

}  // namespace tavrino
