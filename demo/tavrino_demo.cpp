// TavrinoDemo.exe: a small MDI customer application that stands in for Tavrino.
// Its main menu opens the search screen; the search screen looks a telephone
// number up in the bundled sample (customers.cpp) and opens the customer's
// record. Everything that happens to it is written to a log file so that the
// end-to-end tests can see what TavrinoLink did. Options and the log format
// are described in demo/README.md.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "demo/customers.h"
#include "demo/yardstick.h"

namespace {

using tavrino::demo::Customer;
using tavrino::demo::NowMicroseconds;
using tavrino::demo::ToUtf8;

// Control identifiers.
constexpr int kBtnOpenSearch = 101;
constexpr int kEdtTel = 201;
constexpr int kEdtName = 202;
constexpr int kBtnClear = 203;
constexpr int kBtnSearch = 204;
constexpr int kLblStatus = 205;

// Posted to the search screen by the clear button when it is to close
// afterwards: the button is still inside its own click when it notifies us.
constexpr UINT kMsgCloseSearch = WM_APP + 1;
// Posted to the main window just before the start-up box: the box's modal
// loop delivers it once the box is up and the main window disabled.
constexpr UINT kMsgModalUp = WM_APP + 2;

// Layout, in client pixels of each MDI child (96 dpi). The offsets in
// demo/TavrinoLink.demo.ini are these plus the MDI child's frame.
constexpr RECT kMenuRect = {10, 10, 10 + 300, 10 + 240};  // in the MDI client
constexpr RECT kSearchRect = {330, 10, 330 + 520, 10 + 270};
constexpr RECT kRecordRect = {10, 290, 10 + 560, 290 + 230};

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
    std::wstring recordOver;    // "X,Y": a customer record left open over this screen point at start
    bool recordStaysInFront = false;  // that record is a window of its own that stays on top
    bool topMost = false;  // the main window starts in the top-most band
    bool closeSearchAfterClear = false;
    bool modalBox = false;  // a message box of its own over the main window at start
    bool pressesAsReceived = false;  // presses logged by the window thread, without the desktop-wide hook
    std::wstring show = L"normal";  // normal | minimized | maximized | hidden | never
    int x = 40, y = 30, width = 1000, height = 760;
};

Options g_options;
HINSTANCE g_instance = nullptr;
HANDLE g_log = INVALID_HANDLE_VALUE;
HFONT g_font = nullptr;
HWND g_main = nullptr;
HWND g_mdiClient = nullptr;
HWND g_search = nullptr;
int g_recordCount = 0;
std::map<HWND, std::string> g_names;  // our windows' names in the log
std::string g_lastShowState;
int g_lastTopMost = -1;
int g_charCount = 0;         // WM_CHAR messages the search screen has had
bool g_exiting = false;      // the main window is closing: its children go with it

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

std::string Hex(unsigned long long value, int width = 0)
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
    if (g_log == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = std::to_string(NowMicroseconds()) + " " + event + "\n";
    DWORD written = 0;
    WriteFile(g_log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// A test holds the demo in a hang, a busy start or a slow search for exactly as
// long as the situation it checks needs: it makes the release file, which ends
// the current hold (the length given is then only its upper bound) and is taken
// away, so that the next hold waits for a release of its own.
bool Released()
{
    const std::wstring& path = g_options.releasePath;
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    DeleteFileW(path.c_str());
    return true;
}

// Holds the thread for at most `ms`, or until released; `pump` runs on each
// pass (nothing, for a thread that is to answer nothing).
template <typename Pump>
bool Hold(int ms, Pump pump)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    while (GetTickCount64() < end) {
        if (Released()) {
            return true;
        }
        pump();
        Sleep(1);
    }
    return false;
}

std::string ReleasedField(bool released)
{
    return released ? " by=release" : " by=time";
}

// The thread answers nothing, not even sent messages: to other programs the
// demo is hung (SendMessageTimeout times out, SetWindowPos blocks).
void Hang(int ms)
{
    Log("hang state=on ms=" + std::to_string(ms));
    const bool released = Hold(ms, [] {});
    Log("hang state=off" + ReleasedField(released));
}

std::string NameOf(HWND window)
{
    const auto it = g_names.find(window);
    if (it != g_names.end()) {
        return it->second;
    }
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    return "class:" + Value(std::wstring(className));
}

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

BOOL CALLBACK SetFontProc(HWND window, LPARAM)
{
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), TRUE);
    return TRUE;
}

