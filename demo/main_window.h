#pragma once

// The demo's main window: the MDI frame, and the log of its show state and
// top-most band.

#include <windows.h>

namespace tavrino::demo {

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Logs the main window's show state and top-most band when they changed.
void ReportState(HWND window);

}  // namespace tavrino::demo
