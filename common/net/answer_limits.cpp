#include "answer_limits.h"

namespace net {

std::u16string_view CutAtCharacter(std::u16string_view text, size_t most) {
  if (text.size() <= most) return text;
  size_t length = most;
  // A high surrogate at the cut would be left without its low half.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.substr(0, length);
}

}  // namespace net