HWND AddControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                int id, const char* name)
{
    HWND control = CreateWindowExW(std::wcscmp(cls, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0, cls, text,
                                   WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    g_names[control] = name;
    return control;
}

HWND CreateMdiChild(const std::wstring& cls, const std::wstring& caption, const RECT& r, const std::string& name)
{
    HWND child = CreateWindowExW(WS_EX_MDICHILD, cls.c_str(), caption.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, g_mdiClient, nullptr,
                                 g_instance, nullptr);
    if (child) {
        g_names[child] = name;
        EnumChildWindows(child, SetFontProc, 0);
    }
    return child;
}

void OpenSearch()
{
    if (!g_mdiClient) {
        return;
    }
    if (g_search && IsWindow(g_search)) {
        SendMessageW(g_mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(g_search), 0);
        Log("open window=search hwnd=" + HandleHex(g_search) + " reused=1");
        return;
    }
    g_search = CreateMdiChild(g_options.searchClass, g_options.searchCaption, kSearchRect, "search");
    Log("open window=search hwnd=" + HandleHex(g_search) + " reused=0");
}

// `at`: the record's rectangle in the MDI client; by default each record
// cascades from kRecordRect.
void OpenRecord(const Customer& customer, const RECT* at = nullptr)
{
    RECT r = kRecordRect;
    const int shift = 20 * (g_recordCount++ % 5);
    OffsetRect(&r, shift, shift);
    if (at) {
        r = *at;
    }
    const std::wstring caption = L"顧客情報 - " + std::wstring(customer.name);
    HWND record = CreateMdiChild(g_options.recordClass, caption, r, "record");
    if (!record) {
        return;
    }
    std::wstring tel;
    for (const char* p = customer.tel; *p; ++p) {
        tel += static_cast<wchar_t>(*p);
    }
    const std::wstring id(customer.id, customer.id + std::strlen(customer.id));
    const std::wstring lines[][2] = {
        {L"顧客番号", id}, {L"氏名", customer.name}, {L"フリガナ", customer.kana},
        {L"電話番号", tel}, {L"住所", customer.address},
    };
    int y = 16;
    for (const auto& line : lines) {
        AddControl(record, L"STATIC", line[0].c_str(), 0, 16, y, 90, 20, 0, "lblField");
        AddControl(record, L"STATIC", line[1].c_str(), 0, 110, y, 420, 20, 0, "lblValue");
        y += 30;
    }
    Log("open window=record hwnd=" + HandleHex(record) + " id=" + customer.id + " name=" + Value(customer.name) +
        " caption=" + Value(caption));
}

void Search(HWND search)
{
    const std::wstring typed = WindowText(GetDlgItem(search, kEdtTel));
    const Customer* customer = tavrino::demo::FindCustomer(typed);
    HWND status = GetDlgItem(search, kLblStatus);
    if (!customer) {
        SetWindowTextW(status, L"該当する顧客は見つかりませんでした。");
        Log("search tel=" + Value(typed) + " result=none");
        return;
    }
    SetWindowTextW(GetDlgItem(search, kEdtName), customer->name);
    SetWindowTextW(status, (std::wstring(customer->name) + L" 様の顧客情報を開きました。").c_str());
    Log("search tel=" + Value(typed) + " result=found id=" + customer->id + " name=" + Value(customer->name));
    OpenRecord(*customer);
}

// MDI children use DefMDIChildProc; a menu-class window placed deeper (the
// grandchild case) is an ordinary child and must not.
LRESULT DefaultChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) {
        return DefMDIChildProcW(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        AddControl(window, L"STATIC", L"業務を選んでください。", 0, 24, 20, 240, 20, 0, "lblMenu");
        AddControl(window, L"BUTTON", L"顧客検索(&S)", BS_PUSHBUTTON, 50, 60, 200, 48, kBtnOpenSearch,
                   "btnOpenSearch");
        AddControl(window, L"BUTTON", L"終了(&X)", BS_PUSHBUTTON, 50, 130, 200, 36, IDCANCEL, "btnExit");
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            Log("command target=" + NameOf(reinterpret_cast<HWND>(lParam)));
            if (LOWORD(wParam) == kBtnOpenSearch && !g_options.menuButtonNoop) {
                OpenSearch();
            } else if (LOWORD(wParam) == IDCANCEL) {
                PostMessageW(g_main, WM_CLOSE, 0, 0);
            }
            return 0;
        }
        break;
    }
    return DefaultChildProc(window, message, wParam, lParam);
}

