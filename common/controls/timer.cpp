/*
 * Gives each Timer a hidden message-only window of a shared class and drives Tick from the
 * WM_TIMER messages sent to it. The window's user data points back at the Timer, and Proc reads it
 * to find the owner. The destructor clears that pointer, so a late message finds nothing.
 */
#include "timer.h"

#include "boundary.h"
#include "this_module.h"

namespace controls {
namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr wchar_t kTimerClass[] = L"PdTimer";

}  // namespace

Timer::Timer(UINT interval) : interval_(interval) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  // Registering only when the lookup fails lets every later Timer in the module reuse the class.
  if (!GetClassInfoExW(win::ThisModule(), kTimerClass, &cls)) {
    cls.lpfnWndProc = Proc;
    cls.hInstance = win::ThisModule();
    cls.lpszClassName = kTimerClass;
    RegisterClassExW(&cls);
  }
  // A message-only window of its own, so the tick reaches this object and nothing else.
  window_.reset(CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, win::ThisModule(), nullptr));
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Timer::~Timer() {
  running_.Kill();
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;  // a running timer keeps its rhythm
  enabled_ = enabled;
  if (!window_) return;
  if (enabled) {
    running_ = win::WindowTimer(window_, kTimerId, interval_);
  } else {
    running_.Kill();
  }
}

LRESULT CALLBACK Timer::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    auto* timer = reinterpret_cast<Timer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // enabled_ is checked as well, so a tick already queued before SetEnabled(false) is dropped.
    if (timer && timer->enabled_ && timer->Tick) win::AtBoundary([timer] { timer->Tick(); });
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace controls
