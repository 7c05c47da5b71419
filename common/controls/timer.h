#pragma once
// Timer: raises Tick every Interval milliseconds while enabled, on the thread that
// made it. Enabling it again does not add a second timer.
#include <windows.h>

#include <functional>

namespace controls {

class Timer {
 public:
  explicit Timer(UINT interval);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  UINT Interval() const { return interval_; }

  std::function<void()> Tick;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  UINT interval_;
  bool enabled_ = false;
};

}  // namespace controls