LRESULT CALLBACK SearchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        AddControl(window, L"STATIC", L"電話番号", 0, 20, 24, 90, 20, 0, "lblTel");
        AddControl(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 120, 20, 240, 26, kEdtTel, "edtTel");
        if (g_options.telMaxLength > 0) {
            SendDlgItemMessageW(window, kEdtTel, EM_SETLIMITTEXT, g_options.telMaxLength, 0);
        }
        AddControl(window, L"STATIC", L"氏名", 0, 20, 62, 90, 20, 0, "lblName");
        AddControl(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 120, 58, 240, 26, kEdtName, "edtName");
        AddControl(window, L"BUTTON", L"クリア(&C)", BS_PUSHBUTTON | WS_TABSTOP, 20, 110, 110, 36, kBtnClear,
                   "btnClear");
        AddControl(window, L"BUTTON", L"検索(&F)", BS_PUSHBUTTON | WS_TABSTOP, 150, 110, 110, 36, kBtnSearch,
                   "btnSearch");
        AddControl(window, L"STATIC", L"", 0, 20, 170, 480, 20, kLblStatus, "lblStatus");
        return 0;
    case WM_CHAR: {
        // TavrinoLink types into the search window itself; the form hands each
        // character on to the telephone field.
        const wchar_t c = static_cast<wchar_t>(wParam);
        char bytes[4] = {};
        const int count = WideCharToMultiByte(932, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
        std::string hex;
        for (int i = 0; i < count; ++i) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
            hex += buf;
        }
        Log("char code=" + Hex(wParam, 4) + " cp932=" + (hex.empty() ? "-" : hex) + " target=search");
        ++g_charCount;
        if (g_charCount == g_options.loseChar) {
            // A keystroke the form never passed on: Tavrino busy, the
            // character lost on the way.
            Log("lost code=" + Hex(wParam, 4));
        } else {
            SendMessageW(GetDlgItem(window, kEdtTel), WM_CHAR, wParam, lParam);
        }
        if (g_charCount == g_options.strayKeyAfterChar && !g_options.strayKey.empty()) {
            // The agent still typing in Tavrino as the call arrives.
            const wchar_t stray = g_options.strayKey[0];
            SendMessageW(GetDlgItem(window, kEdtTel), WM_CHAR, stray, 0);
            Log("stray code=" + Hex(stray, 4));
        }
        if (g_charCount == g_options.hangAfterChar) {
            // The sender gets its answer for this character first, so the
            // hang is met by the next message, not by this one.
            if (InSendMessage()) {
                ReplyMessage(0);
            }
            Hang(g_options.hangMs);
        }
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            Log("command target=" + NameOf(reinterpret_cast<HWND>(lParam)));
            if (LOWORD(wParam) == kBtnClear) {
                SetWindowTextW(GetDlgItem(window, kEdtTel), L"");
                SetWindowTextW(GetDlgItem(window, kEdtName), L"");
                SetWindowTextW(GetDlgItem(window, kLblStatus), L"");
                Log("clear");
                if (g_options.closeSearchAfterClear) {
                    PostMessageW(window, kMsgCloseSearch, 0, 0);
                }
            } else if (LOWORD(wParam) == kBtnSearch) {
                // A slow database query run on the window thread, as many
                // applications of Tavrino's kind do: nothing is answered
                // meanwhile, and Windows calls the window hung after 5 s.
                if (g_options.slowSearchMs > 0) {
                    Log("query state=on ms=" + std::to_string(g_options.slowSearchMs));
                    const bool released = Hold(g_options.slowSearchMs, [] {});
                    Log("query state=off" + ReleasedField(released));
                }
                Search(window);
            }
            return 0;
        }
        break;
    case kMsgCloseSearch:
        SendMessageW(g_mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    case WM_DESTROY:
        if (window == g_search) {
            g_search = nullptr;
        }
        // Only a search screen that goes while the program runs on; at exit
        // every window goes.
        if (!g_exiting) {
            Log("close window=search hwnd=" + HandleHex(window));
        }
        break;
    }
    return DefaultChildProc(window, message, wParam, lParam);
}

