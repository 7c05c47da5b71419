#pragma once
// Runs a piece of work on a thread of its own and waits for it a limited time, so a
// call that waits on another process (a window that stopped answering) holds KeyRelay
// no longer than the limit. Work that misses the limit runs on until it ends or the
// process does; it owns everything it uses.
#include <windows.h>

#include <functional>
#include <optional>

namespace keyrelay {

// The work's result when it ended within `limitMs`; nothing when it did not or no
// thread could be started.
std::optional<bool> RunBounded(std::function<bool()> work, DWORD limitMs);

}  // namespace keyrelay
