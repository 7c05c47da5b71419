/*
 * Drives the plug-in the way a person would: the real cursor moves with SetCursorPos, and button
 * and key messages are posted to the control. The host is made topmost once, before the first
 * pointer step. Press and Release parse the button name into its down and up messages, and Key
 * focuses the control before posting.
 */
#include "pointer_steps.h"

#include <stdexcept>

#include "command_line.h"
#include "text_convert.h"

namespace workbench {
namespace {

struct Button {
  UINT down;
  UINT up;
  WPARAM held;
};

Button ParseButton(const std::wstring& name) {
  // An empty name means the left button.
  if (name.empty() || name == L"left" || name == L"1") return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
  if (name == L"right" || name == L"2") return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
  if (name == L"middle" || name == L"4") return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
  throw std::invalid_argument("a mouse button is left, right or middle, not " + win::ToUtf8(name));
}

UINT ParseKey(const std::wstring& key) {
  if (key == L"enter") return VK_RETURN;
  if (key == L"space") return VK_SPACE;
  const long code = ParseNumber(key, "key code");
  // Virtual-key codes run from 1 to 254, so 0 and anything above 254 are refused.
  if (code <= 0 || code > 0xFE) throw std::invalid_argument("a key code is 1 to 254");
  return static_cast<UINT>(code);
}

POINT CentreOnScreen(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  // For example, a window at (100, 200)-(180, 224) gives (140, 212).
  return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

LPARAM ClientPoint(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

}  // namespace

// Other programs' windows on the same desktop must not come between the cursor and the
// plug-in.
void Pointer::BringToFront() {
  if (front_) return;
  front_ = true;
  SetWindowPos(host_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The system sends the window under the cursor (or holding the capture) its move
// message for a moved cursor, as for a person's mouse.
void Pointer::Move(POINT screen) { SetCursorPos(screen.x, screen.y); }

void Pointer::Hover(HWND control) {
  BringToFront();
  Move(CentreOnScreen(control));
}

void Pointer::CursorTo(HWND window, POINT client) {
  BringToFront();
  ClientToScreen(window, &client);
  SetCursorPos(client.x, client.y);
}

void Pointer::Leave() {
  BringToFront();
  // Just outside the host window's bottom right corner: over no control of it.
  RECT area{};
  GetWindowRect(host_, &area);
  const POINT outside{area.right + 40, area.bottom + 40};
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Suppose the host's right edge is at 1900 on a 1920-pixel screen: x + 40 falls off the screen.
  // x then falls back to 40 left of the window's left side, or to the last column when the window
  // starts within 40 pixels of the left edge.
  Move({outside.x < screenWidth ? outside.x : area.left > 40 ? area.left - 40 : screenWidth - 1,
        outside.y < screenHeight ? outside.y : area.top > 40 ? area.top - 40 : screenHeight - 1});
}

void Pointer::Press(HWND control, const std::wstring& button) {
  const Button b = ParseButton(button);
  Hover(control);
  POINT at{};
  GetCursorPos(&at);
  // The point comes from the cursor's actual position, converted to the control's client
  // coordinates, so the message carries where the cursor landed.
  PostMessageW(control, b.down, b.held, ClientPoint(control, at));
}

void Pointer::Release(HWND control, const std::wstring& button) {
  const Button b = ParseButton(button);
  if (control) Hover(control);
  POINT at{};
  GetCursorPos(&at);
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(at);
  // wParam reports no button held, since this button has just come up.
  if (target) PostMessageW(target, b.up, 0, ClientPoint(target, at));
}

void Pointer::Key(HWND control, const std::wstring& key, bool down) {
  const UINT code = ParseKey(key);
  SetForegroundWindow(host_);
  if (GetFocus() != control) SetFocus(control);
  PostMessageW(control, down ? WM_KEYDOWN : WM_KEYUP, code, down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

}  // namespace workbench
