#include "outstanding_work.h"

namespace win {
namespace {
// Only the user-interface thread runs requests, so a plain counter suffices.
long g_outstanding = 0;
}  // namespace

long OutstandingWork() { return g_outstanding; }
OutstandingWorkScope::OutstandingWorkScope() { ++g_outstanding; }
OutstandingWorkScope::~OutstandingWorkScope() { --g_outstanding; }

}  // namespace win
