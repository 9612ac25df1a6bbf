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
//   probe key VK...                    keybd_event down and up, to the foreground
//   probe close HWND                   PostMessage WM_CLOSE
//   probe show HWND CMD                ShowWindow(HWND, CMD), e.g. 9 = SW_RESTORE
//   probe msgbox TEXT                  MessageBoxA (for looking at fonts)
//   probe cmdline [ARG...]             {"hex":".."}: the bytes of GetCommandLineA,
//                                      as a program reading 8-bit arguments gets them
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

namespace {

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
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

int Usage()
{
    std::fputs("usage: probe acp|windows [--children]|tree HWND|find CLASS CAPTION [PARENT]|cursor|foreground|"
               "move X Y|click X Y [left|right]|char HWND CODE...|key VK...|close HWND|show HWND CMD|msgbox TEXT|"
               "cmdline [ARG...]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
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
            const BYTE vk = static_cast<BYTE>(ParseNumber(argv[i]));
            keybd_event(vk, 0, 0, 0);
            keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
        }
        EmitLine("{\"ok\":true}");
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
    } else {
        return Usage();
    }
    return 0;
}
