#pragma once
// Bounds on what the service's answers may make the apps hold or show. Every answer
// comes from a server on the internet and the apps live inside a 32-bit host: a
// hostile or broken answer must cost a bounded amount of memory and time.
#include <cstddef>
#include <string_view>

namespace net {

// The largest answer body the request helpers accept; a larger one counts as a failed
// request (the caller shows its own hint).
inline constexpr size_t kMostAnswerBytes = 8u * 1024u * 1024u;

// The most entries a list filled from one answer keeps (companies, outlets, company
// codes): the first ones, in answer order.
inline constexpr size_t kMostListEntries = 2000;

// The most characters of one value the service fills into a label, a list entry or the
// telephone box.
inline constexpr size_t kMostValueChars = 1000;

// `text` cut to at most `most` UTF-16 code units, never between the two halves of a
// surrogate pair.
std::u16string_view CutAtCharacter(std::u16string_view text, size_t most);

}  // namespace net
