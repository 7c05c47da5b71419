#pragma once
// The two requests of a tracking query: courier detection and the history query.
#include <cstdint>
#include <string>
#include <string_view>

namespace tracking {

// A local date-time as the wall clock shows it.
struct LocalTime {
  int year, month, day, hour, minute, second;
};

// Whole seconds from 1970-01-01 00:00:00 to `now`, the local time read as if it were
// UTC (the service expects it so).
int64_t EpochSeconds(const LocalTime& now);

// The session token the service expects with every query.
inline constexpr char16_t kSessionToken[] = u"3G56Z9M27A9U96T5T3U7U8Z65R0J1N23.eqnft28pag";

// "/autonumber/auto?num=NUMBER&EPOCH"; the number percent-encoded.
std::u16string AutoDetectPath(std::u16string_view number, int64_t epochSeconds);

// "/query?type=CODE&postid=NUMBER&id=4&valicode=&nooralce=1&sessionid=TOKEN&time=EPOCH";
// code and number percent-encoded.
std::u16string QueryPath(std::u16string_view companyCode, std::u16string_view number,
                         int64_t epochSeconds);

// The page the service expects as the query's referer.
std::u16string QueryReferer(std::u16string_view host);

}  // namespace tracking
