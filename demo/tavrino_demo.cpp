// TavrinoDemo.exe: a small MDI customer application that stands in for Tavrino.
// Its main menu opens the search screen; the search screen looks a telephone
// number up in the bundled sample (customers.cpp) and opens the customer's
// record. Everything that happens to it is written to a log file so that the
// end-to-end tests can see what TavrinoLink did. Options and the log format
// are described in demo/README.md.
//
// The files: options.* (the command line), demo_state.h (what it holds),
// event_log.* (the log, the mouse hook), holds.* (hangs, busy starts, slow
// searches), main_window.* (the MDI frame), screens.* (menu, search, records).
#include <windows.h>

#include <cwchar>
#include <string>

#include "demo/customers.h"
#include "demo/demo_state.h"
#include "demo/event_log.h"
#include "demo/holds.h"
#include "demo/main_window.h"
#include "demo/options.h"
#include "demo/screens.h"

namespace tavrino::demo {

DemoState g_demo;

namespace {

bool RegisterClasses()
{
    struct Entry {
        const std::wstring& name;
        WNDPROC proc;
        int background;
    };
    const Entry entries[] = {
        {g_demo.options.mainClass, MainProc, COLOR_APPWORKSPACE + 1},
        {g_demo.options.menuClass, MenuProc, COLOR_BTNFACE + 1},
        {g_demo.options.searchClass, SearchProc, COLOR_BTNFACE + 1},
        {g_demo.options.recordClass, PlainChildProc, COLOR_BTNFACE + 1},
        {g_demo.options.panelClass, PlainChildProc, COLOR_BTNFACE + 1},
    };
    for (const Entry& e : entries) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = e.proc;
        wc.hInstance = g_demo.instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(e.background));
        wc.lpszClassName = e.name.c_str();
        // A class name given twice (a test that makes the menu and the search
        // screen one class) keeps the first registration.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            return false;
        }
    }
    return true;
}


