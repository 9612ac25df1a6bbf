#pragma once

// What a link met on its way, in order: each lookup and the window it found,
// the menu count, the frames read, the points the pointer went to, and how
// long each wait took. The link fills it as it goes; the diagnostic log
// formats it once the launch is over, so that an administrator can see why a
// link went where it went without a debugger on the user's PC.
//
// Header only and portable: it reads only the clock, and a trace that is not
// recording never touches it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/clock.h"
#include "driver/window_roles.h"
#include "settings/link_settings.h"

namespace tavrino {

struct TraceEvent {
  enum class Kind { Lookup, Count, Rect, Point, Wait, Note };

  Kind Type = Kind::Note;
  // The link's own name for the step ("main window", "menu button"), or the
  // note's text. Never the number: the log masks it, a trace cannot.
  std::string What;
  // Lookup: the window found, kNoWindow when none was.
  WindowHandle Window = kNoWindow;
  // Count: the count. Wait: microseconds on the monotonic clock.
  std::int64_t Value = 0;
  // Rect: the outer frame, nullopt when it could not be read.
  std::optional<WindowRect> Frame;
  // Point: screen coordinates.
  Point At;
  friend bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

class LinkTrace {
 public:
  // A launch without a log records nothing: nothing is stored and no clock
  // is read, so the link makes exactly the calls it made before there was a
  // log.
  explicit LinkTrace(bool recording = true) : m_recording(recording) {}

  bool Recording() const { return m_recording; }
  const std::vector<TraceEvent>& Events() const { return m_events; }

  // A window looked up, and what was found (kNoWindow: nothing).
  void Lookup(std::string what, WindowHandle found) {
    TraceEvent e = Make(TraceEvent::Kind::Lookup, std::move(what));
    e.Window = found;
    Add(std::move(e));
  }
  // Windows counted (the menu windows below the MDI area).
  void Count(std::string what, std::int64_t count) {
    TraceEvent e = Make(TraceEvent::Kind::Count, std::move(what));
    e.Value = count;
    Add(std::move(e));
  }
  // A window's outer frame as read; nullopt when it could not be read.
  void Rect(std::string what, std::optional<WindowRect> frame) {
    TraceEvent e = Make(TraceEvent::Kind::Rect, std::move(what));
    e.Frame = frame;
    Add(std::move(e));
  }
  // Where the pointer was put for a press (or a halt).
  void PointAt(std::string what, Point at) {
    TraceEvent e = Make(TraceEvent::Kind::Point, std::move(what));
    e.At = at;
    Add(std::move(e));
  }
  // How long a wait took, in microseconds.
  void Wait(std::string what, std::int64_t micros) {
    TraceEvent e = Make(TraceEvent::Kind::Wait, std::move(what));
    e.Value = micros;
    Add(std::move(e));
  }
  // Anything else worth a line ("character 3 not taken within 5000 ms").
  void Note(std::string text) { Add(Make(TraceEvent::Kind::Note, std::move(text))); }

 private:
  static TraceEvent Make(TraceEvent::Kind kind, std::string what) {
    TraceEvent e;
    e.Type = kind;
    e.What = std::move(what);
    return e;
  }
  void Add(TraceEvent event) {
    if (m_recording) m_events.push_back(std::move(event));
  }

  bool m_recording;
  std::vector<TraceEvent> m_events;
};

// Times one wait on the launch's monotonic clock, from construction to
// Stop() or the end of the scope, whichever comes first; a wait left by an
// exception is recorded too. Reads no clock when the trace is not recording.
class TimedWait {
 public:
  TimedWait(LinkTrace& trace, Clock& clock, std::string what)
      : m_trace(trace), m_clock(clock), m_what(std::move(what)) {
    if (m_trace.Recording()) m_start = m_clock.MonotonicMicroseconds();
  }
  ~TimedWait() {
    try {
      Stop();
    } catch (...) {
      // A trace line is never worth ending the program for.
    }
  }
  TimedWait(const TimedWait&) = delete;
  TimedWait& operator=(const TimedWait&) = delete;

  // Records the wait now; later calls do nothing.
  void Stop() {
    if (!m_start) return;
    const std::int64_t start = *m_start;
    m_start.reset();
    m_trace.Wait(std::move(m_what), m_clock.MonotonicMicroseconds() - start);
  }

 private:
  LinkTrace& m_trace;
  Clock& m_clock;
  std::string m_what;
  std::optional<std::int64_t> m_start;
};

}  // namespace tavrino
