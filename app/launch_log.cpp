#include "app/launch_log.h"

#include "log/event_log_entry.h"
#include "tavrino_version.h"
#include "win32/event_log.h"
#include "win32/log_file.h"
#include "win32/text.h"

namespace tavrino {

LaunchLog::LaunchLog(const Launch& launch)
    : m_wanted(!launch.Log.File.empty()),
      m_eventWanted(launch.Log.EventLog),
      m_file(launch.Log.File),
      m_startMicroseconds(launch.StartMicroseconds) {
  if (!m_wanted && !m_eventWanted) return;
  m_input.Start = launch.StartTime;
  m_input.Version = TAVRINO_VERSION_TEXT;
  m_input.CommandLine = launch.CommandLine;
  m_input.Argument = launch.Argument;
  m_input.TelNo = launch.TelNo;
  m_input.NumberRefused = launch.NumberRefused;
  m_input.Withheld = launch.Withheld;
  m_input.FullNumber = launch.Log.FullNumber;
  m_input.SettingsPath = launch.SettingsPath;
  m_input.Settings = launch.Keys;
  m_input.SettingsLookUtf8 = launch.SettingsLookUtf8;
  m_input.AutoLink = launch.Settings.AutoLink;
}

LinkTrace& LaunchLog::NewTrace() {
  // 再試行: the failed link's steps stay in the block, ahead of the next one's.
  if (!m_trace.Events().empty()) {
    m_earlier.insert(m_earlier.end(), m_trace.Events().begin(), m_trace.Events().end());
    LinkTrace again(true);
    again.Note("the agent chose 再試行: the link runs again");
    m_earlier.push_back(again.Events().front());
  }
  m_trace = LinkTrace(m_wanted);
  return m_trace;
}

void LaunchLog::NoteEnd(const LinkWindowLogic& logic) {
  m_input.Prompt = logic.Prompt();
  m_input.Outcome = logic.Outcome();
  m_input.LinkThrew = logic.LinkThrew();
  m_input.Retries = logic.Retries();
}

void LaunchLog::Write(std::int64_t nowMicroseconds) noexcept {
  const auto toUtf8 = [](const std::string& text) { return AnsiToUtf8(text); };
  // The event first: it is local and quick, where the file may be on a
  // stalled share.
  if (m_eventWanted && !m_eventWritten) {
    m_eventWritten = true;
    try {
      if (const std::optional<EventLogEntry> entry = EventLogEntryOf(m_input, toUtf8)) ReportToEventLog(*entry);
    } catch (...) {
      // The event never fails a launch.
    }
  }
  if (!m_wanted) return;
  try {
    m_input.Trace = m_earlier;
    m_input.Trace.insert(m_input.Trace.end(), m_trace.Events().begin(), m_trace.Events().end());
    m_input.ElapsedMs = (nowMicroseconds - m_startMicroseconds) / 1000;
    const std::string path = LogFilePath(m_file, m_input.SettingsPath);
    AppendLogBlock(path, FormatLogBlock(m_input, toUtf8));
  } catch (...) {
    // The log never fails a launch.
  }
}

}  // namespace tavrino
