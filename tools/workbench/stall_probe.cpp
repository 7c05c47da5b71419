/*
 * Tracks the longest gap between ticks of a 5 ms thread timer, which fires only while this thread
 * dispatches messages. Both values live at file scope, so every probe shares them and each new
 * probe resets them.
 */
#include "stall_probe.h"

#include <algorithm>
#include <chrono>

namespace workbench {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_last;
double g_longestMs = 0;

}  // namespace

StallProbe::StallProbe() {
  g_last = Clock::now();
  g_longestMs = 0;
  timer_ = SetTimer(nullptr, 0, 5, &StallProbe::Tick);
}

StallProbe::~StallProbe() {
  if (timer_) KillTimer(nullptr, timer_);
}

double StallProbe::LongestMs() const {
  // Also counts the gap still open since the last tick.
  return std::max(g_longestMs, std::chrono::duration<double, std::milli>(Clock::now() - g_last).count());
}

void CALLBACK StallProbe::Tick(HWND, UINT, UINT_PTR, DWORD) {
  const Clock::time_point now = Clock::now();
  g_longestMs = std::max(g_longestMs, std::chrono::duration<double, std::milli>(now - g_last).count());
  g_last = now;
}

}  // namespace workbench
