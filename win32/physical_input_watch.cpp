#include "win32/physical_input_watch.h"

namespace tavrino {
namespace {

// Setting up takes a thread and a window: milliseconds. A system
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

// The window procedure runs on the watch's thread, and only there.
thread_local Win32PhysicalInputWatch* t_watch = nullptr;

}  // namespace

bool Win32PhysicalInputWatch::Start() {
  if (m_thread) return m_watching;
  m_keyPresses = 0;
  m_buttonPresses = 0;
  m_injectedButtonPresses = 0;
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

PhysicalInputCounts Win32PhysicalInputWatch::Seen() {
  if (!m_watching) return {};
  return {m_keyPresses.load(), m_buttonPresses.load(), m_pointerMoves.load(), m_injectedButtonPresses.load()};
}

// A key is queued for the watch's window the moment the system queues it for
// Tavrino, and so is a mouse event:
// once the watch has taken in what is queued, every key that could reach
// Tavrino before the link's next press is counted.
void Win32PhysicalInputWatch::TakeInQueued() {
  if (!m_watching) return;
  if (::ResetEvent(m_synced.Get()) && ::PostThreadMessageW(m_threadId, kSyncMessage, 0, 0)) {
    ::WaitForSingleObject(m_synced.Get(), kSyncTimeoutMs);
  }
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
  // Generic desktop: the keyboard, the mouse.
  RAWINPUTDEVICE devices[2] = {{0x01, 0x06, RIDEV_INPUTSINK, sink.Get()}, {0x01, 0x02, RIDEV_INPUTSINK, sink.Get()}};
  const bool registered = sink.Get() && ::RegisterRawInputDevices(devices, 2, sizeof devices[0]);
  m_watching = registered;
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
  if (registered) {
    RAWINPUTDEVICE remove[2] = {{0x01, 0x06, RIDEV_REMOVE, nullptr}, {0x01, 0x02, RIDEV_REMOVE, nullptr}};
    ::RegisterRawInputDevices(remove, 2, sizeof remove[0]);
  }
  t_watch = nullptr;
}

LRESULT CALLBACK Win32PhysicalInputWatch::SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INPUT && t_watch) t_watch->OnRawInput(reinterpret_cast<HRAWINPUT>(lParam));
  // WM_INPUT too: the system frees the input's data there.
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Decides nothing but what the system says: from a device, or injected (no
// device named).
void Win32PhysicalInputWatch::OnRawInput(HRAWINPUT input) {
  RAWINPUT data{};
  UINT size = sizeof data;
  if (::GetRawInputData(input, RID_INPUT, &data, &size, sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) return;
  const bool injected = data.header.hDevice == nullptr;
  if (data.header.dwType == RIM_TYPEKEYBOARD) {
    // 0xFF: the extra half of a key that sends two codes (Pause, Print Screen).
    if (!injected && (data.data.keyboard.Flags & RI_KEY_BREAK) == 0 && data.data.keyboard.VKey != 0xFF) ++m_keyPresses;
    return;
  }
  if (data.header.dwType != RIM_TYPEMOUSE) return;
  const RAWMOUSE& mouse = data.data.mouse;
  constexpr USHORT kDowns = RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_RIGHT_BUTTON_DOWN | RI_MOUSE_MIDDLE_BUTTON_DOWN |
                            RI_MOUSE_BUTTON_4_DOWN | RI_MOUSE_BUTTON_5_DOWN;
  constexpr USHORT kWheels = RI_MOUSE_WHEEL | 0x0800;  // RI_MOUSE_HWHEEL
  for (USHORT flags = mouse.usButtonFlags & (kDowns | kWheels); flags != 0; flags &= flags - 1) {
    ++(injected ? m_injectedButtonPresses : m_buttonPresses);
  }
  const bool moved = (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0 || mouse.lLastX != 0 || mouse.lLastY != 0;
  if (!injected && moved) ++m_pointerMoves;
}

}  // namespace tavrino
