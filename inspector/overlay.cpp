#include "inspector/overlay.h"

#include <windows.h>

namespace tavrino {
namespace {

// Painted in this colour, the overlay is see-through; nothing else uses it.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr COLORREF kHitColour = RGB(0, 160, 0);
constexpr COLORREF kMissColour = RGB(220, 0, 0);
constexpr COLORREF kOutlineColour = RGB(255, 255, 255);
constexpr int kArm = 18;        // half the cross's width
constexpr int kCloseTimer = 1;

class AutoDeleteObject {
 public:
  explicit AutoDeleteObject(HGDIOBJ object) : m_object(object) {}
  ~AutoDeleteObject() {
    if (m_object) DeleteObject(m_object);
  }
  AutoDeleteObject(const AutoDeleteObject&) = delete;
  AutoDeleteObject& operator=(const AutoDeleteObject&) = delete;
  HGDIOBJ Get() const { return m_object; }

 private:
  HGDIOBJ m_object;
};

class MarkerWindow {
 public:
  MarkerWindow(const std::vector<OverlayMarker>& markers, POINT origin) : m_markers(markers), m_origin(origin) {}
  MarkerWindow(const MarkerWindow&) = delete;
  MarkerWindow& operator=(const MarkerWindow&) = delete;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<MarkerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      self->m_window = window;
    }
    auto* self = reinterpret_cast<MarkerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->HandleMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
  }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_PAINT: OnPaint(); return 0;
      case WM_TIMER: DestroyWindow(m_window); return 0;
      case WM_NCHITTEST: return HTTRANSPARENT;
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_DESTROY: PostQuitMessage(0); return 0;
      default: return DefWindowProcW(m_window, message, wParam, lParam);
    }
  }

  void OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_window, &paint);
    PaintContent(dc);
    EndPaint(m_window, &paint);
  }

  void PaintContent(HDC dc) {
    RECT client;
    GetClientRect(m_window, &client);
    AutoDeleteObject keyBrush(CreateSolidBrush(kKeyColour));
    FillRect(dc, &client, static_cast<HBRUSH>(keyBrush.Get()));

    AutoDeleteObject font(CreateFontW(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                                      L"ＭＳ Ｐゴシック"));
    const HGDIOBJ oldFont = SelectObject(dc, font.Get());
    for (const auto& marker : m_markers) DrawMarker(dc, marker);
    SelectObject(dc, oldFont);
  }

  // Plain pixels only: anti-aliased edges would blend with the key colour
  // and leave a pink fringe.
  void DrawMarker(HDC dc, const OverlayMarker& marker) {
    const int x = marker.X - m_origin.x;
    const int y = marker.Y - m_origin.y;
    const COLORREF colour = marker.Hit ? kHitColour : kMissColour;
    DrawCross(dc, x, y, 7, kOutlineColour);
    DrawCross(dc, x, y, 3, colour);

    SIZE extent{};
    GetTextExtentPoint32W(dc, marker.Label.c_str(), static_cast<int>(marker.Label.size()), &extent);
    RECT box{x + kArm + 4, y - kArm - 4 - extent.cy, x + kArm + 4 + extent.cx + 10, y - kArm - 4 + 4};
    AutoDeleteObject boxBrush(CreateSolidBrush(colour));
    FillRect(dc, &box, static_cast<HBRUSH>(boxBrush.Get()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, box.left + 5, box.top + 2, marker.Label.c_str(), static_cast<int>(marker.Label.size()));
  }

  static void DrawCross(HDC dc, int x, int y, int width, COLORREF colour) {
    AutoDeleteObject pen(CreatePen(PS_SOLID, width, colour));
    const HGDIOBJ oldPen = SelectObject(dc, pen.Get());
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    MoveToEx(dc, x - kArm, y, nullptr);
    LineTo(dc, x + kArm + 1, y);
    MoveToEx(dc, x, y - kArm, nullptr);
    LineTo(dc, x, y + kArm + 1);
    Ellipse(dc, x - kArm / 2, y - kArm / 2, x + kArm / 2 + 1, y + kArm / 2 + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
  }

  const std::vector<OverlayMarker>& m_markers;
  POINT m_origin;
  HWND m_window = nullptr;
};

}  // namespace

void ShowMarkers(const std::vector<OverlayMarker>& markers, int seconds) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &MarkerWindow::WindowProc;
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
  SetLayeredWindowAttributes(window, kKeyColour, 0, LWA_COLORKEY);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  SetTimer(window, kCloseTimer, static_cast<UINT>(seconds) * 1000u, nullptr);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace tavrino
