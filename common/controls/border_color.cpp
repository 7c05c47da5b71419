#include "border_color.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "boundary.h"
#include "gdi.h"
#include "twips.h"

namespace controls {
namespace {

COLORREF g_borderColor = 0;

// The previous procedure of each framed window, kept in this module's memory. The
// window property only marks a framed window: any program on the desktop can set a
// property on our windows, so its value is never called.
std::vector<std::pair<HWND, WNDPROC>>& Originals() {
  static std::vector<std::pair<HWND, WNDPROC>> originals;
  return originals;
}

void DrawFrame(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return;
  RECT frame{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  win::WindowDc dc(window, true);
  if (!dc.Get()) return;
  win::Brush brush(CreateSolidBrush(g_borderColor));
  // One pixel at 96 dpi, as many as the screen has whole multiples of that.
  for (int ring = 0; ring < LineWidth(); ++ring) {
    FrameRect(dc.Get(), &frame, brush.get());
    InflateRect(&frame, -1, -1);
  }
}

WNDPROC OriginalProc(HWND window) {
  for (const auto& [framed, original] : Originals()) {
    if (framed == window) return original;
  }
  return nullptr;
}

void Forget(HWND window) {
  std::erase_if(Originals(), [window](const auto& entry) { return entry.first == window; });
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
    Forget(window);
    return result;
  }
  const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
  // A hidden window (also one whose drawing is held off for a bulk fill) shows no
  // frame; it is drawn again with the first message after it shows.
  if (IsWindowVisible(window)) win::AtBoundary([window] { DrawFrame(window); });
  return result;
}

}  // namespace

void SetBorderColor(HWND window, COLORREF color) {
  g_borderColor = color;
  if (!window || !IsWindow(window) || OriginalProc(window)) return;
  // Only windows of this process can be subclassed; a foreign one is left alone.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return;
  Originals().reserve(Originals().size() + 1);
  const LONG_PTR previous =
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BorderWndProc));
  if (!previous) return;
  Originals().emplace_back(window, reinterpret_cast<WNDPROC>(previous));
  SetPropW(window, kOrigProcProperty, reinterpret_cast<HANDLE>(previous));
}

COLORREF BorderColor() { return g_borderColor; }

}  // namespace controls
