/*
 * Keeps the module-wide count of exceptions stopped at boundaries, updated atomically.
 */
#include "boundary.h"

#include <atomic>

namespace win {
namespace {
std::atomic<long> g_stopped{0};
}  // namespace

long FaultsStopped() { return g_stopped.load(); }

void NoteFaultStopped() noexcept { ++g_stopped; }

}  // namespace win
