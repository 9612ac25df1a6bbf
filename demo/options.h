#pragma once

// The demo's command-line options (demo/README.md): what it opens at start and
// which fault it plays.

#include <string>

namespace tavrino::demo {

struct Options {
    std::wstring logPath;
    std::wstring mainClass = L"TfrmTavrinoMain";
    std::wstring mainCaption = L"タヴリノ";
    std::wstring menuClass = L"TfrmMainMenu";
    std::wstring menuCaption = L"メインメニュー";
    std::wstring searchClass = L"TfrmCustomerSearch";
    std::wstring searchCaption = L"顧客検索";
    std::wstring recordClass = L"TfrmCustomerRecord";
    std::wstring panelClass = L"TfrmPanel";
    int menus = 1;              // menu windows opened at start
    int menuGrandchildren = 0;  // menu-class windows inside a panel child
    bool openSearch = false;    // search screen open at start
    bool noMdiClient = false;
    bool menuButtonNoop = false;  // the menu button opens nothing
    int searchLateMs = 0;  // the menu button opens the search screen so long after its press (idle meanwhile)
    bool menuOnF2 = false;  // F2 opens one main-menu child more (the agent opening the main menu)
    int busyMs = 0;  // a slow start: answers only sent messages for so long (not idle for input)
    int hangAtStartMs = 0;  // hung (answers nothing) for so long once ready
    int hangAfterChar = 0;  // hung for hangMs after the search screen's Nth WM_CHAR
    int hangMs = 0;
    int slowSearchMs = 0;  // each search keeps the window thread busy so long before its result (a slow query)
    std::wstring releasePath;  // a hang, a busy start or a slow search also ends when this file appears
    int loseChar = 0;           // the search screen's Nth WM_CHAR never reaches the telephone field (once)
    int telMaxLength = 0;       // the telephone field takes at most so many characters
    int strayKeyAfterChar = 0;  // the telephone field gets a stray key after the Nth WM_CHAR (once)
    std::wstring strayKey = L"x";
    std::wstring telClass;  // the telephone field an edit box registered under this class name (not read back)
    bool telFormat = false;  // the telephone field shows the number as 03-1234-5678; the search takes its digits
    int telReadHangMs = 0;   // each read of the telephone field by another program hangs the window thread so long
    std::wstring recordOver;    // "X,Y": a customer record left open over this screen point at start
    bool recordStaysInFront = false;  // that record is a window of its own that stays on top
    bool topMost = false;  // the main window starts in the top-most band
    bool closeSearchAfterClear = false;
    bool modalBox = false;  // a message box of its own over the main window at start
    bool movedLayout = false;  // the search screen's buttons moved: 削除 where 検索 was, 検索 to its right
    bool pressesAsReceived = false;  // presses logged by the window thread, without the desktop-wide hook
    std::wstring show = L"normal";  // normal | minimized | maximized | hidden | never
    int x = 40, y = 30, width = 1000, height = 760;
};

// Fills `o` from the command line; false on an unknown option or a missing value.
bool ParseOptions(Options& o);

}  // namespace tavrino::demo
