/*
 * Decides from raw bytes whether the settings were saved as UTF-8: a byte-order mark settles it at
 * once, and otherwise the values collected in the report are tested in turn until one passes.
 */
#include "settings/settings_encoding.h"

#include <cstddef>

namespace tavrino {

bool HasUtf8ByteOrderMark(std::string_view fileStart) { return fileStart.starts_with("\xEF\xBB\xBF"); }

bool LooksLikeUtf8(std::string_view text) {
  bool longSequence = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Overlong two-byte forms (C0, C1) and leads past U+10FFFF are no UTF-8.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is malformed, so a value that stops inside its
    // last character is rejected.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (length >= 3) longSequence = true;
    i += length;
  }
  // Empty text, plain ASCII and text with only two-byte sequences get here and give false.
  return longSequence;
}

bool SettingsLookLikeUtf8(std::string_view fileStart, const SettingsReport& keys) {
  if (HasUtf8ByteOrderMark(fileStart)) return true;
  for (const SettingsKeyStatus& key : keys.Keys) {
    if (LooksLikeUtf8(key.Text)) return true;
  }
  return false;
}

}  // namespace tavrino