void OpenLog()
{
    if (!g_demo.options.logPath.empty()) {
        g_demo.log = CreateFileW(g_demo.options.logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
}

bool CreateMainWindow()
{
    const Options& o = g_demo.options;
    // --topmost: Tavrino set to stay on top by its user, before any link pins it.
    const DWORD mainExStyle = o.topMost ? WS_EX_TOPMOST : 0;
    g_demo.main = CreateWindowExW(mainExStyle, o.mainClass.c_str(), o.mainCaption.c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, o.x, o.y, o.width, o.height, nullptr,
                                  nullptr, g_demo.instance, nullptr);
    if (g_demo.main) {
        g_demo.names[g_demo.main] = "main";
    }
    return g_demo.main != nullptr;
}

void OpenStartScreens()
{
    const Options& o = g_demo.options;
    if (!g_demo.mdiClient) {
        return;
    }
    for (int i = 0; i < o.menus; ++i) {
        RECT r = kMenuRect;
        OffsetRect(&r, 24 * i, 24 * i);
        CreateMdiChild(o.menuClass, o.menuCaption, r, "menu");
    }
    if (o.menuGrandchildren > 0) {
        HWND panel = CreateMdiChild(o.panelClass, L"パネル", RECT{10, 290, 10 + 300, 290 + 200}, "panel");
        for (int i = 0; i < o.menuGrandchildren; ++i) {
            HWND inner = CreateWindowExW(0, o.menuClass.c_str(), o.menuCaption.c_str(),
                                         WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + 20 * i, 10 + 20 * i, 200, 150, panel,
                                         nullptr, g_demo.instance, nullptr);
            g_demo.names[inner] = "menu.grandchild";
            EnumChildWindows(inner, SetFontProc, 0);
        }
    }
    if (o.openSearch) {
        OpenSearch();
    }
}

void ShowMainWindow()
{
    const std::wstring& show = g_demo.options.show;
    if (show == L"minimized") {
        ShowWindow(g_demo.main, SW_SHOWMINIMIZED);
    } else if (show == L"maximized") {
        ShowWindow(g_demo.main, SW_SHOWMAXIMIZED);
    } else if (show != L"hidden" && show != L"never") {
        ShowWindow(g_demo.main, SW_SHOWNORMAL);
    }
    UpdateWindow(g_demo.main);
}

// --record-over: the last call's record, left open in front of everything
// else, its client area over the given screen point.
void OpenRecordOver()
{
    const Options& o = g_demo.options;
    int overX = 0, overY = 0;
    if (!g_demo.mdiClient || swscanf(o.recordOver.c_str(), L"%d,%d", &overX, &overY) != 2) {
        return;
    }
    const auto& customer = SampleCustomers()[1];
    if (o.recordStaysInFront) {
        // A record form set to stay on top: a window of its own over
        // Tavrino's, which no MDI activation sends behind.
        HWND record = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, o.recordClass.c_str(),
                                      (L"顧客情報 - " + std::wstring(customer.name)).c_str(),
                                      WS_POPUP | WS_CAPTION | WS_VISIBLE, overX - 100, overY - 60, 300, 150,
                                      g_demo.main, nullptr, g_demo.instance, nullptr);
        g_demo.names[record] = "record";
        Log("open window=record hwnd=" + HandleHex(record) + " id=" + customer.id + " stays=front");
        return;
    }
    POINT at{overX, overY};
    ScreenToClient(g_demo.mdiClient, &at);
    RECT r = kRecordRect;
    OffsetRect(&r, at.x - 100 - r.left, at.y - 60 - r.top);
    OpenRecord(customer, &r);
}

void LogReady()
{
    Log("ready pid=" + std::to_string(GetCurrentProcessId()) + " main=" + HandleHex(g_demo.main) +
        " mdiclient=" + HandleHex(g_demo.mdiClient) +
        " menus=" + std::to_string(g_demo.mdiClient ? g_demo.options.menus : 0) + " search=" + HandleHex(g_demo.search));
}

// The start-up faults, once ready, in this order: a hang, a busy start, a box.
void PlayStartFaults()
{
    const Options& o = g_demo.options;
    if (o.hangAtStartMs > 0) {
        Hang(o.hangAtStartMs);
    }
    if (o.busyMs > 0) {
        // A program still busy starting up: its windows exist and answer sent
        // messages (SetWindowPos, ShowWindow, the mouse hook), but it takes no
        // input yet, so WaitForInputIdle must not return before the end.
        Log("busy state=on");
        MSG msg;
        const bool released =
            Hold(o.busyMs, [&msg] { PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD | PM_QS_SENDMESSAGE); });
        Log("busy state=off" + ReleasedField(released));
    }
    if (o.modalBox) {
        // A notice the user has to close before working: until then the main
        // window is disabled, and the box is the program's active window.
        PostMessageW(g_demo.main, kMsgModalUp, 0, 0);
        MessageBoxW(g_demo.main, L"本日のお知らせがあります。確認してから業務を始めてください。", L"タヴリノ",
                    MB_OK | MB_ICONINFORMATION);
        Log("modal state=off");
    }
}

void RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (g_demo.options.pressesAsReceived) {
            LogReceivedPress(msg);
        }
        if (g_demo.options.menuOnF2 && g_demo.mdiClient && msg.message == WM_KEYDOWN && msg.wParam == VK_F2) {
            // The agent opens the main menu from the keyboard, wherever the focus is.
            HWND menu = CreateMdiChild(g_demo.options.menuClass, g_demo.options.menuCaption, kMenuRect, "menu");
            Log("open window=menu hwnd=" + HandleHex(menu));
            continue;
        }
        if (!g_demo.mdiClient || !TranslateMDISysAccel(g_demo.mdiClient, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace
}  // namespace tavrino::demo

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    using namespace tavrino::demo;
    g_demo.instance = instance;
    if (!ParseOptions(g_demo.options)) {
        MessageBoxW(nullptr,
                    L"使い方: TavrinoDemo.exe [--log FILE] [--menus N] [--open-search] [--show normal|minimized|"
                    L"maximized|hidden|never] ... (demo/README.md)",
                    L"タヴリノ", MB_OK | MB_ICONSTOP);
        return 2;
    }
    OpenLog();
    g_demo.font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    if (!RegisterClasses()) {
        return 1;
    }
    HHOOK hook = g_demo.options.pressesAsReceived ? nullptr : SetWindowsHookExW(WH_MOUSE_LL, MouseHook, instance, 0);
    if (!CreateMainWindow()) {
        return 1;
    }
    OpenStartScreens();
    ShowMainWindow();
    OpenRecordOver();
    ReportState(g_demo.main);
    LogReady();
    PlayStartFaults();
    RunMessageLoop();
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    DeleteObject(g_demo.font);
    if (g_demo.log != INVALID_HANDLE_VALUE) {
        CloseHandle(g_demo.log);
    }
    return 0;
}
