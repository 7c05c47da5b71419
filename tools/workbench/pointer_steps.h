#pragma once
// The workbench's pointer and key steps: a person's mouse through the real cursor, so
// that controls which look for the window under the cursor (WindowFromPoint) see it, and
// keys pressed and released on a named control.
#include <windows.h>

#include <string>

namespace workbench {

class Pointer {
 public:
  explicit Pointer(HWND host) : host_(host) {}

  // Cursor to the centre of `control`, and the move that follows it.
  void Hover(HWND control);
  // Only the cursor to the point (x, y) of `window`'s client area, where a posted click
  // lands, so the control finds the cursor on itself as with a person's click.
  void CursorTo(HWND window, POINT client);
  // Cursor far from every control of the host.
  void Leave();
  // Cursor to `control`, then `button` ("left", "right", "middle" or 1, 2, 4) goes down.
  void Press(HWND control, const std::wstring& button);
  // `button` comes up where the cursor is (on `control` first when one is given); the
  // window holding the mouse capture gets it, as the system would route it.
  void Release(HWND control, const std::wstring& button);
  // `key` ("enter", "space" or a virtual-key code) goes down or up on `control`, which
  // takes the focus first.
  void Key(HWND control, const std::wstring& key, bool down);

 private:
  void BringToFront();
  void Move(POINT screen);
  HWND host_;
  bool front_ = false;
};

}  // namespace workbench
