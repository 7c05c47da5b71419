#pragma once
// Owners for windows and window timers, counted while held.
#include <windows.h>

#include "counted_owner.h"

namespace win {

struct WindowDestroyer {
  static bool Valid(HWND window) { return window != nullptr; }
  // A child or owned window may already have gone with its parent or owner.
  void operator()(HWND window) const {
    if (IsWindow(window)) DestroyWindow(window);
  }
};
// A window we created. When the system destroys it first (its WM_NCDESTROY), the
// holder calls release() so it is neither counted nor destroyed again.
class Window : public CountedOwner<HWND, WindowDestroyer, live::Kind::kWindow> {
 public:
  using CountedOwner::CountedOwner;
  // The kit hands its windows to Win32 calls everywhere, as plain handles.
  operator HWND() const { return get(); }
};

// A timer of a window (SetTimer with a window and an id): killed when the owner goes.
class WindowTimer {
 public:
  WindowTimer() = default;
  WindowTimer(HWND window, UINT_PTR id, UINT interval) {
    if (window && SetTimer(window, id, interval, nullptr)) {
      window_ = window;
      id_ = id;
      live::Add(live::Kind::kTimer, 1);
    }
  }
  WindowTimer(WindowTimer&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), id_(other.id_) {}
  WindowTimer& operator=(WindowTimer&& other) noexcept {
    if (this != &other) {
      Kill();
      window_ = std::exchange(other.window_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;
  ~WindowTimer() { Kill(); }

  explicit operator bool() const { return window_ != nullptr; }

  void Kill() {
    if (!window_) return;
    // A timer dies with its window; killing it there again is harmless.
    KillTimer(std::exchange(window_, nullptr), id_);
    live::Add(live::Kind::kTimer, -1);
  }

 private:
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
};

}  // namespace win
