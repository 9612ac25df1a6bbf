/*
 * Turns the command line into an Options record. Three maps tie option names to fields of `o`:
 * texts and numbers take the next argument as their value, flags take none and become true. One
 * pass writes straight into those fields, so an option not given keeps its default and a repeated
 * one its last value. A bad argument makes the result false but doesn't stop the pass.
 */
#include "demo/options.h"

#include <windows.h>

#include <shellapi.h>

#include <map>

namespace tavrino::demo {

bool ParseOptions(Options& o)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) {
        return false;
    }
    const std::map<std::wstring, std::wstring*> texts = {
        {L"--log", &o.logPath}, {L"--main-class", &o.mainClass}, {L"--main-caption", &o.mainCaption},
        {L"--menu-class", &o.menuClass}, {L"--menu-caption", &o.menuCaption},
        {L"--search-class", &o.searchClass}, {L"--search-caption", &o.searchCaption},
        {L"--record-class", &o.recordClass}, {L"--panel-class", &o.panelClass},
        {L"--stray-key", &o.strayKey}, {L"--record-over", &o.recordOver}, {L"--show", &o.show},
        {L"--release-file", &o.releasePath}, {L"--tel-class", &o.telClass},
    };
    const std::map<std::wstring, int*> numbers = {
        {L"--menus", &o.menus}, {L"--menu-grandchildren", &o.menuGrandchildren},
        {L"--busy-ms", &o.busyMs}, {L"--hang-at-start", &o.hangAtStartMs}, {L"--hang-after-char", &o.hangAfterChar},
        {L"--hang-ms", &o.hangMs}, {L"--lose-char", &o.loseChar}, {L"--tel-max-length", &o.telMaxLength},
        {L"--stray-key-after-char", &o.strayKeyAfterChar}, {L"--slow-search", &o.slowSearchMs},
        {L"--search-late-ms", &o.searchLateMs},
        {L"--x", &o.x}, {L"--y", &o.y}, {L"--width", &o.width}, {L"--height", &o.height},
        {L"--tel-read-hang", &o.telReadHangMs},
    };
    const std::map<std::wstring, bool*> flags = {
        {L"--open-search", &o.openSearch}, {L"--no-mdi-client", &o.noMdiClient},
        {L"--menu-button-noop", &o.menuButtonNoop}, {L"--topmost", &o.topMost}, {L"--menu-on-f2", &o.menuOnF2},
        {L"--close-search-after-clear", &o.closeSearchAfterClear}, {L"--modal-box", &o.modalBox},
        {L"--presses-as-received", &o.pressesAsReceived}, {L"--moved-layout", &o.movedLayout}, {L"--record-stays-in-front", &o.recordStaysInFront},
        {L"--tel-format", &o.telFormat},
    };
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // A value is taken as it stands, even if it looks like an option: "--log --x 5" sets
        // logPath to "--x" and then fails on "5".
        if (const auto f = flags.find(arg); f != flags.end()) {
            *f->second = true;
        } else if (const auto t = texts.find(arg); t != texts.end() && i + 1 < argc) {
            *t->second = argv[++i];
        } else if (const auto n = numbers.find(arg); n != numbers.end() && i + 1 < argc) {
            *n->second = _wtoi(argv[++i]);
        } else {
            // Reached by an unknown name, and by a text or number option that comes last and so
            // has no value.
            ok = false;
        }
    }
    // One block holds the array and its strings; the texts were copied into `o` during the pass.
    LocalFree(argv);
    // A hang after a character needs its length.
    return ok && (o.hangAfterChar <= 0 || o.hangMs > 0);
}

}  // namespace tavrino::demo
