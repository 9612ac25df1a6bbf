#pragma once

// The diagnostic log's text: one block per launch, written once at its very
// end when the settings file's [LOG] FILE names a file. Portable: the Win32
// layer gathers the facts, this file words them, win32/log_file.h appends.
//
// The block is UTF-8 with CRLF line ends, so that Notepad on every supported
// Windows shows it as lines, and the file starts with a byte order mark (see
// win32/log_file.h) so that older Notepads read it as UTF-8, not as the system's code page.
// Nothing from outside (the command line, a setting, a caption, the
// message) can start a line of its own: control bytes are shown as <0D> and
// so on, so a block starts only at kLogBlockStart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/link_outcome.h"
#include "driver/link_trace.h"
#include "settings/settings_file.h"

namespace tavrino {

// UTF-8's byte order mark: what a new log file starts with, and what the
// inspector's report starts with, so that every Notepad reads them as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The first characters of every block, at the start of a line.
inline constexpr char kLogBlockStart[] = "==== TavrinoLink ";
inline constexpr char kLogLineEnd[] = "\r\n";
// The local time as the Win32 layer reads it (GetLocalTime).
struct LocalTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// How the confirmation prompt was closed; NotShown in automatic mode and for
// a launch without a number.
enum class PromptEnd { NotShown, Yes, No, CloseBox, Countdown };

struct LogBlockInput {
  LocalTime Start;
  std::string Version;
  // The command line as received (GetCommandLineA), 8-bit.
  std::string CommandLine;
  // Argument 1 as the program read it, 8-bit.
  std::string Argument;
  // The number made of it by the [NUMBER] rules, as it is typed, 8-bit; ""
  // when there is none or it was refused.
  std::string TelNo;
  // Argument 1 is no telephone number: refused before anything was touched.
  bool NumberRefused = false;
  // Argument 1 is a withheld caller's word: the block is its one line.
  bool Withheld = false;
  // [LOG] FULL_NUMBER=1: the number is written whole.
  bool FullNumber = false;
  // UTF-8, as the program looked for it.
  std::string SettingsPath;
  // Every key read, the [LOG] ones included, in the order read.
  SettingsReport Settings;
  // The settings file looks saved as UTF-8: its Japanese texts reach the
  // lookups as mojibake.
  bool SettingsLookUtf8 = false;
  bool AutoLink = true;
  PromptEnd Prompt = PromptEnd::NotShown;
  // The link's steps; empty when no link ran.
  std::vector<TraceEvent> Trace;
  // How the link ended; nullopt when none ran to an end (the prompt was
  // answered No). A link that threw ended as a failure of its own.
  std::optional<LinkOutcome> Outcome;
  bool LinkThrew = false;
  // How many times the agent chose 再試行.
  int Retries = 0;
  // Repeated: how long before the session's last link opened the search.
  std::optional<std::int64_t> RepeatAgeMs;
  // What ended the program itself (a crash, std::terminate, abort), in a few
  // words; "" when it ended of its own accord.
  std::string Fault;
  // The error box's text exactly as shown, UTF-8; "" when no box was shown.
  std::string MessageShown;
  // From the start of the launch to the moment the block is made; negative
  // when unknown.
  std::int64_t ElapsedMs = -1;
};

std::string FormatLocalTime(const LocalTime& time);

// The whole block, ending with an empty line. `toUtf8` turns the settings'
// 8-bit texts and the number into UTF-8.
std::string FormatLogBlock(const LogBlockInput& input, const ToUtf8Function& toUtf8);

}  // namespace tavrino
