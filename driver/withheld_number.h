#pragma once

// A caller who withheld the number: telephony passes a word in its place
// ("Anonymous", "非通知"). Such a launch ends at once and quietly: the agent
// can do nothing about a box that names the word, on every such call.

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_file.h"

namespace tavrino {

// The words of the built-in list, Shift-JIS: Anonymous, 非通知, 公衆電話,
// 表示圏外, 通知不可能, Private, Unavailable, Restricted, Unknown.
std::vector<std::string> DefaultWithheldWords();

// The words in force: [NUMBER] WITHHELD split at its commas, blanks around
// each word dropped, empty words left out; the built-in list when the key is
// missing. A WITHHELD that is present but empty gives no word at all.
std::vector<std::string> WithheldWords(const NumberSettings& settings);

// Launch argument 1 is one of the words, letter case aside (ASCII letters
// only; Japanese words byte for byte). So is a tavrinolink: link's number or
// a tel:, sip: or sips: address's user part ("sip:anonymous@anonymous.invalid").
// Never true for an empty argument: no argument keeps its own message.
bool IsWithheldNumber(std::string_view argument, const NumberSettings& settings);

}  // namespace tavrino