LRESULT CALLBACK PlainChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultChildProc(window, message, wParam, lParam);
}

std::string ShowState(HWND window)
{
    if (!IsWindowVisible(window)) {
        return "hidden";
    }
    if (IsIconic(window)) {
        return "minimized";
    }
    return IsZoomed(window) ? "maximized" : "normal";
}

void ReportState(HWND window)
{
    const std::string state = ShowState(window);
    if (state != g_lastShowState) {
        g_lastShowState = state;
        Log("show state=" + state);
    }
    const int topMost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0;
    if (topMost != g_lastTopMost) {
        g_lastTopMost = topMost;
        Log(std::string("topmost state=") + (topMost ? "on" : "off"));
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!g_options.noMdiClient) {
            CLIENTCREATESTRUCT ccs = {};
            ccs.idFirstChild = 1000;
            g_mdiClient = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                          WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                                          0, 0, window, nullptr, g_instance, &ccs);
            g_names[g_mdiClient] = "mdiclient";
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (g_options.show == L"never") {
            // A main window that never comes up, whoever asks.
            reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        ReportState(window);
        break;
    case WM_ACTIVATEAPP:
        Log(std::string("activate state=") + (wParam ? "on" : "off"));
        break;
    case kMsgModalUp: {
        // The box is a window of this thread that the main window owns.
        HWND box = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM found) {
                if (GetWindow(w, GW_OWNER) == g_main && IsWindowVisible(w)) {
                    *reinterpret_cast<HWND*>(found) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&box));
        Log("modal state=on hwnd=" + HandleHex(box));
        return 0;
    }
    case WM_CLOSE:
        Log("exit");
        g_exiting = true;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProcW(window, g_mdiClient, message, wParam, lParam);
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

bool ParseOptions()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) {
        return false;
    }
    Options& o = g_options;
    const std::map<std::wstring, std::wstring*> texts = {
        {L"--log", &o.logPath}, {L"--main-class", &o.mainClass}, {L"--main-caption", &o.mainCaption},
        {L"--menu-class", &o.menuClass}, {L"--menu-caption", &o.menuCaption},
        {L"--search-class", &o.searchClass}, {L"--search-caption", &o.searchCaption},
        {L"--record-class", &o.recordClass}, {L"--panel-class", &o.panelClass},
        {L"--stray-key", &o.strayKey}, {L"--record-over", &o.recordOver}, {L"--show", &o.show},
        {L"--release-file", &o.releasePath},
    };
    const std::map<std::wstring, int*> numbers = {
        {L"--menus", &o.menus}, {L"--menu-grandchildren", &o.menuGrandchildren},
        {L"--busy-ms", &o.busyMs}, {L"--hang-at-start", &o.hangAtStartMs}, {L"--hang-after-char", &o.hangAfterChar},
        {L"--hang-ms", &o.hangMs}, {L"--lose-char", &o.loseChar}, {L"--tel-max-length", &o.telMaxLength},
        {L"--stray-key-after-char", &o.strayKeyAfterChar}, {L"--slow-search", &o.slowSearchMs},
        {L"--x", &o.x}, {L"--y", &o.y}, {L"--width", &o.width}, {L"--height", &o.height},
    };
    const std::map<std::wstring, bool*> flags = {
        {L"--open-search", &o.openSearch}, {L"--no-mdi-client", &o.noMdiClient},
        {L"--menu-button-noop", &o.menuButtonNoop}, {L"--topmost", &o.topMost},
        {L"--close-search-after-clear", &o.closeSearchAfterClear}, {L"--modal-box", &o.modalBox},
        {L"--presses-as-received", &o.pressesAsReceived}, {L"--record-stays-in-front", &o.recordStaysInFront},
    };
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (const auto f = flags.find(arg); f != flags.end()) {
            *f->second = true;
        } else if (const auto t = texts.find(arg); t != texts.end() && i + 1 < argc) {
            *t->second = argv[++i];
        } else if (const auto n = numbers.find(arg); n != numbers.end() && i + 1 < argc) {
            *n->second = _wtoi(argv[++i]);
        } else {
            ok = false;
        }
    }
    LocalFree(argv);
    // A hang after a character needs its length.
    return ok && (o.hangAfterChar <= 0 || o.hangMs > 0);
}

