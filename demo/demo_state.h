#pragma once

// Everything the demo holds while it runs, in one place: its window procedures
// and its desktop-wide hook are called by the window system with no room for a
// pointer of ours, so they reach it through the one instance, g_demo.

#include <windows.h>

#include <map>
#include <string>

#include "demo/options.h"

namespace tavrino::demo {

// Control identifiers.
constexpr int kBtnOpenSearch = 101;
constexpr int kEdtTel = 201;
constexpr int kEdtName = 202;
constexpr int kBtnClear = 203;
constexpr int kBtnSearch = 204;
constexpr int kBtnDelete = 207;
constexpr int kLblStatus = 205;

// Posted to the search screen by the clear button when it is to close
// afterwards: the button is still inside its own click when it notifies us.
constexpr UINT kMsgCloseSearch = WM_APP + 1;
// Posted to the main window just before the start-up box: the box's modal
// loop delivers it once the box is up and the main window disabled.
constexpr UINT kMsgModalUp = WM_APP + 2;
// The menu window's timer that opens the search screen late (--search-late-ms).
constexpr UINT_PTR kTimerOpenSearch = 1;

// Layout, in client pixels of each MDI child (96 dpi). The offsets in
// demo/TavrinoLink.demo.ini are these plus the MDI child's frame.
constexpr RECT kMenuRect = {10, 10, 10 + 300, 10 + 240};  // in the MDI client
constexpr RECT kSearchRect = {330, 10, 330 + 520, 10 + 270};
constexpr RECT kRecordRect = {10, 290, 10 + 560, 290 + 230};

struct DemoState {
    Options options;
    HINSTANCE instance = nullptr;
    HANDLE log = INVALID_HANDLE_VALUE;
    HFONT font = nullptr;
    HWND main = nullptr;
    HWND mdiClient = nullptr;
    HWND search = nullptr;
    int recordCount = 0;
    std::map<HWND, std::string> names;  // our windows' names in the log
    std::string lastShowState;
    int lastTopMost = -1;
    int charCount = 0;     // WM_CHAR messages the search screen has had
    bool exiting = false;  // the main window is closing: its children go with it
};

extern DemoState g_demo;

}  // namespace tavrino::demo
