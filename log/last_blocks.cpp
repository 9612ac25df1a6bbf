/*
 * Notes the offset of each line that begins with the block marker, then returns the text from the
 * chosen offset to its end.
 */
#include "log/last_blocks.h"

#include <vector>

#include "log/diagnostic_log.h"

namespace tavrino {

std::string LastLogBlocks(std::string_view text, std::size_t count) {
  // Left in place, the mark would hide a block that starts on the first line.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  // Where each block starts: kLogBlockStart at the start of a line.
  const std::string_view marker = kLogBlockStart;
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, marker.size()) == marker) starts.push_back(pos);
    const std::size_t newline = text.find('\n', pos);
    if (newline == std::string_view::npos) break;
    pos = newline + 1;
  }
  if (count == 0 || starts.empty()) return {};
  // Five blocks and a count of 2 give starts[3], the fourth.
  const std::size_t first = starts.size() > count ? starts[starts.size() - count] : starts.front();
  return std::string(text.substr(first));
}

}  // namespace tavrino
