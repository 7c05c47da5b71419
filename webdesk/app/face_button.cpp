/*
 * A skinned caption button. It is a panel-class child window that paints only the first of its
 * skin's five frames, stretched over its client area, or paints plain white when it has no skin.
 * It also reports mouse moves through the MouseMove callback in twips.
 */
#include "face_button.h"

#include <windowsx.h>

#include "form.h"
#include "gdi.h"
#include "panel_class.h"
#include "twips.h"

namespace webdesk {

FaceButton::FaceButton(controls::Form& form, HWND container, std::wstring name,
                       const controls::Placement& place)
    : Control(form, std::move(name), place, true) {
  Create(controls::PanelClass(), 0, 0, container);
}

void FaceButton::SetBackPicture(controls::PicturePtr skin) {
  skin_ = std::move(skin);
  // Invalidates with erase so the new skin shows at once. Before the window exists the skin is
  // only stored.
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void FaceButton::Paint() {
  const win::PaintDc paint(window_);
  RECT client{};
  GetClientRect(window_, &client);
  if (!skin_) {
    FillRect(paint.Get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return;
  }
  const win::MemoryDc source(CreateCompatibleDC(paint.Get()));
  const win::SelectGuard select(source.get(), skin_->Handle());
  SetStretchBltMode(paint.Get(), COLORONCOLOR);
  // Width() / 5 picks the first frame, for example 27 of a 135-pixel skin.
  StretchBlt(paint.Get(), 0, 0, client.right, client.bottom, source.get(), 0, 0, skin_->Width() / 5,
             skin_->Height(), SRCCOPY);
}

LRESULT FaceButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_PAINT:
      handled = true;
      Paint();
      return 0;
    case WM_ERASEBKGND:
      handled = true;
      // Returning 1 marks the background as erased, so only Paint draws the window.
      return 1;
    case WM_MOUSEMOVE:
      // Mouse moves are not reported while the owning form is closing.
      if (MouseMove && !Owner().Closing()) {
        // The MK_ flags are summed, so left plus right gives 3.
        const int button = ((wParam & MK_LBUTTON) ? 1 : 0) + ((wParam & MK_RBUTTON) ? 2 : 0) +
                           ((wParam & MK_MBUTTON) ? 4 : 0);
        const int shift = ((wParam & MK_SHIFT) ? 1 : 0) + ((wParam & MK_CONTROL) ? 2 : 0);
        // Copies the callback before calling it, so a handler that reassigns MouseMove does not
        // destroy the callable that is still running.
        const auto running = MouseMove;
        running(button, shift, controls::TwipsX(GET_X_LPARAM(lParam)), controls::TwipsY(GET_Y_LPARAM(lParam)));
      }
      return 0;
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

}  // namespace webdesk
