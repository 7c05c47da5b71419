/*
 * Creates a tab-stop BUTTON window in the container and sets its caption only if the window was
 * made. The button's BN_CLICKED notification becomes the Click event.
 */
#include "push_button.h"

namespace controls {

PushButton::PushButton(Form& form, HWND container, std::wstring name, const Placement& place,
                       bool visible, const std::wstring& caption)
    : Control(form, std::move(name), place, visible) {
  Create(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, container);
  if (window_) SetWindowTextW(window_, caption.c_str());
}

void PushButton::OnNotify(WORD code) {
  if (code == BN_CLICKED) Raise(Click);
}

}  // namespace controls
