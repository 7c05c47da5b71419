#pragma once
// Timer: raises Tick every Interval milliseconds while enabled, on the thread that
// made it. Enabling it again does not add a second timer.
#include <windows.h>

#include <functional>

#include "window.h"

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
  win::Window window_;
  // Declared after the window: the timer is killed before its window goes.
  win::WindowTimer running_;
  UINT interval_;
  bool enabled_ = false;
};

}  // namespace controls
