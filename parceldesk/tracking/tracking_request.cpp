/*
 * Builds the request paths for courier detection and the history query, and turns a wall-clock
 * date-time into the epoch seconds both paths carry. The typed number and company code are
 * percent-encoded so that separators in them stay inside their own values.
 */
#include "tracking_request.h"

#include "url_encode.h"

namespace tracking {
namespace {

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Moving January and February to the end of the previous year puts the leap day last, so one
  // formula gives each month's offset from March. For example, 2000-02-29 becomes year 1999, month
  // offset 11, and dayOfYear (153*11+2)/5 + 29 - 1 = 337 + 28 = 365.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

int64_t EpochSeconds(const LocalTime& now) {
  return DaysFromCivil(now.year, now.month, now.day) * 86400 + now.hour * 3600 +
         now.minute * 60 + now.second;
}

std::u16string AutoDetectPath(std::u16string_view number, int64_t epochSeconds) {
  return u"/autonumber/auto?num=" + net::PercentEncodeComponent(number) + u"&" +
         Decimal(epochSeconds);
}

std::u16string QueryPath(std::u16string_view companyCode, std::u16string_view number,
                         int64_t epochSeconds) {
  return u"/query?type=" + net::PercentEncodeComponent(companyCode) +
         u"&postid=" + net::PercentEncodeComponent(number) +
         u"&id=4&valicode=&nooralce=1&sessionid=" + kSessionToken + u"&time=" +
         Decimal(epochSeconds);
}

std::u16string QueryReferer(std::u16string_view host) {
  return u"http://" + std::u16string(host) + u"/frame/app/index2.html";
}

}  // namespace tracking
