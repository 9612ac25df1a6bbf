// probe.exe: looks at and pokes other programs' windows for the end-to-end
// tests. Every answer is one JSON object per line on standard output, UTF-8.
//
//   probe acp                          {"acp":932,"oemcp":932}
//   probe windows [--children]         one line per top-level window (and with
//                                      --children, per descendant too)
//   probe tree HWND                    the window and all its descendants
//   probe find CLASS CAPTION [PARENT]  FindWindowExA with 8-bit texts; "-" is
//                                      no condition; {"hwnd":N} (0 when none)
//   probe cursor                       {"x":..,"y":..}
//   probe foreground                   {"hwnd":N}
//   probe move X Y                     SetCursorPos only
//   probe click X Y [left|right]       SetCursorPos, then button down and up
//   probe char HWND CODE...            SendMessageA(HWND, WM_CHAR, CODE, 0)
//   probe key VK[+VK]...               keybd_event down and up, to the foreground;
//                                      VK+VK is a chord: each key goes down in
//                                      turn and up in reverse (0x11+0x43 is Ctrl+C)
//   probe clipboard                    {"text":".."}: the clipboard's CF_UNICODETEXT,
//                                      or {"text":null} when it holds none
//   probe close HWND                   PostMessage WM_CLOSE
//   probe show HWND CMD                ShowWindow(HWND, CMD), e.g. 9 = SW_RESTORE
//   probe msgbox TEXT                  MessageBoxA (for looking at fonts)
//   probe cmdline [ARG...]             {"hex":".."}: the bytes of GetCommandLineA,
//                                      as a program reading 8-bit arguments gets them
//   probe responds HWND TIMEOUT_MS     SendMessageTimeout WM_NULL (SMTO_ABORTIFHUNG):
//                                      {"responds":bool,"ms":elapsed,"error":N}
//   probe topmost HWND on|off          SetWindowPos HWND_TOPMOST / HWND_NOTOPMOST,
//                                      without moving or activating it
//   probe prop HWND NAME               GetPropA: {"value":N} (0 when the window has
//                                      no such property, or is gone)
//   probe crash PID                    a thread started in PID at address 0x1, so the
//                                      process dies of an access violation; waits up
//                                      to 20 s for its end: {"crashed":bool,"error":N,
//                                      "exit_code":N} (crashed: the process ended)
//   probe crash-target [--filter continue|handle]
//                                      a process to crash: prints {"pid":N}, then
//                                      waits 60 s; with --filter its unhandled-
//                                      exception filter prints {"filter":true,...}
//                                      and returns EXCEPTION_CONTINUE_SEARCH or
//                                      EXCEPTION_EXECUTE_HANDLER
//   probe cover --when-topmost HWND --rect X Y W H --seconds S
//   probe cover --when-text HWND --rect X Y W H --seconds S
//                                      polls every 5 ms (at most 30 s) until HWND
//                                      is top-most (--when-topmost), or until its
//                                      text is not empty (--when-text: WM_GETTEXTLENGTH,
//                                      so an edit control of another process counts
//                                      what was typed into it), then shows a top-most
//                                      popup (class ProbeCover) on that screen
//                                      rectangle without activating it: {"covered":true,
//                                      "hwnd":N,"seen":N,"usec":N}, when the condition
//                                      was seen and when the popup was shown,
//                                      in QPC microseconds (the clock of the demo's
//                                      log); keeps it S seconds
//   probe topmost-window --rect X Y W H --seconds S
//                                      a top-most popup (class ProbeTopmost) at once:
//                                      {"hwnd":N,"usec":N}; keeps it S seconds
//
// Numbers may be decimal or 0x-hex. Exit code 0 on success, 2 on bad usage.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo/yardstick.h"

