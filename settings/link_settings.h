#pragma once

#include <cstdint>
#include <string>

namespace tavrino {

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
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
  friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

}  // namespace tavrino
