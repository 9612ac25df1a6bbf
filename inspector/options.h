#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrino {

inline constexpr int kDefaultOverlaySeconds = 10;
inline constexpr int kMaxOverlaySeconds = 3600;

// What one run does. Each mode prints the same header first.
enum class InspectorMode {
  Report,  // the lookups, the window tree and the click points, once
  Pick,    // the settings lines for the points the administrator picks with a key
  Log,     // the last blocks of the diagnostic log; nothing inspected
};

// --log without a count: enough to see the last call and the two before it.
inline constexpr int kDefaultLogBlocks = 3;
inline constexpr int kMaxLogBlocks = 9999;

struct InspectorOptions {
  InspectorMode Mode = InspectorMode::Report;
  std::string SettingsPath;  // UTF-8; empty: TavrinoLink.ini beside the program
  int OverlaySeconds = kDefaultOverlaySeconds;
  bool Overlay = true;
  bool Help = false;
  // Never wait for Enter at the end, even with a console of its own.
  bool NoWait = false;
  // Log mode: how many of the last blocks to print.
  int LogBlocks = kDefaultLogBlocks;
};

// The arguments after the program name, UTF-8. nullopt when they make no sense.
std::optional<InspectorOptions> ParseOptions(const std::vector<std::string>& args);

// The usage text, UTF-8, lines ended by "\n".
std::string UsageText();

}  // namespace tavrino