namespace {

using tavrino::demo::NowMicroseconds;
using tavrino::demo::ToUtf8;

// The executable a process runs: the tests tell launches of the same program
// apart by the folder each was copied into.
std::wstring ProcessImage(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        return {};
    }
    wchar_t path[1024] = {};
    DWORD length = 1024;
    const bool ok = QueryFullProcessImageNameW(process, 0, path, &length) != FALSE;
    CloseHandle(process);
    return ok ? std::wstring(path, length) : std::wstring();
}

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (const unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void EmitLine(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

long long ParseNumber(const char* text)
{
    return std::strtoll(text, nullptr, 0);
}

HWND ParseWindow(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(ParseNumber(text)));
}

std::string HandleText(HWND window)
{
    return std::to_string(reinterpret_cast<INT_PTR>(window));
}

std::string RectJson(const RECT& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

int Depth(HWND window)
{
    int depth = 0;
    for (HWND p = GetAncestor(window, GA_PARENT); p && p != GetDesktopWindow(); p = GetAncestor(p, GA_PARENT)) {
        ++depth;
    }
    return depth;
}

std::string Describe(HWND window)
{
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    // WM_GETTEXT reaches controls of other processes, unlike InternalGetWindowText.
    const int length = GetWindowTextLengthW(window);
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(window, caption.data(), length + 1)));

    RECT rect = {};
    GetWindowRect(window, &rect);
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);

    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);

    std::string alpha = "null";
    if (exStyle & WS_EX_LAYERED) {
        BYTE value = 0;
        DWORD flags = 0;
        COLORREF key = 0;
        if (GetLayeredWindowAttributes(window, &key, &value, &flags) && (flags & LWA_ALPHA)) {
            alpha = std::to_string(value);
        }
    }
    HWND parent = GetAncestor(window, GA_PARENT);
    if (parent == GetDesktopWindow()) {
        parent = nullptr;
    }

    std::string line = "{\"hwnd\":" + HandleText(window);
    line += ",\"parent\":" + HandleText(parent);
    line += ",\"owner\":" + HandleText(GetWindow(window, GW_OWNER));
    line += ",\"depth\":" + std::to_string(Depth(window));
    line += ",\"class\":" + JsonString(ToUtf8(className));
    line += ",\"caption\":" + JsonString(ToUtf8(caption));
    line += ",\"rect\":" + RectJson(rect);
    line += ",\"client\":[" + std::to_string(origin.x) + "," + std::to_string(origin.y) + "," +
            std::to_string(client.right) + "," + std::to_string(client.bottom) + "]";
    line += ",\"id\":" + std::to_string(GetDlgCtrlID(window));
    line += ",\"pid\":" + std::to_string(pid);
    line += ",\"exe\":" + JsonString(ToUtf8(ProcessImage(pid)));
    line += ",\"visible\":" + std::string(IsWindowVisible(window) ? "true" : "false");
    line += ",\"enabled\":" + std::string(IsWindowEnabled(window) ? "true" : "false");
    line += ",\"iconic\":" + std::string(IsIconic(window) ? "true" : "false");
    line += ",\"zoomed\":" + std::string(IsZoomed(window) ? "true" : "false");
    line += ",\"style\":" + std::to_string(static_cast<unsigned long>(style));
    line += ",\"exstyle\":" + std::to_string(static_cast<unsigned long>(exStyle));
    line += ",\"topmost\":" + std::string((exStyle & WS_EX_TOPMOST) ? "true" : "false");
    line += ",\"layered\":" + std::string((exStyle & WS_EX_LAYERED) ? "true" : "false");
    line += ",\"alpha\":" + alpha;
    line += "}";
    return line;
}

BOOL CALLBACK EmitChild(HWND window, LPARAM)
{
    EmitLine(Describe(window));
    return TRUE;
}

BOOL CALLBACK EmitTopLevel(HWND window, LPARAM withChildren)
{
    EmitLine(Describe(window));
    if (withChildren) {
        EnumChildWindows(window, EmitChild, 0);
    }
    return TRUE;
}

const char* OrNull(const char* text)
{
    return std::strcmp(text, "-") == 0 ? nullptr : text;
}

void Click(DWORD down, DWORD up, int x, int y)
{
    mouse_event(down, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
    mouse_event(up, static_cast<DWORD>(x), static_cast<DWORD>(y), 0, 0);
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// The options of cover and topmost-window: --when-topmost HWND or --when-text
// HWND, --rect X Y W H, --seconds S, in any order.
struct PopupOptions {
    HWND watched = nullptr;
    bool untilText = false;  // wait for text in the watched window, not for it to be top-most
    RECT rect = {};
    bool hasRect = false;
    double seconds = 0;
};

bool ParsePopupOptions(int argc, char** argv, int first, PopupOptions& o)
{
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--when-topmost" || arg == "--when-text") && i + 1 < argc && !o.watched) {
            o.untilText = arg == "--when-text";
            o.watched = ParseWindow(argv[++i]);
        } else if (arg == "--rect" && i + 4 < argc) {
            const int x = static_cast<int>(ParseNumber(argv[i + 1]));
            const int y = static_cast<int>(ParseNumber(argv[i + 2]));
            const int w = static_cast<int>(ParseNumber(argv[i + 3]));
            const int h = static_cast<int>(ParseNumber(argv[i + 4]));
            o.rect = {x, y, x + w, y + h};
            o.hasRect = true;
            i += 4;
        } else if (arg == "--seconds" && i + 1 < argc) {
            o.seconds = std::strtod(argv[++i], nullptr);
        } else {
            return false;
        }
    }
    return o.hasRect;
}

