#pragma once

// Reading the diagnostic log back: the inspector shows the last blocks of the
// file the settings name.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrino {

// The last `count` blocks of a log file's text, as they stand in it (a byte
// order mark and anything before the first block dropped); fewer when the
// text holds fewer, "" for none.
std::string LastLogBlocks(std::string_view text, std::size_t count);

}  // namespace tavrino
