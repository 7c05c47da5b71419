#pragma once
// The outlets of a company search, cut from the service's answer.
#include <string>
#include <string_view>
#include <vector>

#include "live_counts.h"

namespace outlets {

// One outlet, every value exactly as cut from the answer (no unescaping, no trimming);
// the two areas without their HTML tags.
struct OutletRecord {
  std::u16string id;
  std::u16string name;
  std::u16string tel;
  std::u16string url;  // the raw value, quotes included when the service quotes it
  std::u16string xzqFullName;
  std::u16string address;
  std::u16string workArea;
  std::u16string refuseArea;
  // Counts the records alive, so a soak sees a search's results let go.
  live::Counted<live::Kind::kResult> counted{};
};

// The outlets of an answer in answer order. The list after "netList":[ is cut at every
// "address" key, one outlet per piece; each value is the first of its key in the piece,
// so the service's key order matters: a key that stands before "address" in an outlet
// is read from the piece of the outlet before it.
std::vector<OutletRecord> Outlets(std::u16string_view answer);

}  // namespace outlets