HWND CreatePopup(const wchar_t* cls, COLORREF colour, const RECT& r)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);  // an 8-bit build: IDC_ARROW is a char pointer here
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
    // A tool window: another program's small top-most window, with no
    // taskbar button, created hidden so that showing it is one step.
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, cls, WS_POPUP, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
}

// Shows the popup at the top of the top-most band without activating it, so
// the window that had the focus keeps it.
void ShowPopup(HWND popup, const RECT& r)
{
    SetWindowPos(popup, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void PumpFor(double seconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool IsTopMost(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Sent, not GetWindowTextLength: for another process's window that reads the
// caption the system keeps, which an edit control's typing never changes.
bool HasText(HWND window)
{
    DWORD_PTR length = 0;
    return SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &length) &&
           length > 0;
}

int Cover(const PopupOptions& o)
{
    // Made hidden beforehand: a Wine process's first window starts its
    // display driver, which takes ~150 ms, far longer than the poll. Showing
    // it still takes 5-50 ms under Wine on Xvfb.
    HWND cover = CreatePopup(L"ProbeCover", RGB(0xC0, 0x20, 0x20), o.rect);
    // Polls rather than hooks: the window belongs to another process, and a
    // 5 ms poll sees the change within a few milliseconds.
    const ULONGLONG giveUp = GetTickCount64() + 30000;
    while (!(o.untilText ? HasText(o.watched) : IsTopMost(o.watched))) {
        if (!IsWindow(o.watched) || GetTickCount64() > giveUp) {
            EmitLine("{\"covered\":false}");
            return 1;
        }
        Sleep(5);
    }
    const long long seen = NowMicroseconds();
    ShowPopup(cover, o.rect);
    const long long shown = NowMicroseconds();
    EmitLine("{\"covered\":" + Bool(cover != nullptr) + ",\"hwnd\":" + HandleText(cover) +
             ",\"seen\":" + std::to_string(seen) + ",\"usec\":" + std::to_string(shown) + "}");
    PumpFor(o.seconds);
    return cover ? 0 : 1;
}

int TopMostWindow(const PopupOptions& o)
{
    HWND popup = CreatePopup(L"ProbeTopmost", RGB(0x20, 0x60, 0xC0), o.rect);
    ShowPopup(popup, o.rect);
    EmitLine("{\"hwnd\":" + HandleText(popup) + ",\"usec\":" + std::to_string(NowMicroseconds()) + "}");
    PumpFor(o.seconds);
    return popup ? 0 : 1;
}

int Responds(HWND window, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    const long long start = NowMicroseconds();
    const LRESULT answered =
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result);
    const DWORD error = answered ? 0 : GetLastError();
    const long long elapsed = (NowMicroseconds() - start) / 1000;
    EmitLine("{\"responds\":" + Bool(answered != 0) + ",\"ms\":" + std::to_string(elapsed) +
             ",\"error\":" + std::to_string(error) + "}");
    return 0;
}

// A thread of the target's own, started at an address where no code can be:
// the access violation is the target's, as if a bug of its own had hit it.
int Crash(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                     PROCESS_VM_READ | PROCESS_VM_WRITE | SYNCHRONIZE,
                                 FALSE, pid);
    if (!process) {
        EmitLine("{\"crashed\":false,\"error\":" + std::to_string(GetLastError()) + "}");
        return 1;
    }
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(0x1), nullptr,
                                       0, nullptr);
    if (!thread) {
        EmitLine("{\"crashed\":false,\"error\":" + std::to_string(GetLastError()) + "}");
        CloseHandle(process);
        return 1;
    }
    CloseHandle(thread);
    // Under Wine the process ends 1.5-3 s later: winedbg writes its backtrace
    // first (the bed turns Wine's crash box off, which would keep it alive).
    const DWORD waited = WaitForSingleObject(process, 20000);
    const DWORD error = waited == WAIT_OBJECT_0 ? 0 : waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : GetLastError();
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    EmitLine("{\"crashed\":" + Bool(waited == WAIT_OBJECT_0) + ",\"error\":" + std::to_string(error) +
             ",\"exit_code\":" + std::to_string(code) + "}");
    return waited == WAIT_OBJECT_0 ? 0 : 1;
}

LONG g_filterAnswer = EXCEPTION_CONTINUE_SEARCH;

