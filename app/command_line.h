#pragma once

#include <string>
#include <string_view>

namespace tavrino {

// Argument `index` of an 8-bit command line (0 is the program's own path), or
// "" when there are fewer arguments.
std::string LaunchArgument(std::string_view commandLine, int index);

}  // namespace tavrino
