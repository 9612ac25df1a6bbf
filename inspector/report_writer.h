#pragma once

// What the report's sections write with: the text being built and the small
// formats they share. Inside the report only.

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "inspector/report.h"

namespace tavrino::report {

inline std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

inline std::string Handle(WindowHandle window) { return Printf("0x%08" PRIXPTR, window); }

inline std::string PointText(Point p) { return Printf("(%d, %d)", p.X, p.Y); }

inline std::string RectText(const WindowRect& r) {
  return Printf("(%d, %d)-(%d, %d) %d×%d", r.Left, r.Top, r.Right, r.Bottom, r.Right - r.Left, r.Bottom - r.Top);
}

class Writer {
 public:
  explicit Writer(const ToUtf8Function& toUtf8) : m_toUtf8(toUtf8) {}
  void Line(const std::string& text = {}) { m_text += text + "\n"; }
  // Text whose lines are ended already.
  void Lines(const std::string& text) { m_text += text; }
  // An 8-bit text of the target or the settings, quoted so blanks show.
  std::string Quoted(const std::string& ansi) const { return "\"" + m_toUtf8(ansi) + "\""; }
  std::string Window(const WindowInfo& info) const { return WindowText(info, m_toUtf8); }
  std::string WindowWithRect(const WindowInfo& info) const {
    return Window(info) + (info.Rect ? "  " + RectText(*info.Rect) : std::string{});
  }
  const std::string& Text() const { return m_text; }
  const ToUtf8Function& ToUtf8() const { return m_toUtf8; }

 private:
  const ToUtf8Function& m_toUtf8;
  std::string m_text;
};

}  // namespace tavrino::report
