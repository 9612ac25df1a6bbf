#pragma once

#include <cstdint>
#include <string>

namespace tavrino {

enum class OutputStream { Out, Error };

// Writes UTF-8 text: as UTF-16 with WriteConsoleW when the stream is a
// console, so Japanese reads correctly whatever the console's code page; as
// UTF-8 bytes with CRLF line ends when it is redirected to a file or a pipe,
// standard output beginning with a UTF-8 byte-order mark.
void WriteText(OutputStream stream, const std::string& utf8);

// True when this program has the console to itself, as when started from
// Explorer: the window closes the moment the program ends.
bool ConsoleIsOurOwn();
void WaitForEnter();

// While it lives, this program's console window lies off `avoid` (Tavrino's
// main window, screen coordinates): moved beside it, or minimised when no
// side has room; put back where it was when it goes. Nothing is done without
// a console window or when it does not overlap.
class ConsoleOutOfTheWay {
 public:
  ConsoleOutOfTheWay(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  ~ConsoleOutOfTheWay();
  ConsoleOutOfTheWay(const ConsoleOutOfTheWay&) = delete;
  ConsoleOutOfTheWay& operator=(const ConsoleOutOfTheWay&) = delete;

 private:
  void* m_console = nullptr;  // the HWND, when it was moved or minimised
  bool m_minimized = false;
  std::int32_t m_left = 0;
  std::int32_t m_top = 0;
};

}  // namespace tavrino
