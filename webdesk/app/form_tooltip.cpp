/*
 * Wraps one common-controls tooltip window. The wrapping width is kept in a field, so a width set
 * before Create is applied when the window is made. The display times live only in the window:
 * without one they read 0 and writes are dropped.
 */
#include "form_tooltip.h"

#include <commctrl.h>

#include <algorithm>

#include "server_module.h"

namespace webdesk {
namespace {
// Keeps values within a positive 16-bit word for MAKELPARAM, so 40000 becomes 32767 and -5 becomes
// 0.
long Clamp(long milliseconds) { return std::clamp(milliseconds, 0L, 32767L); }
}  // namespace

void FormToolTip::Create(HWND parent) {
  window_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, com::ModuleHandle(),
                            nullptr);
  SetMaxWidth(maxWidth_);
}

void FormToolTip::Destroy() {
  // IsWindow skips a handle whose window is already destroyed. Resetting the handle lets Create
  // run again.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
}

void FormToolTip::SetMaxWidth(long width) {
  maxWidth_ = width;
  if (window_) SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, width);
}

long FormToolTip::VisibleTime() const {
  return window_ ? static_cast<long>(SendMessageW(window_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)) : 0;
}

void FormToolTip::SetVisibleTime(long milliseconds) {
  if (window_) SendMessageW(window_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(Clamp(milliseconds), 0));
}

long FormToolTip::DelayTime() const {
  return window_ ? static_cast<long>(SendMessageW(window_, TTM_GETDELAYTIME, TTDT_INITIAL, 0)) : 0;
}

void FormToolTip::SetDelayTime(long milliseconds) {
  if (window_) SendMessageW(window_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(Clamp(milliseconds), 0));
}

}  // namespace webdesk
