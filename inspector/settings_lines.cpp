/*
 * Turns settings back into the text of the settings file, so that reading the lines again yields
 * the same values. CommonSection and ControlsSection put together a section each, from
 * SettingsLine for texts and PositionLines for coordinates. Quoting is decided on the 8-bit value,
 * before toUtf8 converts it.
 */
#include "inspector/settings_lines.h"

namespace tavrino {
namespace {

// Wider than space and tab: a value that starts or ends with one of the other characters here is
// quoted too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

}  // namespace

std::string SettingsLine(const std::string& key, const std::string& ansiValue, const ToUtf8Function& toUtf8) {
  const std::string& v = ansiValue;
  // The empty test must come first, as front and back are undefined on an empty string. An empty
  // value is written as KEY= without quotes.
  const bool blankAtEnd = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()));
  // Needs two characters, so a lone quote does not count as a pair. A value "A" that includes its
  // quotes is written ""A"" and comes back as "A".
  const bool quotedAlready = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  // The reader takes off one pair of quotes and nothing more, so one more
  // pair keeps whatever is inside.
  return key + "=" + (blankAtEnd || quotedAlready ? "\"" + toUtf8(v) + "\"" : toUtf8(v));
}

std::string PositionLines(const char* key, Point p) {
  return std::string(key) + "_X=" + std::to_string(p.X) + "\n" + key + "_Y=" + std::to_string(p.Y) + "\n";
}

std::string CommonSection(const LinkSettings& s, const ToUtf8Function& toUtf8) {
  std::string text = "[COMMON]\n";
  // Appends to text directly, so the order of the calls below is the order of the lines.
  const auto line = [&](const char* key, const std::string& ansiValue) {
    text += SettingsLine(key, ansiValue, toUtf8) + "\n";
  };
  text += std::string("AUTO_LINK=") + (s.AutoLink ? "1" : "0") + "\n";
  text += "WAIT_SEC=" + std::to_string(s.WaitSec) + "\n";
  line("MAIN_CAPTION", s.MainCaption);
  line("MAIN_CLASS", s.MainClass);
  line("MENU_CAPTION", s.MenuCaption);
  line("MENU_CLASS", s.MenuClass);
  text += PositionLines("MENU_BUTTON_POS", s.MenuButtonPos);
  line("FIND_CAPTION", s.FindCaption);
  line("FIND_CLASS", s.FindClass);
  text += PositionLines("TEL_POS", s.TelPos);
  text += PositionLines("CLEAR_BUTTON_POS", s.ClearButtonPos);
  text += PositionLines("FIND_BUTTON_POS", s.FindButtonPos);
  return text;
}

std::string ControlLines(LinkStep step, const ControlSettings& c, const ToUtf8Function& toUtf8) {
  const auto line = [&](const char* key, const std::string& ansiValue) {
    return SettingsLine(key, ansiValue, toUtf8) + "\n";
  };
  switch (step) {
    case LinkStep::MenuButton:
      return line("MENU_BUTTON_CLASS", c.MenuButtonClass) + line("MENU_BUTTON_TEXT", c.MenuButtonText);
    case LinkStep::ClearButton:
      return line("CLEAR_BUTTON_CLASS", c.ClearButtonClass) + line("CLEAR_BUTTON_TEXT", c.ClearButtonText);
    case LinkStep::TelField:
      // The field has a class line only; no text is expected of it.
      return line("TEL_CLASS", c.TelClass);
    case LinkStep::SearchButton:
      return line("FIND_BUTTON_CLASS", c.FindButtonClass) + line("FIND_BUTTON_TEXT", c.FindButtonText);
    // No step has no lines, and the empty string adds nothing to a section.
    case LinkStep::None:
      break;
  }
  return "";
}

std::string ControlsSection(const ControlSettings& c, const ToUtf8Function& toUtf8) {
  std::string text = "[CONTROLS]\n";
  for (const LinkStep step : kLinkSteps) text += ControlLines(step, c, toUtf8);
  return text;
}

}  // namespace tavrino
