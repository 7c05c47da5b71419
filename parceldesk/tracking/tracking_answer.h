#pragma once
// Reading the service's detection and query answers with marker searches.
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

// The first company code of a detection answer; empty when none was detected (also
// for a failure text in place of an answer).
std::u16string FirstCompanyCode(std::u16string_view answer);

// Every company code of a detection answer, in answer order (the code after each
// "comCode" key); at most the first net::kMostListEntries of them.
std::vector<std::u16string> CompanyCodes(std::u16string_view answer);

// What follows the header line in the result box: for an answer whose message is
// "ok", one line (CR LF, time, two spaces, context without ASCII spaces) per history
// item in answer order, for at most the first net::kMostListEntries items; otherwise CR LF and the error line with the status and message
// the answer carries (empty when absent).
std::u16string HistoryText(std::u16string_view answer);

}  // namespace tracking
