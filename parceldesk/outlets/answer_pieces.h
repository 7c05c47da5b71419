#pragma once
// Cutting a service answer at every occurrence of a key, as both of its lists are read.
#include <string_view>
#include <vector>

namespace outlets {

// The pieces of `text` that follow each occurrence of `separator`, each running to the
// next occurrence (the last one to the end); what precedes the first is dropped.
std::vector<std::u16string_view> PiecesAfter(std::u16string_view text, std::u16string_view separator);

}  // namespace outlets
