/*
 * Masks digits and escapes bytes in text bound for the log. The masking functions share one scan
 * that finds digits character by character, and both count the readable ones from the end. The
 * escaping functions work byte by byte.
 */
#include "log/log_masking.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "driver/telephone_number.h"

namespace tavrino {
namespace {

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "<%02X>", byte);
  return text;
}

// Start and length of each digit of `text`.
std::vector<std::pair<std::size_t, std::size_t>> DigitsOf(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> digits;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = CharacterBytes(text, pos);
    if (DigitBytesAt(text, pos) == bytes) digits.emplace_back(pos, bytes);
    pos += bytes;
  }
  return digits;
}

// The digits' values, 0 to 9, full-width ones as their ASCII twins.
std::string DigitValues(std::string_view text) {
  std::string values;
  for (const auto& [pos, bytes] : DigitsOf(text)) {
    // Shift-JIS has full-width 0 to 9 at 0x82 0x4F to 0x82 0x58, so a second byte of 0x52 gives
    // '3'.
    values += bytes == 1 ? text[pos] : static_cast<char>('0' + (static_cast<unsigned char>(text[pos + 1]) - 0x4F));
  }
  return values;
}

}  // namespace

std::string MaskDigits(std::string_view text, std::size_t shown) {
  std::string masked(text);
  const auto digits = DigitsOf(text);
  const std::size_t hidden = digits.size() > shown ? digits.size() - shown : 0;
  // Each byte becomes one asterisk, so the length is unchanged and the offsets found in the
  // original stay valid.
  for (std::size_t i = 0; i < hidden; ++i) masked.replace(digits[i].first, digits[i].second, digits[i].second, '*');
  return masked;
}

std::string MaskArrivedText(std::string_view text, std::string_view commandLine) {
  const std::string lineValues = DigitValues(commandLine);
  const std::string tail = lineValues.substr(lineValues.size() - std::min(lineValues.size(), kNumberDigitsShown));
  const std::string values = DigitValues(text);
  std::size_t common = 0;
  // Compares from the last digit back: against a tail of 5678, a text ending in 9678 keeps 678,
  // while one ending in 5679 keeps nothing.
  while (common < tail.size() && common < values.size() &&
         tail[tail.size() - 1 - common] == values[values.size() - 1 - common]) {
    ++common;
  }
  return MaskDigits(text, common);
}

std::string ShowBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    // Escaping "<" as well turns a literal "<0D>" into "<3C>0D>", which cannot be mistaken for a
    // real carriage return.
    if (u >= 0x20 && u < 0x7F && c != '<') {
      out += c;
    } else {
      out += Hex(u);
    }
  }
  return out;
}

std::string ShowControls(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none is caught here.
    if (u < 0x20 || u == 0x7F) {
      out += Hex(u);
    } else {
      out += c;
    }
  }
  return out;
}

std::string CommandLineForLog(std::string_view commandLine, bool fullNumber) {
  // Masking comes first: after ShowBytes, the digits in codes such as <82> would count as the
  // number's.
  return ShowBytes(fullNumber ? std::string(commandLine) : MaskDigits(commandLine, kNumberDigitsShown));
}

}  // namespace tavrino
