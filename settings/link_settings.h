#pragma once

#include <cstdint>
#include <string>

namespace tavrino {

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// [CONTROLS]: the windowed control the calibration found under each point
// (the deepest child window there of the window the press is computed from):
// its class and, for a button, its caption, 8-bit as read. The link compares
// before each press; an empty text is not compared, so a settings file without
// the section links as it always did.
struct ControlSettings {
  std::string MenuButtonClass;
  std::string MenuButtonText;
  std::string ClearButtonClass;
  std::string ClearButtonText;
  // The telephone field's class only: its text is the field check's.
  std::string TelClass;
  std::string FindButtonClass;
  std::string FindButtonText;
  friend bool operator==(const ControlSettings&, const ControlSettings&) = default;
};

// What the settings file says about the Tavrino application and the link.
// Texts are 8-bit in the system's code page, used exactly as read.
struct LinkSettings {
  bool AutoLink = true;
  std::int32_t WaitSec = 30;
  std::string MainCaption;
  std::string MainClass;
  std::string MenuCaption;
  std::string MenuClass;
  Point MenuButtonPos;
  std::string FindCaption;
  std::string FindClass;
  Point TelPos;
  Point ClearButtonPos;
  Point FindButtonPos;
  std::int32_t StopStep = 0;
  // [CHECK] VERIFY: the telephone field is read back before the search press
  // (any value but 0); 0 for a Tavrino whose field reformats what is typed.
  bool Verify = true;
  ControlSettings Controls;
  friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

}  // namespace tavrino
