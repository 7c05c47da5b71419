#pragma once
// The browser form's multi-line tooltip object: one tooltip window owned by the form,
// with a wrapping width and display times. Stands where the kit's multi-line tooltip
// goes once it is available.
#include <windows.h>

namespace webdesk {

class FormToolTip {
 public:
  FormToolTip() = default;
  FormToolTip(const FormToolTip&) = delete;
  FormToolTip& operator=(const FormToolTip&) = delete;

  void Create(HWND parent);
  void Destroy();
  HWND Window() const { return window_; }

  long MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(long width);
  // Milliseconds, kept by the tooltip window; writes are clamped to 0..32767.
  long VisibleTime() const;
  void SetVisibleTime(long milliseconds);
  long DelayTime() const;
  void SetDelayTime(long milliseconds);

 private:
  HWND window_ = nullptr;
  long maxWidth_ = 300;
};

}  // namespace webdesk
