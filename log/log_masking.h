#pragma once

// What the diagnostic log shows of the texts that came from outside: the
// number's digits masked but for the last few, and every byte that could
// start a line or hide shown as <XX>. The block's format (diagnostic_log.h)
// words its lines with these; tests/fuzz/log_masking_fuzz.cpp holds them to
// it on any command line.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrino {

// Digits of the number left readable when it is masked: the last four of the
// command line, enough to match a block to a call.
inline constexpr std::size_t kNumberDigitsShown = 4;

// Every digit of `text` (ASCII, or full-width in Shift-JIS) as "*", one a
// byte, but for its last `shown` digits: ("03-1234-5678", 4) gives
// "**-****-5678". Everything else stays, so the log shows what arrived
// without the number in it.
std::string MaskDigits(std::string_view text, std::size_t shown);

// Every byte that is not printable ASCII, and "<" itself, as <XX> (upper-case
// hex): the command line shows exactly the bytes the program got.
std::string ShowBytes(std::string_view bytes);

// UTF-8 text with its control characters (below 0x20, and 0x7F) as <XX>;
// everything else as it is, so Japanese stays readable and a message is
// quoted exactly as the error box showed it.
std::string ShowControls(std::string_view utf8);

// The command line as ShowBytes shows it, with every digit masked but the
// last kNumberDigitsShown of the whole line, whatever its shape (a number in
// several unquoted pieces, one glued to the program's path, a link); whole
// when `fullNumber`. The program's path is in the block's settings file line.
std::string CommandLineForLog(std::string_view commandLine, bool fullNumber);

// A text that came from the command line (the argument, the number made of
// it, the part a message quotes) as the block shows it: its digits masked but
// for the last ones it shares with the last kNumberDigitsShown digits of the
// command line. So the block as a whole shows no digit of what arrived beyond
// those the command line's line shows.
std::string MaskArrivedText(std::string_view text, std::string_view commandLine);

}  // namespace tavrino
