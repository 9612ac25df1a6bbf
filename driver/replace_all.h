#pragma once

#include <string>
#include <string_view>

namespace tavrino {

// Replaces every `what` in `text` with `with`, left to right; what was put in
// is not searched again, and an empty `what` changes nothing.
inline void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace tavrino
