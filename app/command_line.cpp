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

std::vector<std::vector<std::size_t>> ArgumentPositions(std::string_view commandLine) {
  // The system hands the command line over as a zero-terminated text.
  commandLine = commandLine.substr(0, commandLine.find('\0'));
  const std::size_t end = commandLine.size();
  std::vector<std::vector<std::size_t>> arguments;
  std::size_t pos = 0;
  for (;;) {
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
    if (pos >= end) return arguments;

    std::vector<std::size_t>& argument = arguments.emplace_back();
    while (pos < end && !IsSeparator(commandLine[pos])) {
      if (commandLine[pos] == '"') {
        // A quoted stretch runs to the next mark or the end; there is no escape.
        ++pos;
        while (pos < end && commandLine[pos] != '"') argument.push_back(pos++);
        if (pos < end) ++pos;
      } else {
        argument.push_back(pos++);
      }
    }
  }
}

std::string LaunchArgument(std::string_view commandLine, int index) {
  if (index < 0) return {};
  const std::vector<std::vector<std::size_t>> arguments = ArgumentPositions(commandLine);
  if (static_cast<std::size_t>(index) >= arguments.size()) return {};
  std::string argument;
  for (const std::size_t pos : arguments[static_cast<std::size_t>(index)]) argument += commandLine[pos];
  return argument;
}

}  // namespace tavrino
