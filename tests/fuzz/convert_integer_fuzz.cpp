// ConvertInteger on any bytes: no crash, and the result agrees with an
// independent reading of the accepted forms.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> result = tavrino::ConvertInteger(text);

  // Only spaces, one sign, "$", "x", "X", "0x"/"0X" and hex digits can ever form a number.
  for (char c : text) {
    if (!(c == ' ' || c == '+' || c == '-' || c == '$' || c == 'x' || c == 'X' || IsHexDigit(c))) {
      Check(!result);
      return 0;
    }
  }

  // Decimal text: accepted exactly when it is in range, with its value.
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    Check(!result);
    return 0;
  }
  std::string_view body = text.substr(start);
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  bool decimal = !body.empty() && body.find_first_not_of("0123456789") == std::string_view::npos &&
                 !(body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'));
  if (decimal) {
    std::string_view digits = body.substr(std::min(body.find_first_not_of('0'), body.size()));
    if (digits.size() > 10) {
      Check(!result);
    } else {
      long long value = digits.empty() ? 0 : std::stoll(std::string(digits));
      if (negative) value = -value;
      bool inRange = value >= INT32_MIN && value <= INT32_MAX;
      Check(inRange ? (result && *result == value) : !result);
    }
    return 0;
  }

  // Hex text: at most eight significant digits, the pattern taken as it is.
  std::string_view digits;
  if (!body.empty() && (body[0] == '$' || body[0] == 'x' || body[0] == 'X')) {
    digits = body.substr(1);
  } else if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    digits = body.substr(2);
  } else {
    Check(!result);
    return 0;
  }
  bool allHex = !digits.empty();
  for (char c : digits) allHex = allHex && IsHexDigit(c);
  if (!allHex) {
    Check(!result);
    return 0;
  }
  std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 8) {
    Check(!result);
    return 0;
  }
  std::uint32_t pattern = significant.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(std::string(significant), nullptr, 16));
  if (negative) pattern = 0u - pattern;
  Check(result && *result == static_cast<std::int32_t>(pattern));
  return 0;
}
