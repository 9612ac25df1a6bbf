// The diagnostic log on any command line, with the number taken out of it as
// the program does: no line of the block shows more than the last four digits
// of the command line, and every other line that carries what arrived (the
// argument, the number to type, the message naming it) shows at most the end
// of those same four, never other digits of the number. On the way, the
// number taken out of the command line holds to its allow-list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "driver/link_outcome.h"
#include "driver/messages.h"
#include "driver/telephone_number.h"
#include "log/diagnostic_log.h"
#include "log/log_masking.h"

namespace {

using namespace tavrino;

void Check(bool condition) {
  if (!condition) std::abort();
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes ShowBytes showed: "<" always starts an escape there.
std::string Unshow(std::string_view shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '<') {
      Check(i + 3 < shown.size() && Hex(shown[i + 1]) >= 0 && Hex(shown[i + 2]) >= 0 && shown[i + 3] == '>');
      bytes += static_cast<char>(Hex(shown[i + 1]) * 16 + Hex(shown[i + 2]));
      i += 3;
    } else {
      bytes += shown[i];
    }
  }
  return bytes;
}

// ShowControls' escapes as blanks: what is left of the text itself, no byte
// of it joined to another that the escape kept apart.
std::string WithoutEscapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 3 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0 && text[i + 3] == '>') {
      out += ' ';
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string DigitValues(std::string_view text) {
  std::string values;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = CharacterBytes(text, pos);
    if (DigitBytesAt(text, pos) == bytes) {
      values += bytes == 1 ? text[pos] : static_cast<char>('0' + static_cast<unsigned char>(text[pos + 1]) - 0x4F);
    }
    pos += bytes;
  }
  return values;
}

// "X (N bytes)" without its count.
std::string_view WithoutCount(std::string_view text) {
  const std::size_t open = text.rfind(" (");
  return open == std::string_view::npos ? text : text.substr(0, open);
}

bool IsSuffix(const std::string& part, const std::string& whole) {
  return part.size() <= whole.size() && whole.compare(whole.size() - part.size(), part.size(), part) == 0;
}

std::string Identity(const std::string& text) { return text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const NumberSettings kSettings[] = {{}, {"-", "+81", "0"}, {" -()", "", ""}, {"5", "03", "0"}};
  const NumberSettings& settings = kSettings[data[0] % 4];
  const std::string commandLine(reinterpret_cast<const char*>(data) + 1, size - 1);

  LogBlockInput input;
  input.Version = "1.0.0";
  input.SettingsPath = "C:\\x\\link.ini";
  input.CommandLine = commandLine;
  input.Argument = LaunchArgument(commandLine, 1);
  const std::optional<std::string> telNo = ExtractTelNo(input.Argument, settings);
  input.TelNo = telNo.value_or("");
  // What is typed is a telephone number; and without settings, a telephone
  // number is typed exactly as it arrived.
  Check(!telNo || IsTelephoneNumberText(*telNo));
  if (IsTelephoneNumberText(input.Argument)) Check(ExtractTelNo(input.Argument, {}) == input.Argument);
  input.NumberRefused = !input.Argument.empty() && !telNo;
  input.Outcome = input.Argument.empty() ? LinkOutcome::Failed(LinkFailure::NoTelNo)
                  : telNo                ? LinkOutcome::Failed(LinkFailure::NotResponding, *telNo)
                          : LinkOutcome::Failed(LinkFailure::NumberRefused, RefusedNumberShown(input.Argument));
  input.MessageShown = MessageOf(*input.Outcome, Identity);
  const std::string block = FormatLogBlock(input, Identity);

  std::string shownOfLine;
  bool sawCommandLine = false;
  for (std::size_t start = 0, end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string_view line(block.data() + start, end - start);
    const auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
      if (!line.starts_with(prefix)) return std::nullopt;
      return line.substr(prefix.size());
    };
    if (const auto shown = after("Command line: ")) {
      shownOfLine = DigitValues(Unshow(*shown));
      Check(shownOfLine.size() <= kNumberDigitsShown);
      sawCommandLine = true;
    } else if (const auto number = after("Number: ")) {
      Check(sawCommandLine);
      if (*number != "none") Check(IsSuffix(DigitValues(Unshow(WithoutCount(*number))), shownOfLine));
    } else if (const auto typed = after("Number to type: ")) {
      if (!typed->starts_with("none")) Check(IsSuffix(DigitValues(Unshow(WithoutCount(*typed))), shownOfLine));
    } else if (const auto message = after("Message: ")) {
      // The number's part of the message: the text around the placeholder is
      // UTF-8, which read as Shift-JIS could pair with the number's bytes.
      const std::string_view form = MessageOf(input.Outcome->Failure);
      const std::size_t at = form.find(kTelNoPlaceholder);
      if (at == std::string_view::npos) continue;
      const std::string_view before = form.substr(0, at);
      const std::string_view behind = form.substr(at + std::string_view(kTelNoPlaceholder).size());
      Check(message->starts_with(before) && message->ends_with(behind) &&
            message->size() >= before.size() + behind.size());
      const std::string_view named = message->substr(before.size(), message->size() - before.size() - behind.size());
      // The message line keeps "<" as it is: a "<18>" that arrived cannot be
      // told from the escape of a control byte there.
      if (input.Argument.find('<') == std::string::npos) {
        Check(IsSuffix(DigitValues(WithoutEscapes(named)), shownOfLine));
      }
    }
  }
  Check(sawCommandLine);
  return 0;
}
