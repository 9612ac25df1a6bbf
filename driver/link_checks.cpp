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

}  // namespace tavrino
