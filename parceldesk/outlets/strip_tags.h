#pragma once
// Removing HTML tags from text cut out of the service's answers.
#include <string>
#include <string_view>

namespace outlets {

// `text` without every run from a "<" to the next ">" (both included). A "<" with no
// ">" after it stays, and so does everything after it.
std::u16string StripTags(std::u16string_view text);

}  // namespace outlets
