/*
 * Builds the demo's child screens and plays their behaviour. The menu's button leads to
 * OpenSearch; the search screen hands the characters it receives to its telephone field, and its
 * search button runs Search, which looks the number up and opens a record. Along the way
 * g_demo.options switches in faults such as lost or stray characters, hangs and slow searches.
 * g_demo also keeps the current search window, the running character count and the window names
 * used in the log.
 */
#include "demo/screens.h"

#include <cstdio>
#include <cstring>

#include "demo/demo_state.h"
#include "demo/event_log.h"
#include "demo/holds.h"

namespace tavrino::demo {

namespace {

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more than the length, for the terminator GetWindowTextW writes; the resize then cuts the
    // string to the characters really copied, which can be fewer than the length announced.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

}  // namespace

// Callback for EnumChildWindows, which visits nested children as well; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK SetFontProc(HWND window, LPARAM)
{
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(g_demo.font), TRUE);
    return TRUE;
}

namespace {

// Creates a control, gives it the demo's font and registers its name for NameOf. The sunken edge
// goes by the exact class name "EDIT", so a telephone field with a class of its own is made
// without it.
HWND AddControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                int id, const char* name)
{
    HWND control = CreateWindowExW(std::wcscmp(cls, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0, cls, text,
                                   WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_demo.instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_demo.font), FALSE);
    g_demo.names[control] = name;
    return control;
}

}  // namespace

HWND CreateMdiChild(const std::wstring& cls, const std::wstring& caption, const RECT& r, const std::string& name)
{
    // WM_CREATE runs inside this call, so the screen's controls exist when the font pass below
    // reaches them, while the screen's own name is entered after that. WS_EX_MDICHILD is also what
    // DefaultChildProc goes by to choose the default procedure.
    HWND child = CreateWindowExW(WS_EX_MDICHILD, cls.c_str(), caption.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, g_demo.mdiClient, nullptr,
                                 g_demo.instance, nullptr);
    if (child) {
        g_demo.names[child] = name;
        EnumChildWindows(child, SetFontProc, 0);
    }
    return child;
}

void OpenSearch()
{
    if (!g_demo.mdiClient) {
        return;
    }
    // There is one search screen at a time: a second request brings the open one to the front with
    // its fields as they were, and logs reused=1.
    if (g_demo.search && IsWindow(g_demo.search)) {
        SendMessageW(g_demo.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(g_demo.search), 0);
        Log("open window=search hwnd=" + HandleHex(g_demo.search) + " reused=1");
        return;
    }
    g_demo.search = CreateMdiChild(g_demo.options.searchClass, g_demo.options.searchCaption, kSearchRect, "search");
    Log("open window=search hwnd=" + HandleHex(g_demo.search) + " reused=0");
}

void OpenRecord(const Customer& customer, const RECT* at)
{
    RECT r = kRecordRect;
    // Cascades the records so that they don't cover each other exactly: shifts of 0, 20, 40, 60
    // and 80 pixels, then 0 again for the sixth. The third record thus starts at 50, 330 instead
    // of 10, 290. A position given in `at` replaces the result, but the count has still moved on.
    const int shift = 20 * (g_demo.recordCount++ % 5);
    OffsetRect(&r, shift, shift);
    if (at) {
        r = *at;
    }
    const std::wstring caption = L"顧客情報 - " + std::wstring(customer.name);
    HWND record = CreateMdiChild(g_demo.options.recordClass, caption, r, "record");
    if (!record) {
        return;
    }
    std::wstring tel;
    // The number is plain ASCII, so widening it byte by byte gives the right text.
    for (const char* p = customer.tel; *p; ++p) {
        tel += static_cast<wchar_t>(*p);
    }
    const std::wstring id(customer.id, customer.id + std::strlen(customer.id));
    const std::wstring lines[][2] = {
        {L"顧客番号", id}, {L"氏名", customer.name}, {L"フリガナ", customer.kana},
        {L"電話番号", tel}, {L"住所", customer.address},
    };
    // Five rows, at y = 16, 46, 76, 106 and 136. The labels share two names and the id 0, so the
    // log doesn't tell the rows apart.
    int y = 16;
    for (const auto& line : lines) {
        AddControl(record, L"STATIC", line[0].c_str(), 0, 16, y, 90, 20, 0, "lblField");
        AddControl(record, L"STATIC", line[1].c_str(), 0, 110, y, 420, 20, 0, "lblValue");
        y += 30;
    }
    Log("open window=record hwnd=" + HandleHex(record) + " id=" + customer.id + " name=" + Value(customer.name) +
        " caption=" + Value(caption));
}

