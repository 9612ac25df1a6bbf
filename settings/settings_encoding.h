#pragma once

// Whether a settings file was saved as UTF-8. The profile reader takes every
// text in the system's code page, so a caption saved as UTF-8 reaches the
// lookups as mojibake (タヴリノ as 繧ｿ繝ｴ繝ｪ繝・) and the link says only that
// Tavrino is not running; a byte-order mark also hides the first section.

#include <string_view>

#include "settings/settings_file.h"

namespace tavrino {

// The bytes EF BB BF at the start of the file.
bool HasUtf8ByteOrderMark(std::string_view fileStart);

// True when every byte above 127 belongs to a well-formed UTF-8 sequence and
// at least one sequence is three bytes or longer: Japanese in UTF-8 is three
// bytes a character, while Shift-JIS never reads so (its lead bytes 0x81 to
// 0x9F, all of hiragana and katakana, start no UTF-8 sequence, and only pairs
// of half-width katakana happen to form two-byte ones).
bool LooksLikeUtf8(std::string_view text);

// The file starts with the mark, or one of the texts read from it looks like
// UTF-8.
bool SettingsLookLikeUtf8(std::string_view fileStart, const SettingsReport& keys);

}  // namespace tavrino
