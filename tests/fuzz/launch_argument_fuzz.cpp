// LaunchArgument on any command line: no crash, no quote or separator in an
// argument, nothing after the last argument, and arguments that are written
// quoted come back as they were. ArgumentPositions, which LaunchArgument is
// made of, never names a quote mark, a byte past the zero or one byte twice.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsSeparator(char c) { return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view commandLine(reinterpret_cast<const char*>(data), size);
  const bool hasQuote = commandLine.find('"') != std::string_view::npos;
  std::size_t total = 0;
  bool ended = false;
  for (int index = 0; index < 64; ++index) {
    const std::string argument = tavrino::LaunchArgument(commandLine, index);
    Check(argument.find('"') == std::string::npos);
    Check(argument.find('\0') == std::string::npos);
    if (!hasQuote) {
      for (char c : argument) Check(!IsSeparator(c));
    }
    // Once an argument is missing, none follows.
    if (ended) Check(argument.empty());
    if (argument.empty()) ended = true;
    total += argument.size();
    Check(total <= commandLine.size());
  }

  std::size_t next = 0;
  const std::size_t zero = commandLine.find('\0');
  for (const auto& argument : tavrino::ArgumentPositions(commandLine)) {
    for (const std::size_t pos : argument) {
      Check(pos >= next && pos < commandLine.size() && pos < zero);
      Check(commandLine[pos] != '"');
      next = pos + 1;
    }
  }

  // The input split at zero bytes gives arguments; written quoted and joined
  // by blanks, each non-empty one without a quote reads back unchanged.
  std::vector<std::string> written;
  std::string joined = "link.exe";
  std::size_t start = 0;
  while (start <= commandLine.size() && written.size() < 8) {
    std::size_t end = commandLine.find('\0', start);
    if (end == std::string_view::npos) end = commandLine.size();
    std::string part(commandLine.substr(start, end - start));
    if (!part.empty() && part.find('"') == std::string::npos) {
      written.push_back(part);
      joined += " \"" + part + "\"";
    }
    start = end + 1;
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    Check(tavrino::LaunchArgument(joined, static_cast<int>(i + 1)) == written[i]);
  }
  Check(tavrino::LaunchArgument(joined, static_cast<int>(written.size() + 1)).empty());
  return 0;
}
