#pragma once
// Where the system calls our code (window, subclass and timer procedures, enumeration
// callbacks, COM entry points) no C++ exception may pass: unwinding through the
// system's frames ends the host's process. Each such entry runs its body through
// AtBoundary, which stops any exception there and answers with a fallback.
#include <exception>
#include <utility>

namespace win {

// How many exceptions were stopped at a boundary in this module so far.
long FaultsStopped();
// Counts one stopped exception.
void NoteFaultStopped() noexcept;

// Runs `body`; when it throws, counts the fault and returns `fallback` instead.
template <class Result, class Body>
Result AtBoundary(Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    NoteFaultStopped();
    return fallback;
  }
}

// The same for a body without a result.
template <class Body>
void AtBoundary(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    NoteFaultStopped();
  }
}

}  // namespace win
