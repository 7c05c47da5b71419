#pragma once
// A module-wide count of waits in progress (network requests), which a form reports
// to its host so that a driver can wait until the app has settled.
namespace win {

long OutstandingWork();

// Counts one wait for its lifetime.
class OutstandingWorkScope {
 public:
  OutstandingWorkScope();
  ~OutstandingWorkScope();
  OutstandingWorkScope(const OutstandingWorkScope&) = delete;
  OutstandingWorkScope& operator=(const OutstandingWorkScope&) = delete;
};

}  // namespace win