LONG WINAPI ReportingFilter(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    EmitLine("{\"filter\":true,\"code\":" + std::to_string(record->ExceptionCode) + ",\"address\":" +
             std::to_string(reinterpret_cast<UINT_PTR>(record->ExceptionAddress)) + ",\"thread\":" +
             std::to_string(GetCurrentThreadId()) + ",\"usec\":" + std::to_string(NowMicroseconds()) + "}");
    return g_filterAnswer;
}

int CrashTarget(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[2], "--filter") == 0) {
        g_filterAnswer =
            std::strcmp(argv[3], "handle") == 0 ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
        SetUnhandledExceptionFilter(ReportingFilter);
    } else if (argc != 2) {
        return 2;
    }
    EmitLine("{\"pid\":" + std::to_string(GetCurrentProcessId()) + ",\"thread\":" +
             std::to_string(GetCurrentThreadId()) + "}");
    Sleep(60000);
    EmitLine("{\"survived\":true}");
    return 0;
}

// "0x11+0x43": Ctrl held down while C is pressed.
void PressChord(const char* chord)
{
    std::vector<BYTE> keys;
    for (const char* p = chord; *p;) {
        char* end = nullptr;
        keys.push_back(static_cast<BYTE>(std::strtol(p, &end, 0)));
        p = (*end == '+') ? end + 1 : end + std::strlen(end);
    }
    for (const BYTE vk : keys) {
        keybd_event(vk, 0, 0, 0);
    }
    for (auto vk = keys.rbegin(); vk != keys.rend(); ++vk) {
        keybd_event(*vk, 0, KEYEVENTF_KEYUP, 0);
    }
}

std::string ClipboardJson()
{
    if (!OpenClipboard(nullptr)) {
        return "{\"error\":\"clipboard busy\"}";
    }
    std::string text = "null";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = JsonString(ToUtf8(chars));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return "{\"text\":" + text + "}";
}

// The launches standing in the session's line of links (the one linking and
// those waiting their turn), read from the table they share: its version mark,
// its count, a checksum, then the entries (a process id and its start, 16 bytes
// each). "waiting" is -1 when there is no line, -2 when the table is not of the
// layout this reads (the line's version moved on: update this).
int Line()
{
    constexpr unsigned kTurnTableMagic = 0x544C4E32;  // "TLN2"
    constexpr unsigned kMaxEntries = 64;
    struct Entry {
        unsigned processId;
        unsigned long long processStart;
    };
    struct Table {
        unsigned magic;
        unsigned count;
        unsigned long long checksum;
        Entry entries[kMaxEntries];
    };
    static_assert(sizeof(Entry) == 16 && sizeof(Table) == 16 + 16 * kMaxEntries, "the line's own layout");
    const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local\\TavrinoLink.2.Turns");
    if (!mapping) {
        EmitLine("{\"waiting\":-1,\"pids\":[]}");
        return 0;
    }
    const auto* view = static_cast<const Table*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(Table)));
    Table table = {};
    if (view) {
        table = *view;  // a copy: the launches go on writing the table
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    const bool known = view && (table.magic == kTurnTableMagic || (table.magic == 0 && table.count == 0)) &&
                       table.count <= kMaxEntries;
    std::string pids;
    for (unsigned i = 0; known && i < table.count; ++i) {
        pids += (pids.empty() ? "" : ",") + std::to_string(table.entries[i].processId);
    }
    EmitLine("{\"waiting\":" + std::to_string(known ? static_cast<int>(table.count) : -2) + ",\"pids\":[" + pids +
             "]}");
    return 0;
}

