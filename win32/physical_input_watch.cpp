#include "win32/physical_input_watch.h"

namespace tavrino {
namespace {

// Setting up takes a thread, a window and a hook: milliseconds. A system
// that has not done it in a second is not going to; the link then watches
// as it did before this watch.
constexpr DWORD kStartTimeoutMs = 1000;
// The thread ends as soon as it reads its quit message.
constexpr DWORD kStopTimeoutMs = 1000;
constexpr wchar_t kSinkClass[] = L"TavrinoLink.InputSink";
// Asks the watch's thread to take in every key the system has queued for it.
constexpr UINT kSyncMessage = WM_APP + 1;
// A round trip to a thread that only waits for messages: microseconds. A
// watch that has not answered in this long answers with what it has counted.
constexpr DWORD kSyncTimeoutMs = 100;

// The hook and the window procedure run on the watch's thread, and only there.
thread_local Win32PhysicalInputWatch* t_watch = nullptr;

}  // namespace

bool Win32PhysicalInputWatch::Start() {
  if (m_thread) return m_watching;
  m_keyPresses = 0;
  m_buttonPresses = 0;
  m_pointerMoves = 0;
  m_watching = false;
  if (!m_ready.Get() || !::ResetEvent(m_ready.Get())) return false;
  m_thread = ::CreateThread(nullptr, 0, ThreadMain, this, 0, &m_threadId);
  if (!m_thread) return false;
  if (::WaitForSingleObject(m_ready.Get(), kStartTimeoutMs) != WAIT_OBJECT_0 || !m_watching) {
    Stop();
    return false;
  }
  return true;
}

void Win32PhysicalInputWatch::Stop() {
  if (!m_thread) return;
  // Posted until it is read: the thread may not have its queue yet.
  const DWORD until = ::GetTickCount() + kStopTimeoutMs;
  do {
    ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
  } while (::WaitForSingleObject(m_thread, 5) == WAIT_TIMEOUT &&
           static_cast<std::int32_t>(until - ::GetTickCount()) > 0);
  ::CloseHandle(m_thread);
  m_thread = nullptr;
  m_threadId = 0;
  m_watching = false;
}

// A key is queued for the watch's window the moment the system queues it for
// Tavrino (a mouse event is counted by the hook before it is queued at all):
// once the watch has taken in what is queued, every key that could reach
// Tavrino before the link's next input is counted.
PhysicalInputCounts Win32PhysicalInputWatch::Seen() {
  if (!m_watching) return {};
  if (::ResetEvent(m_synced.Get()) && ::PostThreadMessageW(m_threadId, kSyncMessage, 0, 0)) {
    ::WaitForSingleObject(m_synced.Get(), kSyncTimeoutMs);
  }
  return {m_keyPresses.load(), m_buttonPresses.load(), m_pointerMoves.load()};
}

std::vector<std::uint8_t> Win32PhysicalInputWatch::HeldKeys() {
  std::vector<std::uint8_t> held;
  for (int key = 0x01; key <= 0xFE; ++key) {
    if (::GetAsyncKeyState(key) < 0) held.push_back(static_cast<std::uint8_t>(key));
  }
  return held;
}

DWORD WINAPI Win32PhysicalInputWatch::ThreadMain(void* watch) {
  static_cast<Win32PhysicalInputWatch*>(watch)->Watch();
  return 0;
}

void Win32PhysicalInputWatch::Watch() {
  t_watch = this;
  MSG message;
  // The thread's queue, before anyone is told to post to it.
  ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSW sinkClass{};
  sinkClass.lpfnWndProc = SinkProcedure;
  sinkClass.hInstance = instance;
  sinkClass.lpszClassName = kSinkClass;
  ::RegisterClassW(&sinkClass);  // fails harmlessly when a watch before registered it
  OwnedWindow sink(::CreateWindowExW(0, kSinkClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr));
  RAWINPUTDEVICE keyboard{0x01, 0x06, RIDEV_INPUTSINK, sink.Get()};  // generic desktop, keyboard
  const bool keys = sink.Get() && ::RegisterRawInputDevices(&keyboard, 1, sizeof keyboard);
  const HHOOK hook = ::SetWindowsHookExW(WH_MOUSE_LL, MouseHook, instance, 0);
  m_watching = keys && hook;
  ::SetEvent(m_ready.Get());
  if (m_watching) {
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == nullptr && message.message == kSyncMessage) {
        // Raw input comes after posted messages: taken in here, in order.
        while (::PeekMessageW(&message, sink.Get(), WM_INPUT, WM_INPUT, PM_REMOVE)) ::DispatchMessageW(&message);
        ::SetEvent(m_synced.Get());
        continue;
      }
      ::DispatchMessageW(&message);
    }
  }
  if (hook) ::UnhookWindowsHookEx(hook);
  if (keys) {
    RAWINPUTDEVICE remove{0x01, 0x06, RIDEV_REMOVE, nullptr};
    ::RegisterRawInputDevices(&remove, 1, sizeof remove);
  }
  t_watch = nullptr;
}

// Decides nothing but what the system says: injected or from a device. The
// link's own presses come injected; so do other programs' SendInput.
LRESULT CALLBACK Win32PhysicalInputWatch::MouseHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && t_watch) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    if ((event->flags & (LLMHF_INJECTED | LLMHF_LOWER_IL_INJECTED)) == 0) {
      switch (message) {
        case WM_MOUSEMOVE:
          ++t_watch->m_pointerMoves;
          break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
          ++t_watch->m_buttonPresses;
          break;
        default:
          break;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK Win32PhysicalInputWatch::SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT && t_watch) t_watch->OnRawInput(reinterpret_cast<HRAWINPUT>(lParam));
  // WM_INPUT too: the system frees the input's data there.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void Win32PhysicalInputWatch::OnRawInput(HRAWINPUT input) {
  RAWINPUT data{};
  UINT size = sizeof data;
  if (::GetRawInputData(input, RID_INPUT, &data, &size, sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) return;
  if (data.header.dwType != RIM_TYPEKEYBOARD || data.header.hDevice == nullptr) return;
  // 0xFF: the extra half of a key that sends two codes (Pause, Print Screen).
  if ((data.data.keyboard.Flags & RI_KEY_BREAK) == 0 && data.data.keyboard.VKey != 0xFF) ++m_keyPresses;
}

}  // namespace tavrino
