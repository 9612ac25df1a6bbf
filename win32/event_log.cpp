/*
 * Writes one entry to the Windows event log: opens the source for the length of the call and
 * passes the text, made wide, as the event's single insertion string.
 */
#include "win32/event_log.h"

#include <windows.h>

#include <string>

#include "win32/text.h"

namespace tavrino {
namespace {

// The event log's own handle: RegisterEventSource and DeregisterEventSource.
class EventSource {
 public:
  EventSource() : m_handle(RegisterEventSourceW(nullptr, Utf8ToWide(kEventSource).c_str())) {}
  ~EventSource() {
    if (m_handle) DeregisterEventSource(m_handle);
  }
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;
  HANDLE Handle() const { return m_handle; }

 private:
  HANDLE m_handle;
};

// Every level but Warning is logged as an error.
WORD TypeOf(EventLevel level) { return level == EventLevel::Warning ? EVENTLOG_WARNING_TYPE : EVENTLOG_ERROR_TYPE; }

}  // namespace

void ReportToEventLog(const EventLogEntry& entry) noexcept {
  try {
    const EventSource source;
    // Without a source handle the entry is dropped silently.
    if (!source.Handle()) return;
    const std::wstring text = Utf8ToWide(entry.Text);
    // Only a pointer into `text`, which must outlive the call below.
    const wchar_t* strings[] = {text.c_str()};
    ReportEventW(source.Handle(), TypeOf(entry.Level), 0, entry.Id, nullptr, 1, 0, strings, nullptr);
  } catch (...) {
    // The event never fails a launch.
  }
}

}  // namespace tavrino
