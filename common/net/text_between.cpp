/*
 * Finds the first start marker, then searches for the end marker from where that start marker
 * begins, and returns the slice in between.
 */
#include "text_between.h"

namespace net {

std::u16string TextBetween(std::u16string_view text, std::u16string_view start,
                           std::u16string_view end) {
  constexpr auto npos = std::u16string_view::npos;
  if (start.empty() && end.empty()) return {};
  if (start.empty()) {
    const size_t q = text.rfind(end);
    return q == npos ? std::u16string() : std::u16string(text.substr(0, q));
  }
  const size_t p = text.find(start);
  if (p == npos) return {};
  const size_t from = p + start.size();
  if (end.empty()) return std::u16string(text.substr(from));
  // Searching from p rather than from `from` lets an end marker that begins inside the start
  // marker be found and then rejected by q < from. For "xaby" with "ab" and "b": p = 1, from = 3,
  // q = 2, so the result is empty.
  const size_t q = text.find(end, p);
  if (q == npos || q < from) return {};
  return std::u16string(text.substr(from, q - from));
}

}  // namespace net
