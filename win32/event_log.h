#pragma once

// The Windows Application log: one event a launch, under the source the MSI
// registers (log/event_log_entry.h decides which, and what it says).

#include "log/event_log_entry.h"

namespace tavrino {

// Reports `entry` under kEventSource. Never throws and never fails the launch:
// a source that is not registered (a copy run outside the MSI) still writes
// the event, which Event Viewer then shows without its message table's text.
void ReportToEventLog(const EventLogEntry& entry) noexcept;

}  // namespace tavrino
