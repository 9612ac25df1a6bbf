#pragma once

// The launch's command line split into its arguments, as the start-up code of
// a Windows program splits it. 8-bit, exactly as received.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrino {

// Argument `index` of an 8-bit command line (0 is the program's own path), or
// "" when there are fewer arguments.
std::string LaunchArgument(std::string_view commandLine, int index);

// Where the arguments sit in the command line: for each argument in order (0
// is the program's path), the positions of the bytes that make it up, in
// order. Quote marks and separators belong to no argument; LaunchArgument is
// made of exactly these bytes.
std::vector<std::vector<std::size_t>> ArgumentPositions(std::string_view commandLine);

}  // namespace tavrino
