#pragma once
// Which characters of a result text turn red: every pair of adjacent characters of the
// keyword text is a keyword, found anywhere in the text by exact comparison.
#include <string_view>
#include <vector>

namespace tracking {

// The words that matter in a tracking history: arrival, departure, signing, delivery.
inline constexpr char16_t kTrackingKeywords[] = u"到达离开已签收人是正在派件";

// 0-based start positions in `text` of every two-character match of a keyword pair,
// in ascending order; each colours the two characters from there. A keyword text of
// fewer than two characters matches nothing.
std::vector<size_t> KeywordPairMatches(std::u16string_view text, std::u16string_view keywords);

}  // namespace tracking