namespace {

// The telephone field's own window procedure, stored when OnSearchCreate puts TelFieldProc in
// front of it; TelFieldProc hands messages on to it.
WNDPROC g_editProc = nullptr;

// --tel-class: an edit box under a class name of its own, as a toolkit's
// telephone control is: typed text works, but its class says nothing of it.
const wchar_t* TelFieldClass()
{
    if (g_demo.options.telClass.empty()) {
        return L"EDIT";
    }
    static bool registered = false;
    if (!registered) {
        // Starts from the system's EDIT class, so the copy has the same window procedure and extra
        // window bytes; the name and the instance are what changes.
        WNDCLASSEXW edit{sizeof edit};
        GetClassInfoExW(nullptr, L"EDIT", &edit);
        edit.hInstance = g_demo.instance;
        edit.lpszClassName = g_demo.options.telClass.c_str();
        // A class that already exists counts as registered. After any other failure the field
        // falls back to EDIT, and the next call tries again.
        registered = RegisterClassExW(&edit) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return registered ? g_demo.options.telClass.c_str() : L"EDIT";
}

// Undoes Formatted as well, so TelFieldProc can lay the number out afresh from the field's own
// text after a keystroke.
std::wstring Digits(const std::wstring& text)
{
    std::wstring digits;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            digits += c;
        }
    }
    return digits;
}

// --tel-format: 2 digits, a hyphen, 4 digits, a hyphen, the rest.
std::wstring Formatted(const std::wstring& digits)
{
    std::wstring text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The hyphen goes in front of the 3rd and 7th digit, so none trails: "03" stays "03",
        // "031" becomes "03-1". The grouping is fixed, whatever the area code: "09012345678"
        // becomes "09-0123-45678".
        if (i == 2 || i == 6) {
            text += L'-';
        }
        text += digits[i];
    }
    return text;
}

// Stands in front of the telephone field's own procedure for --tel-format and --tel-read-hang. The
// calls to g_editProc bypass this procedure, so setting the formatted text doesn't come back
// through it.
LRESULT CALLBACK TelFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    // InSendMessage is true while a message sent from another thread is being handled. The hang
    // comes before the read is passed on, so the sender gets the text once it is over, if it waits
    // that long.
    if (message == WM_GETTEXT && g_demo.options.telReadHangMs > 0 && InSendMessage()) {
        // Another program reading the field meets a window thread that is busy.
        Log("read state=hang ms=" + std::to_string(g_demo.options.telReadHangMs));
        Hang(g_demo.options.telReadHangMs);
    }
    // The field takes the character first, so the text read below already has it. A backspace
    // works the same way: "03-1" becomes "03-", which is then shown as "03".
    const LRESULT result = CallWindowProcW(g_editProc, field, message, wParam, lParam);
    if (message == WM_CHAR && g_demo.options.telFormat) {
        const std::wstring shown = Formatted(Digits(WindowText(field)));
        CallWindowProcW(g_editProc, field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        // Setting the text puts the caret at the start, where the next digit typed would land in
        // front of the others; this moves it to the end, position 4 for "03-1".
        CallWindowProcW(g_editProc, field, EM_SETSEL, shown.size(), shown.size());
    }
    return result;
}

// Reads the telephone field, shows the outcome in the status line and, on a match, fills in the
// name and opens the record. A miss leaves the name field as it was.
void Search(HWND search)
{
    std::wstring typed = WindowText(GetDlgItem(search, kEdtTel));
    // FindCustomer ignores hyphens anyway; this makes the log's tel= field carry the bare digits.
    if (g_demo.options.telFormat) {
        typed = Digits(typed);
    }
    const Customer* customer = FindCustomer(typed);
    HWND status = GetDlgItem(search, kLblStatus);
    if (!customer) {
        SetWindowTextW(status, L"該当する顧客は見つかりませんでした。");
        Log("search tel=" + Value(typed) + " result=none");
        return;
    }
    SetWindowTextW(GetDlgItem(search, kEdtName), customer->name);
    SetWindowTextW(status, (std::wstring(customer->name) + L" 様の顧客情報を開きました。").c_str());
    // Logged before the record opens, so the log has the result first and the record's "open" line
    // after it.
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

}  // namespace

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
            if (LOWORD(wParam) == kBtnOpenSearch && !g_demo.options.menuButtonNoop) {
                if (g_demo.options.searchLateMs > 0) {
                    // A slow screen that builds itself from a timer: the
                    // window thread answers and is idle meanwhile.
                    SetTimer(window, kTimerOpenSearch, static_cast<UINT>(g_demo.options.searchLateMs), nullptr);
                    Log("pending window=search ms=" + std::to_string(g_demo.options.searchLateMs));
                } else {
                    OpenSearch();
                }
            } else if (LOWORD(wParam) == IDCANCEL) {
                // Posted, not sent, so the button's click is finished before the main window
                // destroys this one. MainProc does the rest.
                PostMessageW(g_demo.main, WM_CLOSE, 0, 0);
            }
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kTimerOpenSearch) {
            // A window timer repeats until it is killed. Pressing the button again before it fires
            // restarts the same timer, so several quick presses open the screen once, counted from
            // the last press.
            KillTimer(window, kTimerOpenSearch);
            OpenSearch();
            return 0;
        }
        break;
    }
    return DefaultChildProc(window, message, wParam, lParam);
}

