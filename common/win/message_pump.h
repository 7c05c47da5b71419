#pragma once
// Keeping the user interface alive while a routine waits: pending messages are
// dispatched on the waiting thread, so input, timers and host calls run nested.
#include <windows.h>

namespace win {

// Dispatches every message pending for this thread. Returns false when WM_QUIT was
// among them; it is posted again so that the outermost loop still sees it.
bool PumpPendingMessages();

// Blocks until a message arrives for this thread or `milliseconds` pass.
void WaitForMessage(DWORD milliseconds);

}  // namespace win
