#pragma once
// Cutting a service answer at every occurrence of a key, as both of its lists are read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outlets {

// The pieces of `text` that follow each occurrence of `separator`, each running to the
// next occurrence (the last one to the end); what precedes the first is dropped. At
// most `most` pieces, the first ones: the last piece kept still ends at the next
// occurrence.
std::vector<std::u16string_view> PiecesAfter(std::u16string_view text, std::u16string_view separator,
                                             size_t most);

// A value that goes into a label, a list entry or the telephone box, cut to a length
// the controls show without stalling the form.
std::u16string Shown(std::u16string_view value);

}  // namespace outlets
