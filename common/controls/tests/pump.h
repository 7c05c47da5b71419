#pragma once
// Dispatches this thread's messages for a while, as a host's loop would.
#include <windows.h>

namespace controls::testing {

inline void Pump(int milliseconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  while (static_cast<long>(end - GetTickCount()) > 0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(1);
  }
}

}  // namespace controls::testing
