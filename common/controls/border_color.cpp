#include "border_color.h"

#include "gdi.h"

namespace controls {
namespace {

COLORREF g_borderColor = 0;

void DrawFrame(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return;
  const RECT frame{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  win::WindowDc dc(window, true);
  if (!dc.Get()) return;
  win::Brush brush(CreateSolidBrush(g_borderColor));
  FrameRect(dc.Get(), &frame, brush.get());
}

WNDPROC OriginalProc(HWND window) {
  return reinterpret_cast<WNDPROC>(GetPropW(window, kOrigProcProperty));
}

// Unicode throughout: an ANSI subclass would pass every text message through the
// ANSI code page and lose the characters it lacks.
LRESULT CALLBACK BorderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return 0;
  const WNDPROC original = OriginalProc(window);
  if (!original) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_DESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
    RemovePropW(window, kOrigProcProperty);
    return result;
  }
  const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
  // A hidden window (also one whose drawing is held off for a bulk fill) shows no
  // frame; it is drawn again with the first message after it shows.
  if (IsWindowVisible(window)) DrawFrame(window);
  return result;
}

}  // namespace

void SetBorderColor(HWND window, COLORREF color) {
  g_borderColor = color;
  if (!window || !IsWindow(window) || GetPropW(window, kOrigProcProperty)) return;
  const LONG_PTR previous =
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BorderWndProc));
  if (previous) SetPropW(window, kOrigProcProperty, reinterpret_cast<HANDLE>(previous));
}

COLORREF BorderColor() { return g_borderColor; }

}  // namespace controls
