#include "driver/link_checks.h"

#include <algorithm>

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

std::optional<LinkFailure> CheckPress(WindowQueries& windows, WindowHandle mainWindow, WindowHandle source, Point at) {
  // A main window that closed reads as disabled too.
  if (!windows.WindowExists(source) || !windows.IsWindowEnabled(mainWindow)) return LinkFailure::ScreenChanged;
  if (const auto cursor = windows.CursorPos(); cursor && *cursor != at) return LinkFailure::PointOffTavrino;
  const WindowHandle under = windows.WindowAtPoint(at.X, at.Y);
  if (under == kNoWindow || windows.TopLevelOf(under) != mainWindow) return LinkFailure::PointOffTavrino;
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
