/*
 * Draws crosses and labels over the whole desktop for a fixed time. ShowMarkers creates one window
 * the size of the virtual screen, hands it the markers and runs a message loop on the calling
 * thread. Painting fills the window with the key colour, which the system leaves out, and draws
 * each marker on top. The timer destroys the window, its destruction posts the quit message, and
 * that ends the loop and lets ShowMarkers return.
 */
#include "inspector/overlay.h"

#include <windows.h>

#include "win32/fonts.h"
#include "win32/handles.h"
#include "win32/message_loop.h"
#include "win32/window_proc.h"

namespace tavrino {
namespace {

// Painted in this colour, the overlay is see-through; nothing else uses it.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr COLORREF kHitColour = RGB(0, 160, 0);
constexpr COLORREF kMissColour = RGB(220, 0, 0);
constexpr COLORREF kOutlineColour = RGB(255, 255, 255);
// The cross reaches this many pixels from its centre each way; the circle and the label box are
// placed from it too.
constexpr int kArm = 18;        // half the cross's width
constexpr int kCloseTimer = 1;

class MarkerWindow {
 public:
  // Keeps a reference to the markers, not a copy, so the vector must outlive the window.
  // ShowMarkers ensures this by returning only after its loop has ended.
  MarkerWindow(const std::vector<OverlayMarker>& markers, POINT origin) : m_markers(markers), m_origin(origin) {}
  MarkerWindow(const MarkerWindow&) = delete;
  MarkerWindow& operator=(const MarkerWindow&) = delete;

 private:
  friend LRESULT CALLBACK tavrino::ForwardingWindowProc<MarkerWindow>(HWND, UINT, WPARAM, LPARAM);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: OnPaint(); return 0;
      // There is a single timer, so its id is not checked. DestroyWindow sends WM_DESTROY before
      // it returns, which posts the quit message.
      case WM_TIMER: DestroyWindow(m_hwnd); return 0;
      // Hit tests pass through to what lies beneath, and the next case refuses activation, so the
      // user can go on working under the markers.
      case WM_NCHITTEST: return HTTRANSPARENT;
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_DESTROY: PostQuitMessage(0); return 0;
      default: return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
  }

  void OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hwnd, &paint);
    PaintContent(dc);
    EndPaint(m_hwnd, &paint);
  }

  void PaintContent(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    GdiObject<HBRUSH> keyBrush(CreateSolidBrush(kKeyColour));
    FillRect(dc, &client, keyBrush.Get());

    // The font is declared before its selection, so the selection is undone first when the scope
    // ends; GDI objects should not be deleted while a device context still uses them.
    GdiObject<HFONT> font(CreateUiFont(18, FW_BOLD, NONANTIALIASED_QUALITY));
    const ScopedSelectObject selectedFont(dc, font.Get());
    for (const auto& marker : m_markers) DrawMarker(dc, marker);
  }

  // Plain pixels only: anti-aliased edges would blend with the key colour
  // and leave a pink fringe.
  void DrawMarker(HDC dc, const OverlayMarker& marker) {
    // Markers are in screen coordinates, the device context in client ones. With a monitor to the
    // left, origin.x may be -1920, and a marker at X = -100 is drawn at 1820.
    const int x = marker.X - m_origin.x;
    const int y = marker.Y - m_origin.y;
    const COLORREF colour = marker.Hit ? kHitColour : kMissColour;
    // The wide white cross goes first and the narrow coloured one over it, which leaves a white
    // rim of two pixels on each side, visible on any background.
    DrawCross(dc, x, y, 7, kOutlineColour);
    DrawCross(dc, x, y, 3, colour);

    SIZE extent{};
    GetTextExtentPoint32W(dc, marker.Label.c_str(), static_cast<int>(marker.Label.size()), &extent);
    // The box sits to the upper right of the cross, with 5 pixels beside the text and 2 above and
    // below. For a marker at (500, 300) and a text of 100 by 20 it spans 522 to 632 across and 258
    // to 282 down.
    RECT box{x + kArm + 4, y - kArm - 4 - extent.cy, x + kArm + 4 + extent.cx + 10, y - kArm - 4 + 4};
    GdiObject<HBRUSH> boxBrush(CreateSolidBrush(colour));
    FillRect(dc, &box, boxBrush.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, box.left + 5, box.top + 2, marker.Label.c_str(), static_cast<int>(marker.Label.size()));
  }

  static void DrawCross(HDC dc, int x, int y, int width, COLORREF colour) {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, colour));
    const ScopedSelectObject selectedPen(dc, pen.Get());
    // The hollow brush keeps Ellipse from filling the circle, so the control being marked stays
    // visible inside it.
    const ScopedSelectObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
    MoveToEx(dc, x - kArm, y, nullptr);
    // LineTo leaves out its end point and Ellipse its right and bottom edges; the + 1 makes both
    // sides equally long.
    LineTo(dc, x + kArm + 1, y);
    MoveToEx(dc, x, y - kArm, nullptr);
    LineTo(dc, x, y + kArm + 1);
    Ellipse(dc, x - kArm / 2, y - kArm / 2, x + kArm / 2 + 1, y + kArm / 2 + 1);
  }

  const std::vector<OverlayMarker>& m_markers;
  POINT m_origin;
  HWND m_hwnd = nullptr;
};

}  // namespace

void ShowMarkers(const std::vector<OverlayMarker>& markers, int seconds) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ForwardingWindowProc<MarkerWindow>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = kOverlayClassName;
  RegisterClassExW(&windowClass);

  // The virtual screen: every monitor, also those left of or above the primary.
  const POINT origin{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);

  MarkerWindow markerWindow(markers, origin);
  const HWND window = CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kOverlayClassName,
      L"TavrinoLinkCheck", WS_POPUP, origin.x, origin.y, width, height, nullptr, nullptr, instance, &markerWindow);
  if (!window) return;
  // A layered window is not shown until its attributes are set, so this comes before ShowWindow.
  // With LWA_COLORKEY alone, the alpha argument of 0 is ignored.
  SetLayeredWindowAttributes(window, kKeyColour, 0, LWA_COLORKEY);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  // The timer takes milliseconds: the longest time ParseOptions allows, 3600 seconds, becomes
  // 3,600,000, which fits a UINT.
  SetTimer(window, kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);
  RunMessageLoop();
}

}  // namespace tavrino
