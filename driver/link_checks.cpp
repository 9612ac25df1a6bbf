#include "driver/link_checks.h"

#include <algorithm>
#include <cstdlib>

namespace tavrino {

bool IsRefusedNumber(const std::string& telNo) {
  return telNo.size() > kMaxTelNoBytes || std::any_of(telNo.begin(), telNo.end(), [](char c) {
           const auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || byte == 0x7F;
         });
}

std::optional<LinkFailure> InputWouldBeDropped(WindowQueries& windows, WindowHandle mainWindow) {
  if (DesktopDropsInput(windows.InputDesktopIsOurs())) return LinkFailure::InputDesktopElsewhere;
  if (IntegrityDropsInput(windows.OwnerIntegrity(mainWindow), windows.OwnIntegrity())) {
    return LinkFailure::HigherIntegrity;
  }
  return std::nullopt;
}

bool WaitForAnswer(WindowSystem& windows, WindowHandle window, std::uint32_t limitMs) {
  const std::int64_t until = windows.MonotonicMicroseconds() + std::int64_t{limitMs} * 1000;
  const auto answered = [&] {
    for (;;) {
      const std::int64_t leftMs = (until - windows.MonotonicMicroseconds()) / 1000;
      const auto ask = static_cast<std::uint32_t>(std::clamp<std::int64_t>(leftMs, 1, kAnswerAskMs));
      if (windows.AnswersWithin(window, ask)) return true;
      if (windows.MonotonicMicroseconds() >= until) return false;
      windows.ProcessPendingEvents();
    }
  };
  if (!answered()) return false;
  // A message is answered ahead of the input still in Tavrino's queue: the
  // search press of the link before may be waiting there to start a long
  // search. Once Tavrino has taken it, it is asked again.
  windows.WaitForOwnerInputIdle(window, kPressHandledTimeoutMs);
  return answered();
}

std::optional<LinkFailure> CheckPress(WindowQueries& windows, WindowHandle mainWindow, WindowHandle source, Point at) {
  // A main window that closed reads as disabled too.
  if (!windows.WindowExists(source) || !windows.IsWindowEnabled(mainWindow)) return LinkFailure::ScreenChanged;
  Point pointer = at;
  if (const auto cursor = windows.CursorPos()) {
    if (std::abs(std::int64_t{cursor->X} - at.X) > kPointerSlackPx ||
        std::abs(std::int64_t{cursor->Y} - at.Y) > kPointerSlackPx) {
      return LinkFailure::PointOffTavrino;
    }
    pointer = *cursor;
  }
  // The press lands where the pointer is, not where it was meant to be.
  const WindowHandle under = windows.WindowAtPoint(pointer.X, pointer.Y);
  if (under == kNoWindow) return LinkFailure::PointOffTavrino;
  if (windows.TopLevelOf(under) == mainWindow) return std::nullopt;
  const std::uint32_t tavrino = windows.OwnerProcessId(mainWindow);
  if (tavrino == 0 || windows.OwnerProcessId(under) != tavrino) return LinkFailure::PointOffTavrino;
  return std::nullopt;
}

bool IsSelfOrDescendant(WindowQueries& windows, WindowHandle window, WindowHandle ancestor) {
  // Bounded: a tree that changes while it is walked must not lead round in a circle.
  for (int depth = 0; window != kNoWindow && depth < 64; ++depth, window = windows.Parent(window)) {
    if (window == ancestor) return true;
  }
  return false;
}

WindowHandle CoveringOwnWindow(WindowQueries& windows, WindowHandle mainWindow, WindowHandle source,
                               const WindowRect& frame, Point at) {
  const bool inside = at.X >= frame.Left && at.X < frame.Right && at.Y >= frame.Top && at.Y < frame.Bottom;
  if (!inside) return kNoWindow;
  const WindowHandle under = windows.WindowAtPoint(at.X, at.Y);
  if (under == kNoWindow || IsSelfOrDescendant(windows, under, source)) return kNoWindow;
  const bool ownTree = windows.TopLevelOf(under) == mainWindow;
  const bool ownProcess = windows.OwnerProcessId(under) == windows.OwnerProcessId(mainWindow);
  return ownTree || ownProcess ? under : kNoWindow;
}

bool HoldsTypedText(const std::string& className) {
  std::string lower = className;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower.find("edit") != std::string::npos || lower.find("textbox") != std::string::npos ||
         lower.find("memo") != std::string::npos;
}

WindowHandle TelFieldAt(WindowQueries& windows, WindowHandle searchWindow, Point tel) {
  const WindowHandle under = windows.WindowAtPoint(tel.X, tel.Y);
  if (under == kNoWindow || under == searchWindow || !IsSelfOrDescendant(windows, under, searchWindow)) {
    return kNoWindow;
  }
  return HoldsTypedText(windows.ClassName(under)) ? under : kNoWindow;
}

}  // namespace tavrino
