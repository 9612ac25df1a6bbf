/*
 * Builds the log text for one launch and hands it back as a string; nothing is written to disk
 * here. FormatLogBlock drives it: a withheld call ends after a short block, while others go on
 * through command line, number, settings, mode, trace and outcome, in that order. Each part
 * appends to one shared Lines collector, so the order of the calls is the order in the log.
 * FullNumber decides whether the number lines and the message carry the arrived number as it came
 * or masked.
 */
#include "log/diagnostic_log.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "driver/replace_all.h"
#include "driver/telephone_number.h"
#include "log/log_masking.h"

namespace tavrino {
namespace {

// The quotes go on after ShowControls has run, so they mark where a value begins and ends; an
// empty value shows as a bare pair of quotes.
std::string Quoted(const std::string& utf8) { return "\"" + ShowControls(utf8) + "\""; }

std::string HandleText(WindowHandle window) {
  if (window == kNoWindow) return "not found";
  char text[32];
  // Eight digits are a minimum, not a limit: 0x1A2B prints as 0x00001A2B, and a wider handle
  // prints in full and still fits the buffer.
  std::snprintf(text, sizeof text, "0x%08" PRIXPTR, window);
  return text;
}

std::string MicrosText(std::int64_t micros) {
  char text[48];
  // The sign is kept apart because the whole part can be zero: -500 becomes "-0.500 ms", where
  // -500 / 1000 alone would lose the minus.
  const char* sign = micros < 0 ? "-" : "";
  // Negating in unsigned arithmetic gives the right magnitude even for the lowest 64-bit value,
  // whose signed negation would overflow.
  const std::uint64_t magnitude = micros < 0 ? 0 - static_cast<std::uint64_t>(micros)
                                             : static_cast<std::uint64_t>(micros);
  std::snprintf(text, sizeof text, "%s%" PRIu64 ".%03" PRIu64 " ms", sign, magnitude / 1000, magnitude % 1000);
  return text;
}

std::string PointText(Point p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; }

std::string RectText(const std::optional<WindowRect>& frame) {
  if (!frame) return "could not be read";
  // The size is subtracted in 64 bits, so that edges far apart cannot overflow a narrower type;
  // Left 100 and Right 500 give a width of 400.
  return PointText({frame->Left, frame->Top}) + "-" + PointText({frame->Right, frame->Bottom}) + ", " +
         std::to_string(std::int64_t{frame->Right} - frame->Left) + " x " +
         std::to_string(std::int64_t{frame->Bottom} - frame->Top);
}

std::string StepText(LinkStep step) {
  return "step " + std::to_string(static_cast<std::int32_t>(step)) + " (" + StepName(step) + ")";
}

const char* PromptText(PromptEnd end) {
  switch (end) {
    case PromptEnd::NotShown:
      return "not shown";
    case PromptEnd::Yes:
      return "Yes";
    case PromptEnd::No:
      return "No";
    case PromptEnd::CloseBox:
      return "closed";
    case PromptEnd::Countdown:
      return "countdown ran out";
  }
  // Reached only by a value outside the cases above, so that a bad enum value still yields
  // printable text.
  return "?";
}

// Where a message names what arrived (the number, or the start of what was
// refused), in the forms the messages use (VisibleNumber) and as received,
// it is masked as the block masks it.
std::string MaskedMessage(std::string message, const LogBlockInput& input, const ToUtf8Function& toUtf8) {
  if (input.FullNumber) return message;
  std::vector<std::string> named = {input.Argument, input.TelNo, RefusedNumberShown(input.Argument)};
  // The outcome carries a TelNo of its own, and a message built from it may name that one, so it
  // is masked as well.
  if (input.Outcome) named.push_back(input.Outcome->TelNo);
  std::vector<std::pair<std::string, std::string>> replacements;
  for (const std::string& text : named) {
    if (text.empty()) continue;
    const std::string masked = MaskArrivedText(text, input.CommandLine);
    // Both sides go through the same conversions, so the search text has the form the message uses
    // and the replacement keeps that form.
    replacements.emplace_back(toUtf8(VisibleNumber(text)), toUtf8(VisibleNumber(masked)));
    replacements.emplace_back(toUtf8(text), toUtf8(masked));
  }
  // The longer forms first, so that a shorter one cannot cut their masking short.
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [from, to] : replacements) {
    if (from != to) ReplaceAll(message, from, to);
  }
  return message;
}

class Lines {
 public:
  void Add(const std::string& line) { m_text += line + kLogLineEnd; }
  // Moves the text out, so it is called once, as the last use of the collector.
  std::string Take() { return std::move(m_text); }