namespace {

// The fields, buttons and status line have ids because the handlers find them with GetDlgItem; the
// labels share 0, as they aren't looked up.
void OnSearchCreate(HWND window)
{
    AddControl(window, L"STATIC", L"電話番号", 0, 20, 24, 90, 20, 0, "lblTel");
    AddControl(window, TelFieldClass(), L"", ES_AUTOHSCROLL | WS_TABSTOP, 120, 20, 240, 26, kEdtTel, "edtTel");
    if (g_demo.options.telFormat || g_demo.options.telReadHangMs > 0) {
        // The call returns the procedure it replaces, which is the one TelFieldProc must pass
        // messages on to. This works for an EDIT box and for a --tel-class field alike.
        g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(GetDlgItem(window, kEdtTel), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(TelFieldProc)));
    }
    // Limits what can be typed, not what WM_SETTEXT puts in, and hyphens added by --tel-format
    // count towards it. At 0 the control keeps its default limit.
    if (g_demo.options.telMaxLength > 0) {
        SendDlgItemMessageW(window, kEdtTel, EM_SETLIMITTEXT, g_demo.options.telMaxLength, 0);
    }
    AddControl(window, L"STATIC", L"氏名", 0, 20, 62, 90, 20, 0, "lblName");
    AddControl(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 120, 58, 240, 26, kEdtName, "edtName");
    AddControl(window, L"BUTTON", L"クリア(&C)", BS_PUSHBUTTON | WS_TABSTOP, 20, 110, 110, 36, kBtnClear,
               "btnClear");
    // The ids stay with the buttons' functions, so OnSearchButton works for both layouts, while a
    // click at the old position of 検索, x = 150, now lands on 削除.
    if (g_demo.options.movedLayout) {
        // An update of Tavrino's: a new button where 検索 was, 検索 moved on.
        AddControl(window, L"BUTTON", L"削除(&D)", BS_PUSHBUTTON | WS_TABSTOP, 150, 110, 110, 36, kBtnDelete,
                   "btnDelete");
        AddControl(window, L"BUTTON", L"検索(&F)", BS_PUSHBUTTON | WS_TABSTOP, 280, 110, 110, 36, kBtnSearch,
                   "btnSearch");
    } else {
        AddControl(window, L"BUTTON", L"検索(&F)", BS_PUSHBUTTON | WS_TABSTOP, 150, 110, 110, 36, kBtnSearch,
                   "btnSearch");
    }
    AddControl(window, L"STATIC", L"", 0, 20, 170, 480, 20, kLblStatus, "lblStatus");
}

