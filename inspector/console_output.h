#pragma once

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

}  // namespace tavrino
