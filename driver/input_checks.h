#pragma once

// What makes Windows drop the link's input without a word: a Tavrino at a
// higher integrity level than ours (user interface privilege isolation), or an
// input desktop that is not ours (a locked screen, the secure desktop, a
// disconnected session). A check that cannot be made counts as passed: the
// link then goes on as it always did.

#include <optional>

#include "driver/window_system.h"

namespace tavrino {

inline bool IntegrityDropsInput(std::optional<IntegrityLevel> target, std::optional<IntegrityLevel> own) {
  return target && own && *target > *own;
}

inline bool DesktopDropsInput(std::optional<bool> inputDesktopIsOurs) {
  return inputDesktopIsOurs.has_value() && !*inputDesktopIsOurs;
}

}  // namespace tavrino
