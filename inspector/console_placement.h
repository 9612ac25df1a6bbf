#pragma once

// Where the inspector's own console window goes while the marks are shown.
// Double-clicked, the console opens in the middle of the screen, over
// Tavrino, and the marks would land on the console's text instead of on
// Tavrino's controls.

#include <optional>

#include "driver/window_system.h"

namespace tavrino {

// The console's frame moved, at its size, beside `avoid` (Tavrino's main
// window) inside `work` (the work area of the console's monitor), on the side
// with the most room; `console` itself when it does not overlap `avoid`;
// nullopt when no side has room for it (it is minimised then).
std::optional<WindowRect> PlaceOffFrame(const WindowRect& console, const WindowRect& avoid, const WindowRect& work);

}  // namespace tavrino
