/*
 * Wraps one common-controls tooltip window. Create makes it for an owner window and applies the
 * stored maximum width, AddControl registers a control with its caption, and the timing accessors
 * read and write the delays held by the window itself. Captions go in through the ANSI form of the
 * add message, so each is first converted to the ANSI code page. Without a window, adding and the
 * timing calls do nothing or return 0, while SetMaxWidth still stores the width.
 */
#include "more_line_tooltip.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

#include "ansi_codepage.h"
#include "control.h"
#include "text_convert.h"
#include "this_module.h"

namespace controls {
namespace {

// The tool is registered in the record's first, 40-byte form (no lParam, no reserved
// pointer), which every version of the tooltip window accepts.
static_assert(offsetof(TTTOOLINFOA, lParam) == 40);

// Delays travel in the low word of the message parameter and are held to 0..32767; for example,
// 40000 becomes 32767 and -5 becomes 0.
std::int32_t ClampTime(std::int32_t milliseconds) {
  return std::clamp<std::int32_t>(milliseconds, 0, MoreLineToolTip::kLongestTime);
}

}  // namespace

void MoreLineToolTip::Create(HWND parent) {
  // A second Create replaces the window instead of leaving the first one behind.
  Destroy();
  window_.reset(CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                                nullptr, win::ThisModule(), nullptr));
  // The new window gets the stored width, so a width set before Create still takes effect.
  SetMaxWidth(maxWidth_);
}

void MoreLineToolTip::Destroy() {
  window_.reset();
}

void MoreLineToolTip::AddControl(HWND control, const std::wstring& caption, bool centre) {
  if (!window_ || !IsWindow(control)) return;
  const std::string text = ansi::FromUtf16(win::U16(caption));
  TTTOOLINFOA tool{};
  // The version-one size matches the 40-byte layout checked above, so the tooltip reads no lParam
  // or reserved field.
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // TTF_IDISHWND with the handle in uId makes the whole control the tool, and TTF_SUBCLASS lets
  // the tooltip watch the control's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (centre ? TTF_CENTERTIP : 0);
  tool.hwnd = control;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  GetClientRect(control, &tool.rect);
  tool.hinst = nullptr;
  // The tooltip copies the text while handling the add message, so the local string needs to live
  // only until the send returns.
  tool.lpszText = const_cast<char*>(text.c_str());
  SendMessageW(window_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void MoreLineToolTip::AddControl(const Control& control, const std::wstring& caption, bool centre) {
  AddControl(control.Hwnd(), caption, centre);
}

void MoreLineToolTip::SetMaxWidth(std::int32_t width) {
  maxWidth_ = width;
  // The width is stored even without a window, for the next Create to apply.
  if (window_) SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, width);
}

std::int32_t MoreLineToolTip::VisibleTime() const {
  return window_ ? static_cast<std::int32_t>(SendMessageW(window_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)) : 0;
}

void MoreLineToolTip::SetVisibleTime(std::int32_t milliseconds) {
  if (window_) SendMessageW(window_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(ClampTime(milliseconds), 0));
}

std::int32_t MoreLineToolTip::DelayTime() const {
  return window_ ? static_cast<std::int32_t>(SendMessageW(window_, TTM_GETDELAYTIME, TTDT_INITIAL, 0)) : 0;
}

void MoreLineToolTip::SetDelayTime(std::int32_t milliseconds) {
  if (window_) SendMessageW(window_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(ClampTime(milliseconds), 0));
}

}  // namespace controls
