#include "app/command_line.h"

#include <cstddef>

namespace tavrino {

namespace {

// Blanks and control characters; bytes from 0x80 up are ordinary characters
// (Shift-JIS text in a number is passed on as it is).
bool IsSeparator(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

}  // namespace

std::string LaunchArgument(std::string_view commandLine, int index) {
  if (index < 0) return {};
  // The system hands the command line over as a zero-terminated text.
  commandLine = commandLine.substr(0, commandLine.find('\0'));
  const std::size_t end = commandLine.size();
  std::size_t pos = 0;
  for (int current = 0;; ++current) {
    // Empty quoted pairs at the start of an argument are skipped, so `""` is
    // no argument at all and the next one moves up.
    for (;;) {
      while (pos < end && IsSeparator(commandLine[pos])) ++pos;
      if (pos + 1 < end && commandLine[pos] == '"' && commandLine[pos + 1] == '"') {
        pos += 2;
      } else {
        break;
      }
    }
    if (pos >= end) return {};

    std::string argument;
    while (pos < end && !IsSeparator(commandLine[pos])) {
      if (commandLine[pos] == '"') {
        // A quoted stretch runs to the next mark or the end; there is no escape.
        ++pos;
        while (pos < end && commandLine[pos] != '"') argument += commandLine[pos++];
        if (pos < end) ++pos;
      } else {
        argument += commandLine[pos++];
      }
    }
    if (current == index) return argument;
  }
}

}  // namespace tavrino