// Logs and counts the character, then passes it on unless it is the one to lose, then plays a
// stray key or a hang if its turn has come. That order decides what the field holds when a fault
// strikes.
void OnSearchChar(HWND window, WPARAM wParam, LPARAM lParam)
{
    // TavrinoLink types into the search window itself; the form hands each
    // character on to the telephone field.
    const wchar_t c = static_cast<wchar_t>(wParam);
    char bytes[4] = {};
    // Gives the character's bytes in code page 932 for the log: "0" is 30, "あ" is 82A0. If the
    // conversion fails, the count is 0 and the log shows "-".
    const int count = WideCharToMultiByte(932, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
    std::string hex;
    for (int i = 0; i < count; ++i) {
        char buf[4];
        // Without the cast a byte from 80 up would be sign-extended where char is signed, and no
        // longer print as two digits.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
        hex += buf;
    }
    Log("char code=" + Hex(wParam, 4) + " cp932=" + (hex.empty() ? "-" : hex) + " target=search");
    // Counted before the tests below, so the first character is 1 and an option left at 0 never
    // matches. Neither clearing nor reopening the screen resets the count here, so a fault tied to
    // the Nth character strikes once in a run.
    ++g_demo.charCount;
    if (g_demo.charCount == g_demo.options.loseChar) {
        // A keystroke the form never passed on: Tavrino busy, the
        // character lost on the way.
        Log("lost code=" + Hex(wParam, 4));
    } else {
        // Sent, so the field has dealt with the character before a stray key or a hang follows.
        SendMessageW(GetDlgItem(window, kEdtTel), WM_CHAR, wParam, lParam);
    }
    if (g_demo.charCount == g_demo.options.strayKeyAfterChar && !g_demo.options.strayKey.empty()) {
        // The agent still typing in Tavrino as the call arrives.
        const wchar_t stray = g_demo.options.strayKey[0];
        // Goes straight to the field and isn't counted. With --stray-key-after-char 3 and the
        // default key, typing 0312 leaves "031x2"; under --tel-format the "x" is stripped again.
        SendMessageW(GetDlgItem(window, kEdtTel), WM_CHAR, stray, 0);
        Log("stray code=" + Hex(stray, 4));
    }
    if (g_demo.charCount == g_demo.options.hangAfterChar) {
        // The sender gets its answer for this character first, so the
        // hang is met by the next message, not by this one.
        if (InSendMessage()) {
            // A posted character has no sender waiting, so there is nothing to answer and the hang
            // starts at once.
            ReplyMessage(0);
        }
        Hang(g_demo.options.hangMs);
    }
}

void OnSearchButton(HWND window, WPARAM wParam, LPARAM lParam)
{
    Log("command target=" + NameOf(reinterpret_cast<HWND>(lParam)));
    if (LOWORD(wParam) == kBtnClear) {
        SetWindowTextW(GetDlgItem(window, kEdtTel), L"");
        SetWindowTextW(GetDlgItem(window, kEdtName), L"");
        SetWindowTextW(GetDlgItem(window, kLblStatus), L"");
        Log("clear");
        if (g_demo.options.closeSearchAfterClear) {
            PostMessageW(window, kMsgCloseSearch, 0, 0);
        }
    } else if (LOWORD(wParam) == kBtnDelete) {
        // The wrong customer's record is the worst outcome; deleting one is worse still.
        SetWindowTextW(GetDlgItem(window, kLblStatus), L"削除しました");
        Log("delete");
    } else if (LOWORD(wParam) == kBtnSearch) {
        // A slow database query run on the window thread, as many
        // applications of Tavrino's kind do: nothing is answered
        // meanwhile, and Windows calls the window hung after 5 s.
        if (g_demo.options.slowSearchMs > 0) {
            Log("query state=on ms=" + std::to_string(g_demo.options.slowSearchMs));
            const bool released = Hold(g_demo.options.slowSearchMs, [] {});
            Log("query state=off" + ReleasedField(released));
        }
        // Runs after the hold, so in the log "query state=off" comes before the search's result
        // and any record it opens.
        Search(window);
    }
}

void OnSearchDestroy(HWND window)
{
    // Forgetting the handle lets OpenSearch build a new screen next time. The comparison keeps the
    // current handle if some other window of this class goes.
    if (window == g_demo.search) {
        g_demo.search = nullptr;
    }
    // Only a search screen that goes while the program runs on; at exit
    // every window goes.
    if (!g_demo.exiting) {
        Log("close window=search hwnd=" + HandleHex(window));
    }
}

}  // namespace

LRESULT CALLBACK SearchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnSearchCreate(window);
        return 0;
    case WM_CHAR:
        OnSearchChar(window, wParam, lParam);
        // Ends here: the default procedure doesn't see the character, which OnSearchChar has
        // already dealt with.
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            OnSearchButton(window, wParam, lParam);
            return 0;
        }
        break;
    case kMsgCloseSearch:
        // An MDI child is closed through its client, which keeps track of its children and of the
        // active one. WM_DESTROY arrives here while this call is still running.
        SendMessageW(g_demo.mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    case WM_DESTROY:
        OnSearchDestroy(window);
        break;
    }
    return DefaultChildProc(window, message, wParam, lParam);
}

// For windows that need no behaviour of their own. DefaultChildProc picks the right default
// procedure, whether or not the window was made as an MDI child.
LRESULT CALLBACK PlainChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultChildProc(window, message, wParam, lParam);
}


}  // namespace tavrino::demo