int Usage()
{
    std::fputs("usage: probe acp|windows [--children]|tree HWND|find CLASS CAPTION [PARENT]|cursor|foreground|"
               "move X Y|click X Y [left|right]|char HWND CODE...|key VK[+VK]...|clipboard|close HWND|show HWND CMD|"
               "msgbox TEXT|cmdline [ARG...]|responds HWND TIMEOUT_MS|topmost HWND on|off|prop HWND NAME|crash PID|"
               "crash-target [--filter continue|handle]|line|cover --when-topmost|--when-text HWND --rect X Y W H "
               "--seconds S|"
               "topmost-window --rect X Y W H --seconds S\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    // Before anything else: a run that ends without this line never reached
    // the probe's own code (Wine now and then so ends a process on a loaded
    // machine), and may be run again whatever its command.
    std::fputs("probe started\n", stdout);
    std::fflush(stdout);
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "acp") {
        EmitLine("{\"acp\":" + std::to_string(GetACP()) + ",\"oemcp\":" + std::to_string(GetOEMCP()) + "}");
    } else if (command == "windows") {
        const bool children = argc > 2 && std::strcmp(argv[2], "--children") == 0;
        EnumWindows(EmitTopLevel, children ? 1 : 0);
    } else if (command == "tree" && argc == 3) {
        HWND window = ParseWindow(argv[2]);
        if (!IsWindow(window)) {
            EmitLine("{\"error\":\"no such window\"}");
            return 1;
        }
        EmitLine(Describe(window));
        EnumChildWindows(window, EmitChild, 0);
    } else if (command == "find" && (argc == 4 || argc == 5)) {
        HWND parent = argc == 5 ? ParseWindow(argv[4]) : nullptr;
        HWND found = FindWindowExA(parent, nullptr, OrNull(argv[2]), OrNull(argv[3]));
        EmitLine("{\"hwnd\":" + HandleText(found) + "}");
    } else if (command == "cursor") {
        POINT p = {};
        GetCursorPos(&p);
        EmitLine("{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}");
    } else if (command == "foreground") {
        EmitLine("{\"hwnd\":" + HandleText(GetForegroundWindow()) + "}");
    } else if (command == "move" && argc == 4) {
        SetCursorPos(static_cast<int>(ParseNumber(argv[2])), static_cast<int>(ParseNumber(argv[3])));
        EmitLine("{\"ok\":true}");
    } else if (command == "click" && (argc == 4 || argc == 5)) {
        const int x = static_cast<int>(ParseNumber(argv[2]));
        const int y = static_cast<int>(ParseNumber(argv[3]));
        const bool right = argc == 5 && std::strcmp(argv[4], "right") == 0;
        SetCursorPos(x, y);
        if (right) {
            Click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, x, y);
        } else {
            Click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, x, y);
        }
        EmitLine("{\"ok\":true}");
    } else if (command == "char" && argc >= 4) {
        HWND window = ParseWindow(argv[2]);
        for (int i = 3; i < argc; ++i) {
            SendMessageA(window, WM_CHAR, static_cast<WPARAM>(ParseNumber(argv[i]) & 0xFF), 0);
        }
        EmitLine("{\"ok\":true}");
    } else if (command == "key" && argc >= 3) {
        for (int i = 2; i < argc; ++i) {
            PressChord(argv[i]);
        }
        EmitLine("{\"ok\":true}");
    } else if (command == "clipboard") {
        EmitLine(ClipboardJson());
    } else if (command == "close" && argc == 3) {
        PostMessageW(ParseWindow(argv[2]), WM_CLOSE, 0, 0);
        EmitLine("{\"ok\":true}");
    } else if (command == "show" && argc == 4) {
        ShowWindow(ParseWindow(argv[2]), static_cast<int>(ParseNumber(argv[3])));
        EmitLine("{\"ok\":true}");
    } else if (command == "msgbox" && argc == 3) {
        const int answer = MessageBoxA(nullptr, argv[2], "probe", MB_OK | MB_ICONSTOP);
        EmitLine("{\"answer\":" + std::to_string(answer) + "}");
    } else if (command == "cmdline") {
        std::string hex;
        for (const char* p = GetCommandLineA(); *p; ++p) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(*p));
            hex += buf;
        }
        EmitLine("{\"hex\":\"" + hex + "\"}");
    } else if (command == "responds" && argc == 4) {
        return Responds(ParseWindow(argv[2]), static_cast<DWORD>(ParseNumber(argv[3])));
    } else if (command == "topmost" && argc == 4) {
        const bool on = std::strcmp(argv[3], "on") == 0;
        const BOOL done = SetWindowPos(ParseWindow(argv[2]), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EmitLine("{\"ok\":" + Bool(done != FALSE) + "}");
    } else if (command == "prop" && argc == 4) {
        // The name is ASCII here; the window system keeps properties by atom,
        // so the 8-bit and the wide spelling name the same one.
        const HANDLE value = GetPropA(ParseWindow(argv[2]), argv[3]);
        EmitLine("{\"value\":" + std::to_string(reinterpret_cast<UINT_PTR>(value)) + "}");
    } else if (command == "line") {
        return Line();
    } else if (command == "crash" && argc == 3) {
        return Crash(static_cast<DWORD>(ParseNumber(argv[2])));
    } else if (command == "crash-target") {
        return CrashTarget(argc, argv) == 2 ? Usage() : 0;
    } else if (command == "cover" || command == "topmost-window") {
        PopupOptions o;
        if (!ParsePopupOptions(argc, argv, 2, o) || (command == "cover") != (o.watched != nullptr)) {
            return Usage();
        }
        return command == "cover" ? Cover(o) : TopMostWindow(o);
    } else {
        return Usage();
    }
    return 0;
}
