#pragma once
// The message loop a host would run, for tests that drive windows on their own thread:
// timers, posted input and nested calls arrive only while messages are dispatched.
#include <windows.h>

namespace test_support {

// Translates and dispatches every message waiting for this thread.
inline void PumpPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

namespace detail {
inline bool Passed(DWORD end) { return static_cast<long>(end - GetTickCount()) <= 0; }
inline void AwaitMessage() { MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT); }
}  // namespace detail

// Keeps dispatching for `milliseconds`, as a host idles between events.
inline void Pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  do {
    PumpPending();
    detail::AwaitMessage();
  } while (!detail::Passed(end));
}

// Dispatches until `done` holds; false when `capMilliseconds` pass first. The cap only
// keeps a broken build from hanging: no outcome depends on how fast the machine is.
template <typename Condition>
bool PumpUntil(Condition done, DWORD capMilliseconds = 20000) {
  const DWORD end = GetTickCount() + capMilliseconds;
  for (;;) {
    PumpPending();
    if (done()) return true;
    if (detail::Passed(end)) return false;
    detail::AwaitMessage();
  }
}

}  // namespace test_support
