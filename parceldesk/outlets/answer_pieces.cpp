/*
 * Splits service answers into the pieces between repeated keys and cuts values to a displayable
 * length.
 */
#include "answer_pieces.h"

#include "answer_limits.h"

namespace outlets {

std::vector<std::u16string_view> PiecesAfter(std::u16string_view text, std::u16string_view separator,
                                             size_t most) {
  std::vector<std::u16string_view> pieces;
  size_t at = text.find(separator);
  // The count is checked before each push, so at most `most` pieces are kept.
  while (at != std::u16string_view::npos && pieces.size() < most) {
    const size_t begin = at + separator.size();
    at = text.find(separator, begin);
    // With no further occurrence, `at` is npos and the piece runs to the end.
    pieces.push_back(text.substr(begin, at == std::u16string_view::npos ? at : at - begin));
  }
  return pieces;
}

std::u16string Shown(std::u16string_view value) {
  return std::u16string(net::CutAtCharacter(value, net::kMostValueChars));
}

}  // namespace outlets