 private:
  std::string m_text;
};

void AddSettings(Lines& lines, const LogBlockInput& input, const ToUtf8Function& toUtf8) {
  lines.Add("Settings file: " + Quoted(input.SettingsPath));
  if (input.SettingsLookUtf8) {
    lines.Add(
        "  The settings file looks saved as UTF-8: its texts are read in the system's code page (Shift-JIS), "
        "so Japanese captions do not match; save it as ANSI (Shift-JIS)");
  }
  for (const SettingsKeyStatus& key : input.Settings.Keys) {
    std::string line = "  [" + key.Section + "] " + key.Key + ": ";
    // A key without a Number has no numeric default to name, so the missing and invalid lines show
    // an empty pair of quotes for it.
    const std::string number = key.Number ? std::to_string(*key.Number) : std::string("\"\"");
    switch (key.State) {
      case KeyState::Found:
        line += "found " + Quoted(toUtf8(key.Text));
        // The parsed value is added only where the text does not already say it: "007" logs as
        // found "007" = 7, while "7" logs just as found "7".
        if (key.Number && key.Text != std::to_string(*key.Number)) line += " = " + number;
        break;
      case KeyState::Missing:
        line += "missing, default " + number + " used";
        break;
      case KeyState::Invalid:
        line += "invalid " + Quoted(toUtf8(key.Text)) + ", default " + number + " used";
        break;
    }
    lines.Add(line);
  }
}

void AddTrace(Lines& lines, const std::vector<TraceEvent>& trace) {
  // Without events the heading is left out too.
  if (trace.empty()) return;
  lines.Add("Link:");
  for (const TraceEvent& e : trace) {
    const std::string what = ShowControls(e.What);
    switch (e.Type) {
      case TraceEvent::Kind::Lookup:
        lines.Add("  lookup " + what + ": " + HandleText(e.Window));
        break;
      case TraceEvent::Kind::Count:
        lines.Add("  count " + what + ": " + std::to_string(e.Value));
        break;
      case TraceEvent::Kind::Rect:
        lines.Add("  frame " + what + ": " + RectText(e.Frame));
        break;
      case TraceEvent::Kind::Point:
        lines.Add("  point " + what + ": " + PointText(e.At));
        break;
      case TraceEvent::Kind::Wait:
        // Value is taken as microseconds here, but as a plain number for Count.
        lines.Add("  wait " + what + ": " + MicrosText(e.Value));
        break;
      case TraceEvent::Kind::Note:
        lines.Add("  note: " + what);
        break;
    }
  }
}

void AddOutcome(Lines& lines, const LogBlockInput& input, const ToUtf8Function& toUtf8) {
  if (input.Retries > 0) lines.Add("Retried at the agent's request: " + std::to_string(input.Retries) + " time(s)");
  // The order of these tests is a ranking: a fault hides a thrown error, and either hides an
  // Outcome that may also be set. Only the last branch may dereference Outcome.
  if (!input.Fault.empty()) {
    lines.Add("Outcome: the program stopped on a fault (" + ShowControls(input.Fault) + ")");
  } else if (input.LinkThrew) {
    lines.Add("Outcome: the link stopped on an unexpected error");
  } else if (!input.Outcome) {
    lines.Add(std::string("Outcome: no link") +
              (input.Prompt == PromptEnd::NotShown ? "" : std::string(" (prompt: ") + PromptText(input.Prompt) + ")"));
  } else {
    const LinkOutcome& outcome = *input.Outcome;
    switch (outcome.Result) {
      case LinkOutcome::Kind::Linked:
        lines.Add("Outcome: linked");
        break;
      case LinkOutcome::Kind::Halted:
        lines.Add("Outcome: halted at " + StepText(outcome.Step) + ", nothing pressed there");
        break;
      case LinkOutcome::Kind::Failed:
        // With no step to name, the line says only that the link failed.
        lines.Add(outcome.Step == LinkStep::None ? std::string("Outcome: failed")
                                                 : "Outcome: failed before " + StepText(outcome.Step));
        break;
      case LinkOutcome::Kind::Withdrawn:
        lines.Add("Outcome: withdrawn while waiting for its turn; Tavrino not touched");
        break;
      case LinkOutcome::Kind::Repeated:
        lines.Add("Outcome: not linked: the session's last link opened this number's search " +
                  (input.RepeatAgeMs ? std::to_string(*input.RepeatAgeMs) + " ms before" : std::string("just before")) +
                  ", within REPEAT_SEC; Tavrino not touched");
        break;
    }
  }
  if (!input.MessageShown.empty()) {
    // Masking comes before ShowControls, because its search texts are unescaped and might not
    // match once control characters have been rewritten.
    lines.Add("Message: " + ShowControls(MaskedMessage(input.MessageShown, input, toUtf8)));
  } else if (input.Outcome && input.Outcome->IsFailed()) {
    // The box is dropped once the program is ending (the prompt closed while
    // the link ran): say which message it would have been.
    lines.Add("Message (not shown, the program was ending): " +
              ShowControls(MaskedMessage(MessageOf(*input.Outcome, toUtf8), input, toUtf8)));
  }
}

}  // namespace

