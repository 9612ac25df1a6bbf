#pragma once

// What the telephony software hands over, made into the number that is typed
// into Tavrino. Telephony passes more than bare numbers: a SIP or tel:
// address, a number in international form, a withheld caller's "Anonymous",
// or, set up with an unquoted install path, a piece of that path. Only a
// telephone number is ever typed; everything else is refused before the
// prompt, the turn or Tavrino is touched.
//
// Texts are 8-bit in the system's code page, Shift-JIS (code page 932) on the
// Japanese Windows this program serves: a character is one byte, or a lead
// byte and its trail byte.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace tavrino {

// The refusal message quotes at most this many characters of what arrived:
// enough to recognise a path or a word, short enough for the box.
inline constexpr std::size_t kRefusedCharactersShown = 32;

// The browser telephony's link: "tavrinolink:NUMBER" or "tavrinolink://NUMBER/".
inline constexpr std::string_view kLinkUrlScheme = "tavrinolink:";

// Bytes of the character that starts at `pos`: 2 for a lead byte and its
// trail byte, else 1 (a lead byte at the end, or before what cannot trail it).
std::size_t CharacterBytes(std::string_view text, std::size_t pos);

// An ASCII digit, or a full-width one (Shift-JIS 0x824F to 0x8258), starting
// at `pos`; its length in bytes, 0 when none starts there.
std::size_t DigitBytesAt(std::string_view text, std::size_t pos);

// Digits (ASCII or full-width), "+ - ( ) * #" and blanks (ASCII or
// full-width) only, at least one digit, at most kMaxTelNoBytes bytes.
bool IsTelephoneNumberText(std::string_view text);

// A tavrinolink: link's number: the scheme (any letter case) and the "//"
// form's slashes dropped, "%XX" escapes decoded (a run of escapes that spells
// full-width digits or blanks in UTF-8 becomes their Shift-JIS bytes, as if
// the number had come on the command line). nullopt when `argument` is no
// such link.
std::optional<std::string> NumberOfLinkUrl(std::string_view argument);

// The number to type for launch argument 1, in this order: a tavrinolink:
// link gives its number; a tel:, sip: or sips: address gives its user part
// (before "@", without ";" parameters); the characters of `settings.Remove`
// are removed; a leading `settings.PrefixFrom` becomes `settings.PrefixTo`.
// nullopt when what remains is not IsTelephoneNumberText: the number is
// refused. Without [NUMBER] settings every telephone number comes back as it
// arrived.
std::optional<std::string> ExtractTelNo(std::string_view argument, const NumberSettings& settings);

// The characters that make a telephone number what it is, in order: its
// digits and "* # +", full-width ones as their ASCII forms. The separators a
// field shows between them ("-", "(", ")", ".", "/", blanks, and their
// full-width forms, "ー" among them) do not count. nullopt when the text holds
// anything else (a letter, a stray key): that is no number as it stands.
std::optional<std::string> NumberCharacters(std::string_view text);

// True when a field's text holds the number that was typed: the same digits
// and "* # +" in the same order, with separators and blanks anywhere. One
// digit more or less never matches, nor does a text with no digit at all, nor
// one with a character that is neither.
bool HoldsSameNumber(std::string_view fieldText, std::string_view typed);

// What the refusal message shows of what arrived: its first
// kRefusedCharactersShown characters.
std::string RefusedNumberShown(std::string_view argument);

}  // namespace tavrino
