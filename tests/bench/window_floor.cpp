// bench_window_floor.exe: the least a program can do that starts the way
// TavrinoLink.exe must: an application window of no size that names the
// program on the taskbar, and owned by it a layered window with alpha 0, shown
// and activated; the first activation ends the program. TavrinoLink.exe's
// start beyond this one is what its own code costs.

#include <windows.h>

namespace {

constexpr wchar_t kOwnerClass[] = L"BenchFloorApplication";
constexpr wchar_t kWindowClass[] = L"BenchFloorWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool Register(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (!Register(instance, kOwnerClass, DefWindowProcW) || !Register(instance, kWindowClass, WindowProc)) return 1;
  // TavrinoLink's place and size: the same area of the screen is exposed.
  HWND owner = CreateWindowExW(0, kOwnerClass, L"floor", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 575, 340,
                               0, 0, nullptr, nullptr, instance, nullptr);
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_LAYERED, kWindowClass, L"floor",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 575, 340, 304, 171, owner,
                                nullptr, instance, nullptr);
  if (!owner || !window) return 1;
  SetLayeredWindowAttributes(window, 0, 0, LWA_ALPHA);
  ShowWindow(owner, SW_SHOWNA);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyWindow(owner);
  return 0;
}
