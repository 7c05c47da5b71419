#pragma once
// MoreLineToolTip: one common-controls tooltip window with a maximum width, which turns
// on wrapping: captions wrap at that width and break at CR LF. Any number of controls
// register with a caption of their own. The window is owned by the window given to
// Create and goes with it; releasing this object leaves it alone.
#include <windows.h>

#include <cstdint>
#include <string>

#include "window.h"

namespace controls {

class Control;

class MoreLineToolTip {
 public:
  static constexpr std::int32_t kDefaultMaxWidth = 300;  // pixels
  static constexpr std::int32_t kLongestTime = 32767;    // milliseconds

  MoreLineToolTip() = default;
  // The window stays with its owner window, which destroys it.
  ~MoreLineToolTip() { window_.release(); }
  MoreLineToolTip(const MoreLineToolTip&) = delete;
  MoreLineToolTip& operator=(const MoreLineToolTip&) = delete;

  // Makes the tooltip window, owned by `parent`, and gives it the maximum width.
  void Create(HWND parent);
  void Destroy();
  HWND Hwnd() const { return window_; }

  // Shows `caption` while the mouse rests on `control`; with `centre` the tip sits
  // centred below it. The control's area is taken now and not followed later.
  void AddControl(HWND control, const std::wstring& caption, bool centre);
  void AddControl(const Control& control, const std::wstring& caption, bool centre);

  // Wrapping width in pixels; kept here and applied by a later Create too.
  std::int32_t MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(std::int32_t width);
  // How long a tip stays up, and how long the mouse rests before one shows; both live
  // in the tooltip window, clamped to 0..32767 on the way in.
  std::int32_t VisibleTime() const;
  void SetVisibleTime(std::int32_t milliseconds);
  std::int32_t DelayTime() const;
  void SetDelayTime(std::int32_t milliseconds);

 private:
  win::Window window_;
  std::int32_t maxWidth_ = kDefaultMaxWidth;
};

}  // namespace controls
