#include "demo/holds.h"

#include <windows.h>

#include "demo/demo_state.h"
#include "demo/event_log.h"

namespace tavrino::demo {
namespace {

// A test holds the demo in a hang, a busy start or a slow search for exactly as
// long as the situation it checks needs: it makes the release file, which ends
// the current hold (the length given is then only its upper bound) and is taken
// away, so that the next hold waits for a release of its own.
bool Released()
{
    const std::wstring& path = g_demo.options.releasePath;
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    DeleteFileW(path.c_str());
    return true;
}

}  // namespace

bool Hold(int ms, const std::function<void()>& pump)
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

}  // namespace tavrino::demo
