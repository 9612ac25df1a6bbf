/*
 * Runs the main frame window and logs its changes of state. WM_CREATE makes the MDI client that
 * the child screens are placed in, and position changes go through ReportState, which compares
 * them with the values kept in g_demo and logs the differences. Messages not answered here end in
 * DefFrameProcW, which takes the client's handle. Closing sets g_demo.exiting, destroys the window
 * and so posts the quit message.
 */
#include "demo/main_window.h"

#include <string>

#include "demo/demo_state.h"
#include "demo/event_log.h"

namespace tavrino::demo {
namespace {

std::string ShowState(HWND window)
{
    // Visibility is tested first: a hidden window can still be iconic or zoomed, and counts as
    // hidden.
    if (!IsWindowVisible(window)) {
        return "hidden";
    }
    if (IsIconic(window)) {
        return "minimized";
    }
    return IsZoomed(window) ? "maximized" : "normal";
}

}  // namespace

void ReportState(HWND window)
{
    const std::string state = ShowState(window);
    if (state != g_demo.lastShowState) {
        g_demo.lastShowState = state;
        Log("show state=" + state);
    }
    const int topMost = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0;
    // lastTopMost starts at -1, which matches neither state, so the first call logs one.
    if (topMost != g_demo.lastTopMost) {
        g_demo.lastTopMost = topMost;
        Log(std::string("topmost state=") + (topMost ? "on" : "off"));
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!g_demo.options.noMdiClient) {
            CLIENTCREATESTRUCT ccs = {};
            ccs.idFirstChild = 1000;
            g_demo.mdiClient = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                          WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                                          0, 0, window, nullptr, g_demo.instance, &ccs);
            g_demo.names[g_demo.mdiClient] = "mdiclient";
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        if (g_demo.options.show == L"never") {
            // A main window that never comes up, whoever asks.
            reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        ReportState(window);
        // Goes on to DefFrameProcW: the default handling of this message sends WM_SIZE, which
        // gives the client, created 0 by 0, its size.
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
                if (GetWindow(w, GW_OWNER) == g_demo.main && IsWindowVisible(w)) {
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
        // Set before DestroyWindow, which takes the children down before it returns; the search
        // screen reads the flag as it goes.
        g_demo.exiting = true;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefFrameProcW(window, g_demo.mdiClient, message, wParam, lParam);
}

}  // namespace tavrino::demo
