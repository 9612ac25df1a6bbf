#include "log/event_log_entry.h"

#include <array>
#include <string_view>

namespace tavrino {
namespace {

constexpr std::array kKinds = {
    // Before Tavrino is touched: what the telephony side passed, the line of links.
    EventKind{1001, EventLevel::Error, "NoTelNo"},
    EventKind{1002, EventLevel::Error, "NumberRefused"},
    EventKind{1003, EventLevel::Error, "TurnTimedOut"},
    EventKind{1004, EventLevel::Error, "TurnRefused"},
    // Finding and readying Tavrino.
    EventKind{1005, EventLevel::Error, "TavrinoNotRunning"},
    EventKind{1006, EventLevel::Error, "NoMdiClient"},
    EventKind{1007, EventLevel::Error, "UnknownMenuState"},
    EventKind{1008, EventLevel::Error, "HigherIntegrity"},
    EventKind{1009, EventLevel::Error, "InputDesktopElsewhere"},
    EventKind{1010, EventLevel::Error, "NotResponding"},
    EventKind{1011, EventLevel::Error, "NotVisible"},
    // The presses.
    EventKind{1021, EventLevel::Error, "MainMenuMissing"},
    EventKind{1022, EventLevel::Error, "SearchScreenMissing"},
    EventKind{1023, EventLevel::Error, "PointOffTavrino"},
    EventKind{1024, EventLevel::Error, "ScreenChanged"},
    EventKind{1025, EventLevel::Error, "StoppedResponding"},
    EventKind{1026, EventLevel::Error, "FieldMismatch"},
    EventKind{1027, EventLevel::Error, "CoveredByTavrino"},
    EventKind{1030, EventLevel::Error, "ControlChanged"},
    // The agent's own keys or mouse: nothing is wrong with the PC.
    EventKind{1028, EventLevel::Warning, "AgentInput"},
    // The program itself.
    EventKind{1029, EventLevel::Error, "LinkProblem"},
    // The telephone field that could not be checked before the search.
    EventKind{1031, EventLevel::Error, "FieldNotRead"},
    EventKind{1032, EventLevel::Error, "FieldNotVerifiable"},
    EventKind{kEventProgramFault, EventLevel::Error, "ProgramFault"},
};

constexpr std::string_view kLineEnd = "\r\n";

const EventKind* KindOf(std::uint16_t id) {
  for (const EventKind& kind : kKinds) {
    if (kind.Id == id) return &kind;
  }
  return nullptr;
}

bool StartsWith(std::string_view line, std::string_view start) { return line.substr(0, start.size()) == start; }

}  // namespace

std::span<const EventKind> EventKinds() { return kKinds; }

std::uint16_t EventIdOf(LinkFailure failure) {
  switch (failure) {
    case LinkFailure::NoTelNo:
      return 1001;
    case LinkFailure::NumberRefused:
      return 1002;
    case LinkFailure::TurnTimedOut:
      return 1003;
    case LinkFailure::TurnRefused:
      return 1004;
    case LinkFailure::TavrinoNotRunning:
      return 1005;
    case LinkFailure::NoMdiClient:
      return 1006;
    case LinkFailure::UnknownMenuState:
      return 1007;
    case LinkFailure::HigherIntegrity:
      return 1008;
    case LinkFailure::InputDesktopElsewhere:
      return 1009;
    case LinkFailure::NotResponding:
      return 1010;
    case LinkFailure::NotVisible:
      return 1011;
    case LinkFailure::MainMenuMissing:
      return 1021;
    case LinkFailure::SearchScreenMissing:
      return 1022;
    case LinkFailure::PointOffTavrino:
      return 1023;
    case LinkFailure::ScreenChanged:
      return 1024;
    case LinkFailure::StoppedResponding:
      return 1025;
    case LinkFailure::FieldMismatch:
      return 1026;
    case LinkFailure::CoveredByTavrino:
      return 1027;
    case LinkFailure::AgentInput:
      return 1028;
    case LinkFailure::LinkProblem:
      return 1029;
    case LinkFailure::ControlChanged:
      return 1030;
    case LinkFailure::FieldNotRead:
      return 1031;
    case LinkFailure::FieldNotVerifiable:
      return 1032;
  }
  // A failure added to link_outcome.h needs an id above (GCC's -Wswitch names
  // it), in app/event_messages.mc and in the guide's 10.3; until then it still
  // leaves an event.
  return 1029;
}

std::optional<EventLogEntry> EventLogEntryOf(const LogBlockInput& input, const ToUtf8Function& toUtf8) {
  std::uint16_t id = 0;
  if (!input.Fault.empty()) {
    id = kEventProgramFault;
  } else if (input.LinkThrew) {
    id = EventIdOf(LinkFailure::LinkProblem);
  } else if (input.Outcome && input.Outcome->IsFailed()) {
    id = EventIdOf(input.Outcome->Failure);
  } else if (!input.MessageShown.empty()) {
    // A message with no failure behind it is still a caller the agent was
    // told about.
    id = EventIdOf(LinkFailure::LinkProblem);
  } else {
    return std::nullopt;
  }
  const EventKind* kind = KindOf(id);
  EventLogEntry entry;
  entry.Id = id;
  entry.Level = kind ? kind->Level : EventLevel::Error;
  entry.Text = "TavrinoLink " + input.Version;
  // The block's own lines, so the event shows the number exactly as the file
  // log does: masked the same way, or whole with FULL_NUMBER=1.
  LogBlockInput lines = input;
  lines.Trace.clear();
  const std::string block = FormatLogBlock(lines, toUtf8);
  for (std::size_t pos = 0; pos < block.size();) {
    std::size_t end = block.find(kLineEnd, pos);
    if (end == std::string::npos) end = block.size();
    const std::string_view line(block.data() + pos, end - pos);
    if (StartsWith(line, "Command line:") || StartsWith(line, "Number") || StartsWith(line, "Outcome:") ||
        StartsWith(line, "Message")) {
      entry.Text.append(kLineEnd).append(line);
    }
    pos = end + kLineEnd.size();
  }
  return entry;
}

}  // namespace tavrino
