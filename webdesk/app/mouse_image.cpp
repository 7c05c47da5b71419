/*
 * Turns the image's mouse messages into calls to its MouseDown and MouseMove handlers, with the
 * point converted to twips, and then passes each message on to the image's own handling.
 */
#include "mouse_image.h"

#include <windowsx.h>

#include "form.h"
#include "twips.h"

namespace webdesk {

int MouseButtons(WPARAM wParam) {
  return ((wParam & MK_LBUTTON) ? 1 : 0) + ((wParam & MK_RBUTTON) ? 2 : 0) + ((wParam & MK_MBUTTON) ? 4 : 0);
}

LRESULT MouseImage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  const std::function<void(int, float, float)>* event = nullptr;
  int buttons = MouseButtons(wParam);
  if (message == WM_MOUSEMOVE) event = &MouseMove;
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
    event = &MouseDown;
    // A button-down reports only the button that went down, not every button held: WM_RBUTTONDOWN
    // with the left button held gives 2, not 3.
    buttons = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4;
  }
  if (event && *event && !Owner().Closing()) {
    // The handler is copied because it may destroy the image, and its own std::function with it,
    // while it runs.
    const auto running = *event;
    running(buttons, controls::TwipsX(GET_X_LPARAM(lParam)), controls::TwipsY(GET_Y_LPARAM(lParam)));
    // If the handler destroyed the image, nothing more of it is touched and the message counts as
    // handled.
    if (!Alive()) {
      handled = true;
      return 0;
    }
  }
  return controls::Image::OnMessage(message, wParam, lParam, handled);
}

}  // namespace webdesk
