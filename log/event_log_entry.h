#pragma once

// What a launch leaves in the Windows Application log: one event for each
// launch that ended with a message to the agent, or in a fault of the program
// itself; nothing for a link that was done, halted at the halt step, answered
// No or withdrawn. Each kind of ending has an event id of its own, so a
// floor's events can be counted and filtered by kind; the event's text is the
// log block's lines about the number and the ending, masked as the file log
// masks them. Portable: win32/event_log.h reports it.
//
// The ids and their texts in Event Viewer are TavrinoLink.exe's message
// table (app/event_messages.mc); the administrator's guide lists them. An id
// once given is never given to another ending.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "driver/link_outcome.h"
#include "log/diagnostic_log.h"

namespace tavrino {

// The source the events are written under, registered by the MSI.
inline constexpr char kEventSource[] = "TavrinoLink";

enum class EventLevel { Error, Warning };

struct EventKind {
  std::uint16_t Id;
  EventLevel Level;
  // The symbolic name the message table gives the id.
  const char* Name;
};

// Every event id the program writes, in the order of the message table.
std::span<const EventKind> EventKinds();

// The event for the program's own fault (a crash, std::terminate, abort, a
// link window that could not be made).
inline constexpr std::uint16_t kEventProgramFault = 1099;

// The event id of a failure's ending.
std::uint16_t EventIdOf(LinkFailure failure);

struct EventLogEntry {
  std::uint16_t Id = 0;
  EventLevel Level = EventLevel::Error;
  // UTF-8, lines separated by CRLF: the version, then the block's lines
  // "Number", "Number to type", "Outcome" and "Message".
  std::string Text;
  friend bool operator==(const EventLogEntry&, const EventLogEntry&) = default;
};

// The event a launch's ending leaves, or nullopt when it leaves none.
std::optional<EventLogEntry> EventLogEntryOf(const LogBlockInput& input, const ToUtf8Function& toUtf8);

}  // namespace tavrino
