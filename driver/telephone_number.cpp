#include "driver/telephone_number.h"

#include "driver/link_checks.h"

namespace tavrino {
namespace {

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
// Never an ASCII digit, blank or sign: a lead byte before one of those stands
// alone, and the digit after it is still a digit.
bool IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// Full-width blank, Shift-JIS 0x8140.
bool IsWideBlankAt(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0x81 &&
         static_cast<unsigned char>(text[pos + 1]) == 0x40;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` starts with `scheme` (lower case, with its colon), letter case aside.
bool StartsWithScheme(std::string_view text, std::string_view scheme) {
  if (text.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (Lower(text[i]) != scheme[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A browser escapes every character beyond ASCII as UTF-8; the number that
// comes on the command line is Shift-JIS. Full-width digits (U+FF10 to U+FF19)
// and the full-width blank (U+3000) become what they would have been there;
// anything else stays as decoded, which no telephone number holds.
std::string Utf8NumberToShiftJis(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    const auto b1 = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    const auto b2 = i + 2 < utf8.size() ? static_cast<unsigned char>(utf8[i + 2]) : 0;
    if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x90 && b2 <= 0x99) {
      out += '\x82';
      out += static_cast<char>(0x4F + (b2 - 0x90));
      i += 3;
    } else if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) {
      out += "\x81\x40";
      i += 3;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  std::string escaped;  // the current run of escapes, decoded
  for (std::size_t i = 0; i < text.size();) {
    const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      escaped += static_cast<char>(high * 16 + low);
      i += 3;
      continue;
    }
    out += Utf8NumberToShiftJis(escaped);
    escaped.clear();
    out += text[i++];
  }
  return out + Utf8NumberToShiftJis(escaped);
}

// The user part of a tel:, sip: or sips: address; the text itself otherwise.
std::string_view AddressUserPart(std::string_view text) {
  for (const std::string_view scheme : {"tel:", "sip:", "sips:"}) {
    if (!StartsWithScheme(text, scheme)) continue;
    text.remove_prefix(scheme.size());
    text = text.substr(0, text.find('@'));
    return text.substr(0, text.find(';'));
  }
  return text;
}

bool ContainsCharacter(std::string_view set, std::string_view character) {
  for (std::size_t pos = 0; pos < set.size(); pos += CharacterBytes(set, pos)) {
    if (set.substr(pos, CharacterBytes(set, pos)) == character) return true;
  }
  return false;
}

}  // namespace

std::size_t CharacterBytes(std::string_view text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
             ? 2
             : 1;
}

std::size_t DigitBytesAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] >= '0' && text[pos] <= '9') return 1;
  if (pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0x82) {
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    if (trail >= 0x4F && trail <= 0x58) return 2;
  }
  return 0;
}

bool IsTelephoneNumberText(std::string_view text) {
  if (text.empty() || text.size() > kMaxTelNoBytes) return false;
  bool digit = false;
  for (std::size_t pos = 0; pos < text.size();) {
    if (const std::size_t bytes = DigitBytesAt(text, pos)) {
      digit = true;
      pos += bytes;
    } else if (IsWideBlankAt(text, pos)) {
      pos += 2;
    } else if (std::string_view("+-()*# ").find(text[pos]) != std::string_view::npos) {
      ++pos;
    } else {
      return false;
    }
  }
  return digit;
}

std::optional<std::string> NumberOfLinkUrl(std::string_view argument) {
  if (!StartsWithScheme(argument, kLinkUrlScheme)) return std::nullopt;
  argument.remove_prefix(kLinkUrlScheme.size());
  if (argument.starts_with("//")) argument.remove_prefix(2);
  if (argument.ends_with("/")) argument.remove_suffix(1);
  return PercentDecoded(argument);
}

std::optional<std::string> ExtractTelNo(std::string_view argument, const NumberSettings& settings) {
  const std::optional<std::string> linked = NumberOfLinkUrl(argument);
  const std::string_view address = AddressUserPart(linked ? std::string_view(*linked) : argument);

  std::string number;
  for (std::size_t pos = 0; pos < address.size();) {
    const std::size_t bytes = CharacterBytes(address, pos);
    const std::string_view character = address.substr(pos, bytes);
    if (!ContainsCharacter(settings.Remove, character)) number += character;
    pos += bytes;
  }
  if (!settings.PrefixFrom.empty() && number.starts_with(settings.PrefixFrom)) {
    number.replace(0, settings.PrefixFrom.size(), settings.PrefixTo);
  }
  if (!IsTelephoneNumberText(number)) return std::nullopt;
  return number;
}

std::string RefusedNumberShown(std::string_view argument) {
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < argument.size() && count < kRefusedCharactersShown; ++count) {
    pos += CharacterBytes(argument, pos);
  }
  return std::string(argument.substr(0, pos));
}

std::optional<std::string> NumberCharacters(std::string_view text) {
  std::string kept;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = CharacterBytes(text, pos);
    if (bytes == 1) {
      const char c = text[pos];
      if ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+') {
        kept += c;
      } else if (std::string_view(" \t-()./").find(c) == std::string_view::npos) {
        return std::nullopt;
      }
    } else {
      // Shift-JIS 0x824F to 0x8258 are the full-width digits, 0x8196 "＊",
      // 0x8194 "＃" and 0x817B "＋"; the separators are the full-width blank
      // 0x8140, "－" 0x817C, "‐" 0x815D, "ー" 0x815B (written for a hyphen),
      // "（" 0x8169, "）" 0x816A, "．" 0x8144 and "／" 0x815E.
      const auto lead = static_cast<unsigned char>(text[pos]);
      const auto trail = static_cast<unsigned char>(text[pos + 1]);
      if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {
        kept += static_cast<char>('0' + (trail - 0x4F));
      } else if (lead == 0x81 && trail == 0x96) {
        kept += '*';
      } else if (lead == 0x81 && trail == 0x94) {
        kept += '#';
      } else if (lead == 0x81 && trail == 0x7B) {
        kept += '+';
      } else if (lead != 0x81 || std::string_view("\x40\x7C\x5D\x5B\x69\x6A\x44\x5E").find(static_cast<char>(trail)) ==
                                     std::string_view::npos) {
        return std::nullopt;
      }
    }
    pos += bytes;
  }
  return kept;
}

bool HoldsSameNumber(std::string_view fieldText, std::string_view typed) {
  const auto typedNumber = NumberCharacters(typed);
  if (!typedNumber || typedNumber->find_first_of("0123456789") == std::string::npos) return false;
  return NumberCharacters(fieldText) == typedNumber;
}

}  // namespace tavrino
