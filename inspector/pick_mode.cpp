#include "inspector/pick_mode.h"

#include <windows.h>

#include "inspector/calibration.h"
#include "inspector/calibration_texts.h"
#include "inspector/console_output.h"
#include "inspector/exit_codes.h"
#include "inspector/options.h"
#include "inspector/pick.h"
#include "win32/text.h"

namespace tavrino {
namespace {

constexpr int kPickHotKeyId = 1;
constexpr int kFinishHotKeyId = 2;

// A hot key of this thread: its WM_HOTKEY comes to the thread's queue, and
// the key never reaches the window that has the focus.
class HotKey {
 public:
  HotKey(int id, unsigned virtualKey) : m_id(id) {
    // Held down, a key would pick over and over; Windows Vista does not know
    // MOD_NOREPEAT and refuses it, so it is tried without.
    m_registered = RegisterHotKey(nullptr, id, MOD_NOREPEAT, virtualKey) || RegisterHotKey(nullptr, id, 0, virtualKey);
  }
  ~HotKey() {
    if (m_registered) UnregisterHotKey(nullptr, m_id);
  }
  HotKey(const HotKey&) = delete;
  HotKey& operator=(const HotKey&) = delete;
  bool Registered() const { return m_registered; }

 private:
  int m_id;
  bool m_registered;
};

}  // namespace

int RunPickMode(Uses<WindowTree, WindowState, ProcessFacts, InputState> windows, const LinkSettings& settings) {
  const HotKey pickKey(kPickHotKeyId, kPickKey);
  const HotKey finishKey(kFinishHotKeyId, kFinishKey);
  if (!pickKey.Registered() || !finishKey.Registered()) {
    WriteText(OutputStream::Out, std::string(kPickKeyName) + " キーか " + kFinishKeyName +
                                     " キーをほかのプログラムが使っているため、位置の記録を始められません。\n"
                                     "そのプログラムを終了してから、もう一度実行してください。\n");
    return kExitKeysTaken;
  }
  Calibration calibration(settings);
  WriteText(OutputStream::Out, PickIntroText() + PromptText(calibration.Next()) + "\n");

  const ToUtf8Function toUtf8 = [](const std::string& ansi) { return AnsiToUtf8(ansi); };
  int picks = 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message != WM_HOTKEY) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    if (message.wParam == kFinishHotKeyId) break;
    // The pointer as this DPI-unaware process sees it: scaled as the frames
    // are, so the offsets are in the 96-dpi pixels TavrinoLink clicks in.
    const auto cursor = windows.Get<InputState>().CursorPos();
    if (!cursor) continue;
    const Pick pick = PickAt(windows, settings, *cursor);
    WriteText(OutputStream::Out, FormatPick(pick, ++picks, toUtf8) + TakePick(calibration, pick, toUtf8) + "\n");
  }
  WriteText(OutputStream::Out, PickEndText(picks, calibration));
  return kExitOk;
}

}  // namespace tavrino
