#pragma once

// The log record of a launch: the launch's facts from the start, what the link
// met as it ran and how the launch ended, written as one block once the
// windows are gone, and the one event the Windows Application log gets for an
// ending with a message or a fault. Nothing is gathered when the settings
// name no log file and switch the event log off ([LOG] EVENTLOG=0).

#include <cstdint>
#include <string>
#include <vector>

#include "app/launch.h"
#include "app/link_window_logic.h"
#include "driver/link_trace.h"
#include "log/diagnostic_log.h"

namespace tavrino {

class LaunchLog {
 public:
  explicit LaunchLog(const Launch& launch);
  LaunchLog(const LaunchLog&) = delete;
  LaunchLog& operator=(const LaunchLog&) = delete;

  // A fresh trace for a link. It records only for a log: without one the link
  // makes exactly its own calls.
  LinkTrace& NewTrace();
  // The error box's text exactly as shown, UTF-8.
  void NoteMessageShown(std::string utf8) { m_input.MessageShown = std::move(utf8); }
  // How the prompt and the link ended, taken from the link window's logic
  // before the window goes.
  void NoteEnd(const LinkWindowLogic& logic);
  // This launch did nothing: the session's last link opened this number's
  // search `ageMs` ago.
  void NoteRepeat(std::int64_t ageMs) { m_input.RepeatAgeMs = ageMs; }
  // What ended the program itself, in a few words.
  void NoteFault(std::string fault) { m_input.Fault = std::move(fault); }
  // Reports the event (once, however often a fault's last words call this
  // again), then appends the block, `nowMicroseconds` on the launch's clock
  // giving the time taken. Never throws and never fails the launch; does
  // nothing without a log.
  void Write(std::int64_t nowMicroseconds) noexcept;

 private:
  bool m_wanted;
  bool m_eventWanted;
  bool m_eventWritten = false;
  std::string m_file;  // as the settings give it, 8-bit, environment variables unexpanded
  std::int64_t m_startMicroseconds;
  LogBlockInput m_input;
  LinkTrace m_trace{false};
  // The steps of the links before this one, when the agent chose 再試行.
  std::vector<TraceEvent> m_earlier;
};

}  // namespace tavrino