bool RegisterClasses()
{
    struct Entry {
        const std::wstring& name;
        WNDPROC proc;
        int background;
    };
    const Entry entries[] = {
        {g_options.mainClass, MainProc, COLOR_APPWORKSPACE + 1},
        {g_options.menuClass, MenuProc, COLOR_BTNFACE + 1},
        {g_options.searchClass, SearchProc, COLOR_BTNFACE + 1},
        {g_options.recordClass, PlainChildProc, COLOR_BTNFACE + 1},
        {g_options.panelClass, PlainChildProc, COLOR_BTNFACE + 1},
    };
    for (const Entry& e : entries) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = e.proc;
        wc.hInstance = g_instance;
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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    g_instance = instance;
    if (!ParseOptions()) {
        MessageBoxW(nullptr,
                    L"使い方: TavrinoDemo.exe [--log FILE] [--menus N] [--open-search] [--show normal|minimized|"
                    L"maximized|hidden|never] ... (demo/README.md)",
                    L"タヴリノ", MB_OK | MB_ICONSTOP);
        return 2;
    }
    if (!g_options.logPath.empty()) {
        g_log = CreateFileW(g_options.logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    g_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ Ｐゴシック");
    if (!RegisterClasses()) {
        return 1;
    }
    HHOOK hook = g_options.pressesAsReceived ? nullptr : SetWindowsHookExW(WH_MOUSE_LL, MouseHook, instance, 0);

    // --topmost: Tavrino set to stay on top by its user, before any link pins it.
    const DWORD mainExStyle = g_options.topMost ? WS_EX_TOPMOST : 0;
    g_main = CreateWindowExW(mainExStyle, g_options.mainClass.c_str(), g_options.mainCaption.c_str(),
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, g_options.x, g_options.y, g_options.width,
                             g_options.height, nullptr, nullptr, instance, nullptr);
    if (!g_main) {
        return 1;
    }
    g_names[g_main] = "main";
    if (g_mdiClient) {
        for (int i = 0; i < g_options.menus; ++i) {
            RECT r = kMenuRect;
            OffsetRect(&r, 24 * i, 24 * i);
            CreateMdiChild(g_options.menuClass, g_options.menuCaption, r, "menu");
        }
        if (g_options.menuGrandchildren > 0) {
            HWND panel = CreateMdiChild(g_options.panelClass, L"パネル", RECT{10, 290, 10 + 300, 290 + 200}, "panel");
            for (int i = 0; i < g_options.menuGrandchildren; ++i) {
                HWND inner = CreateWindowExW(0, g_options.menuClass.c_str(), g_options.menuCaption.c_str(),
                                             WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + 20 * i, 10 + 20 * i, 200, 150,
                                             panel, nullptr, instance, nullptr);
                g_names[inner] = "menu.grandchild";
                EnumChildWindows(inner, SetFontProc, 0);
            }
        }
        if (g_options.openSearch) {
            OpenSearch();
        }
    }

    const std::wstring& show = g_options.show;
    if (show == L"minimized") {
        ShowWindow(g_main, SW_SHOWMINIMIZED);
    } else if (show == L"maximized") {
        ShowWindow(g_main, SW_SHOWMAXIMIZED);
    } else if (show != L"hidden" && show != L"never") {
        ShowWindow(g_main, SW_SHOWNORMAL);
    }
    UpdateWindow(g_main);
    int overX = 0, overY = 0;
    if (g_mdiClient && swscanf(g_options.recordOver.c_str(), L"%d,%d", &overX, &overY) == 2) {
        // The last call's record, left open in front of everything else, its
        // client area over the given screen point.
        if (g_options.recordStaysInFront) {
            // A record form set to stay on top: a window of its own over
            // Tavrino's, which no MDI activation sends behind.
            const auto& customer = tavrino::demo::SampleCustomers()[1];
            HWND record = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, g_options.recordClass.c_str(),
                                          (L"顧客情報 - " + std::wstring(customer.name)).c_str(),
                                          WS_POPUP | WS_CAPTION | WS_VISIBLE, overX - 100, overY - 60, 300, 150, g_main,
                                          nullptr, instance, nullptr);
            g_names[record] = "record";
            Log("open window=record hwnd=" + HandleHex(record) + " id=" + customer.id + " stays=front");
        } else {
            POINT at{overX, overY};
            ScreenToClient(g_mdiClient, &at);
            RECT r = kRecordRect;
            OffsetRect(&r, at.x - 100 - r.left, at.y - 60 - r.top);
            OpenRecord(tavrino::demo::SampleCustomers()[1], &r);
        }
    }
    ReportState(g_main);
    Log("ready pid=" + std::to_string(GetCurrentProcessId()) + " main=" + HandleHex(g_main) +
        " mdiclient=" + HandleHex(g_mdiClient) + " menus=" + std::to_string(g_mdiClient ? g_options.menus : 0) +
        " search=" + HandleHex(g_search));

    if (g_options.hangAtStartMs > 0) {
        Hang(g_options.hangAtStartMs);
    }
    MSG msg;
    if (g_options.busyMs > 0) {
        // A program still busy starting up: its windows exist and answer sent
        // messages (SetWindowPos, ShowWindow, the mouse hook), but it takes no
        // input yet, so WaitForInputIdle must not return before the end.
        Log("busy state=on");
        const bool released = Hold(g_options.busyMs, [&msg] {
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD | PM_QS_SENDMESSAGE);
        });
        Log("busy state=off" + ReleasedField(released));
    }
    if (g_options.modalBox) {
        // A notice the user has to close before working: until then the main
        // window is disabled, and the box is the program's active window.
        PostMessageW(g_main, kMsgModalUp, 0, 0);
        MessageBoxW(g_main, L"本日のお知らせがあります。確認してから業務を始めてください。", L"タヴリノ",
                    MB_OK | MB_ICONINFORMATION);
        Log("modal state=off");
    }
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (g_options.pressesAsReceived) {
            LogReceivedPress(msg);
        }
        if (!g_mdiClient || !TranslateMDISysAccel(g_mdiClient, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    DeleteObject(g_font);
    if (g_log != INVALID_HANDLE_VALUE) {
        CloseHandle(g_log);
    }
    return 0;
}
