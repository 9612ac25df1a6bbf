#include "demo/event_log.h"

#include <cstdio>

#include "demo/demo_state.h"
#include "demo/yardstick.h"

namespace tavrino::demo {

// A log value: UTF-8 with blanks, control characters and "%" percent-encoded,
// so that every field runs to the next blank.
std::string Value(const std::string& utf8)
{
    std::string out;
    for (const unsigned char c : utf8) {
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out.empty() ? "%00" : out;
}

std::string Value(const std::wstring& text)
{
    return text.empty() ? std::string() : Value(ToUtf8(text));
}

std::string Hex(unsigned long long value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", width, value);
    return buf;
}

std::string HandleHex(HWND window)
{
    return Hex(reinterpret_cast<UINT_PTR>(window));
}

// One line per event: "<usec> <event> key=value ...", written at once so a
// test reading the file sees it immediately.
void Log(const std::string& event)
{
    if (g_demo.log == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = std::to_string(NowMicroseconds()) + " " + event + "\n";
    DWORD written = 0;
    WriteFile(g_demo.log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string NameOf(HWND window)
{
    const auto it = g_demo.names.find(window);
    if (it != g_demo.names.end()) {
        return it->second;
    }
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    return "class:" + Value(std::wstring(className));
}

// Every left, right and middle button event on the desktop, with the window
// it lands on: so a test sees a click that hits no control, or the wrong one.
LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const char* button = nullptr;
        const char* action = nullptr;
        switch (wParam) {
        case WM_LBUTTONDOWN: button = "left"; action = "down"; break;
        case WM_LBUTTONUP: button = "left"; action = "up"; break;
        case WM_RBUTTONDOWN: button = "right"; action = "down"; break;
        case WM_RBUTTONUP: button = "right"; action = "up"; break;
        case WM_MBUTTONDOWN: button = "middle"; action = "down"; break;
        case WM_MBUTTONUP: button = "middle"; action = "up"; break;
        }
        if (button) {
            const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
            const POINT pt = info->pt;
            std::string line = std::string("mouse button=") + button + " action=" + action + " x=" +
                               std::to_string(pt.x) + " y=" + std::to_string(pt.y);
            HWND target = WindowFromPoint(pt);
            DWORD pid = 0;
            GetWindowThreadProcessId(target, &pid);
            if (target && pid == GetCurrentProcessId()) {
                POINT client = pt;
                ScreenToClient(target, &client);
                RECT rc;
                GetClientRect(target, &rc);
                const bool inClient = PtInRect(&rc, client) != FALSE;
                line += " target=" + NameOf(target) + " part=" + (inClient ? "client" : "frame") + " cx=" +
                        std::to_string(client.x) + " cy=" + std::to_string(client.y);
            } else {
                line += " target=" + std::string(target ? "foreign" : "none");
            }
            line += std::string(" injected=") + ((info->flags & LLMHF_INJECTED) ? "1" : "0");
            Log(line);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// --presses-as-received: each button message as the window thread takes it
// from its queue, which is when Tavrino itself sees a press. Without the
// desktop-wide hook, which every program's injected press waits for (on this
// thread, until the demo has done what the press before it set off), the
// link's timing is measured as it would be against Tavrino; but a press that
// lands on another program's window goes unseen.
void LogReceivedPress(const MSG& msg)
{
    const char* button = nullptr;
    const char* action = nullptr;
    bool frame = false;
    switch (msg.message) {
    case WM_NCLBUTTONDOWN: frame = true; [[fallthrough]];
    case WM_LBUTTONDOWN: button = "left"; action = "down"; break;
    case WM_NCLBUTTONUP: frame = true; [[fallthrough]];
    case WM_LBUTTONUP: button = "left"; action = "up"; break;
    case WM_NCRBUTTONDOWN: frame = true; [[fallthrough]];
    case WM_RBUTTONDOWN: button = "right"; action = "down"; break;
    case WM_NCRBUTTONUP: frame = true; [[fallthrough]];
    case WM_RBUTTONUP: button = "right"; action = "up"; break;
    }
    if (!button) {
        return;
    }
    POINT client = msg.pt;
    ScreenToClient(msg.hwnd, &client);
    Log(std::string("mouse button=") + button + " action=" + action + " x=" + std::to_string(msg.pt.x) +
        " y=" + std::to_string(msg.pt.y) + " target=" + NameOf(msg.hwnd) + " part=" + (frame ? "frame" : "client") +
        " cx=" + std::to_string(client.x) + " cy=" + std::to_string(client.y) + " received=1");
}

}  // namespace tavrino::demo
