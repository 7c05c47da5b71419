#pragma once
// Measures how long the user-interface thread stays away from its message loop: a
// timer ticks every few milliseconds wherever messages are dispatched (the host's loop
// or a plug-in's wait), and the longest gap between two ticks is input the user could
// not get through.
#include <windows.h>

namespace workbench {

class StallProbe {
 public:
  StallProbe();
  ~StallProbe();
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  double LongestMs() const;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  UINT_PTR timer_ = 0;
};

}  // namespace workbench
