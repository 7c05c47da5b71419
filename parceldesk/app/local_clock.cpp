/*
 * Provides the current local time as epoch seconds, taken from the system clock unless an
 * environment variable fixes it.
 */
#include "local_clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tracking_request.h"

namespace parceldesk {
namespace {

tracking::LocalTime LocalNow() {
  if (const char* fixed = std::getenv("PARCELDESK_CLOCK")) {
    tracking::LocalTime t{};
    // All six fields must parse; otherwise the real clock is used.
    if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second) == 6) {
      return t;
    }
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

int64_t EpochSecondsNow() { return tracking::EpochSeconds(LocalNow()); }

}  // namespace parceldesk
