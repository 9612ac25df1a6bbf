#pragma once

// The names of the two properties that mark a pinned window with the launch
// that pinned it: its process id and its start. Versioned like the shared
// objects whose names the mark leads to. The window system sets and reads the
// mark; the crash guard takes it down with the pin.

namespace tavrino {

inline constexpr wchar_t kPinMarkProperty[] = L"TavrinoLink.2.Pin";
inline constexpr wchar_t kPinMarkStartProperty[] = L"TavrinoLink.2.PinStart";

}  // namespace tavrino
