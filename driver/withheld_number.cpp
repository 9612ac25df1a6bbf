#include "driver/withheld_number.h"

#include <optional>

#include "driver/telephone_number.h"

namespace tavrino {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters fold: a Shift-JIS trail byte in 0x41-0x5A is part of a
// Japanese character and must stay as it is, so the folding goes character by
// character.
std::string Folded(std::string_view text) {
  std::string folded;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = CharacterBytes(text, pos);
    if (bytes == 1) {
      folded += Lower(text[pos]);
    } else {
      folded += text.substr(pos, bytes);
    }
    pos += bytes;
  }
  return folded;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StartsWithFolded(std::string_view text, std::string_view scheme) {
  return text.size() >= scheme.size() && Folded(text.substr(0, scheme.size())) == scheme;
}

// What might be the word: the argument itself, a link's number, an address's
// user part.
std::vector<std::string> Candidates(std::string_view argument) {
  std::vector<std::string> candidates{std::string(TrimBlanks(argument))};
  const std::optional<std::string> linked = NumberOfLinkUrl(argument);
  std::string_view address = linked ? std::string_view(*linked) : argument;
  if (linked) candidates.emplace_back(TrimBlanks(*linked));
  for (const std::string_view scheme : {"tel:", "sip:", "sips:"}) {
    if (!StartsWithFolded(address, scheme)) continue;
    address.remove_prefix(scheme.size());
    address = address.substr(0, address.find('@'));
    candidates.emplace_back(TrimBlanks(address.substr(0, address.find(';'))));
    break;
  }
  return candidates;
}

}  // namespace

std::vector<std::string> DefaultWithheldWords() {
  return {
      "Anonymous",
      "\x94\xF1\x92\xCA\x92\x6D",                  // 非通知
      "\x8C\xF6\x8F\x4F\x93\x64\x98\x62",          // 公衆電話
      "\x95\x5C\x8E\xA6\x8C\x97\x8A\x4F",          // 表示圏外
      "\x92\xCA\x92\x6D\x95\x73\x89\xC2\x94\x5C",  // 通知不可能
      "Private",
      "Unavailable",
      "Restricted",
      "Unknown",
  };
}

std::vector<std::string> WithheldWords(const NumberSettings& settings) {
  if (!settings.Withheld) return DefaultWithheldWords();
  // A comma is never a Shift-JIS trail byte: splitting byte-wise cuts no
  // character in two.
  std::vector<std::string> words;
  std::string_view rest = *settings.Withheld;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view word = TrimBlanks(rest.substr(0, comma));
    if (!word.empty()) words.emplace_back(word);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return words;
}

bool IsWithheldNumber(std::string_view argument, const NumberSettings& settings) {
  if (argument.empty()) return false;
  const std::vector<std::string> words = WithheldWords(settings);
  for (const std::string& candidate : Candidates(argument)) {
    if (candidate.empty()) continue;
    const std::string folded = Folded(candidate);
    for (const std::string& word : words) {
      if (Folded(word) == folded) return true;
    }
  }
  return false;
}

}  // namespace tavrino
