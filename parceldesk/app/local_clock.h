#pragma once
// The service's timestamps: the local wall clock in whole seconds since 1970, read as if
// it were UTC. PARCELDESK_CLOCK ("YYYY-MM-DD hh:mm:ss") fixes the clock for tests.
#include <cstdint>

namespace parceldesk {

int64_t EpochSecondsNow();

}  // namespace parceldesk
