/*
 * Copies text while dropping each run from a "<" to the next ">".
 */
#include "strip_tags.h"

namespace outlets {

std::u16string StripTags(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t from = 0;
  while (from < text.size()) {
    const size_t open = text.find(u'<', from);
    if (open == std::u16string_view::npos) break;
    // The search starts after the "<", so a later "<" inside the tag is dropped with it.
    const size_t close = text.find(u'>', open + 1);
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(from, open - from));
    from = close + 1;
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace outlets
