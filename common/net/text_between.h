#pragma once
#include <string>
#include <string_view>

namespace net {

// The text between the first `start` marker and the following `end` marker; every
// field extraction from service answers rests on it. Empty when a marker is missing.
//  - start and end given: the end marker is searched from where the start marker
//    begins, so an end marker inside the start marker yields empty;
//  - start empty: everything before the last `end`;
//  - end empty: everything after the first `start`;
//  - both empty: empty.
std::u16string TextBetween(std::u16string_view text, std::u16string_view start,
                           std::u16string_view end);

}  // namespace net
