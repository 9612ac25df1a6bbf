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

// [CHECK] VERIFY: 0 reads nothing back; 2 presses no search unless the field
// was read and held the number; any other value reads back a field that is a
// text box, and searches as before when the field is none.
enum class VerifyMode : std::int32_t { Off = 0, TextBox = 1, Required = 2 };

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
  // [CHECK] VERIFY: how the telephone field is read back before the search press.
  VerifyMode Verify = VerifyMode::TextBox;
  // [TARGET] PROCESS: the file name of Tavrino's program ("Tavrino.exe"), as
  // written (a path names its file); empty: a main window of any program.
  std::string Process;
  ControlSettings Controls;
  // [PACING] ADAPTIVE=1: each pause after an input is replaced by a bounded
  // wait for what the pause gives Tavrino time for; any other value, or none,
  // holds the fixed pauses.
  bool Adaptive = false;
  friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

}  // namespace tavrino
