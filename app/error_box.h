#pragma once

#include <windows.h>

#include <string>

namespace tavrino {

// The program's error box: titled "エラー", the system's stop icon, the
// message in the message-box font, one "OK" that is both default and cancel
// button, centred on the screen, silent. Every other window of this thread is
// disabled while it is up. Returns when the box is closed, and at once, without
// waiting for the user, when the program is ending (a WM_QUIT, which is posted
// again for the caller's loop).
// `stayOnTop`: the box is top-most, for a message that must stay above a
// Tavrino that may still be pinned.
void ShowErrorBox(HWND owner, const std::wstring& message, bool stayOnTop = false);

// The same box with "再試行(&R)" and "キャンセル" in place of OK, as Windows'
// own retry boxes have them: 再試行 is the default button (Enter), キャンセル
// the cancel button (Esc, and the close box). True for 再試行; false, without
// waiting, when the program is ending.
bool ShowErrorBoxOfferingRetry(HWND owner, const std::wstring& message, bool stayOnTop = false);

// The class of the box's window, for tests that look for it.
inline constexpr wchar_t kErrorBoxClass[] = L"TavrinoErrorBox";

}  // namespace tavrino
