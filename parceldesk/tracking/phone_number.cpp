#include "phone_number.h"

#include <algorithm>

#include "ansi_codepage.h"

namespace tracking {
namespace {

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::u16string_view Trim(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

std::u16string_view BeforeLast(std::u16string_view text, char16_t c) {
  const size_t at = text.rfind(c);
  return at == std::u16string_view::npos ? std::u16string_view() : text.substr(0, at);
}

}  // namespace

std::u16string PickPhoneNumber(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text) {
    if (c != u'\0' && c != u'-' && !ansi::IsDoubleByte(c)) kept.push_back(c);
  }
  const std::u16string_view s = Trim(kept);
  if (StartsWith(s, u"0")) {
    std::u16string_view n = BeforeLast(s, u' ');
    if (n.empty()) n = BeforeLast(s, u'/');
    if (n.empty() && s.size() < 13) n = s;
    if (n.empty()) {
      const bool threeDigitArea = StartsWith(s, u"010") || StartsWith(s, u"021") ||
                                  StartsWith(s, u"022") || StartsWith(s, u"023");
      n = s.substr(0, threeDigitArea ? 11 : 12);
    }
    return std::u16string(n);
  }
  if (StartsWith(s, u"1")) return std::u16string(s.substr(0, 11));
  return {};
}

Selection LocateNumber(std::u16string_view box, std::u16string_view number) {
  for (size_t i = 0; i < number.size(); ++i) {
    const std::u16string_view piece = number.substr(i, number.size() - 1 - i);
    const size_t at = box.find(piece);
    if (at != std::u16string_view::npos) return {at, piece.size() + 1};
  }
  return {0, 1};
}

}  // namespace tracking