std::string FormatLocalTime(const LocalTime& t) {
  char text[64];
  // Fields are zero-padded to a fixed width, so millisecond 7 prints as .007 and the times line up
  // from block to block.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                t.Second, t.Millisecond);
  return text;
}

std::string FormatLogBlock(const LogBlockInput& input, const ToUtf8Function& toUtf8) {
  Lines lines;
  lines.Add(kLogBlockStart + ShowControls(input.Version) + " " + FormatLocalTime(input.Start) + " ====");
  if (input.Withheld) {
    // Every such call writes one: a line, not a page of settings.
    const std::string word = input.FullNumber ? input.Argument : MaskArrivedText(input.Argument, input.CommandLine);
    lines.Add("Withheld number " + Quoted(toUtf8(word)) + ": ended at once, no box, Tavrino not touched");
    lines.Add("");
    return lines.Take();
  }
  lines.Add("Command line: " + CommandLineForLog(input.CommandLine, input.FullNumber));
  const auto shown = [&](const std::string& text) {
    // The byte count is taken from the unmasked text, so the length received stays readable when
    // the digits are hidden.
    return ShowBytes(input.FullNumber ? text : MaskArrivedText(text, input.CommandLine)) + " (" +
           std::to_string(text.size()) + " bytes)";
  };
  lines.Add("Number: " + (input.Argument.empty() ? std::string("none") : shown(input.Argument)));
  // Refusal is tested first, so a refused number is never listed as one to type; with neither a
  // refusal nor a TelNo the line is left out.
  if (input.NumberRefused) {
    lines.Add("Number to type: none, refused: not a telephone number");
  } else if (!input.TelNo.empty()) {
    lines.Add("Number to type: " + shown(input.TelNo));
  }
  AddSettings(lines, input, toUtf8);
  std::string mode = input.AutoLink ? "Mode: automatic" : "Mode: confirmation";
  if (!input.AutoLink) mode += std::string(", prompt: ") + PromptText(input.Prompt);
  lines.Add(mode);
  AddTrace(lines, input.Trace);
  AddOutcome(lines, input, toUtf8);
  // A negative ElapsedMs leaves the line out, while zero is still printed.
  if (input.ElapsedMs >= 0) lines.Add("Ended after " + std::to_string(input.ElapsedMs) + " ms");
  // The empty line sets this block apart from the next.
  lines.Add("");
  return lines.Take();
}

}  // namespace tavrino
