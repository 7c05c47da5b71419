#include "phone_number.h"

#include <algorithm>
#include <vector>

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

// For each length k of a head of `pattern`, the length of its longest proper border
// (a head that is also a tail of it).
std::vector<size_t> Borders(std::u16string_view pattern) {
  std::vector<size_t> border(pattern.size() + 1, 0);
  size_t k = 0;
  for (size_t i = 1; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k];
    if (pattern[i] == pattern[k]) ++k;
    border[i + 1] = k;
  }
  return border;
}

// The length of the longest head of `pattern` that occurs somewhere in `text`.
size_t LongestHeadOccurring(std::u16string_view text, std::u16string_view pattern) {
  if (pattern.empty()) return 0;
  const std::vector<size_t> border = Borders(pattern);
  size_t matched = 0, longest = 0;
  for (const char16_t c : text) {
    while (matched > 0 && (matched == pattern.size() || c != pattern[matched])) matched = border[matched];
    if (c == pattern[matched]) ++matched;
    longest = std::max(longest, matched);
    if (longest == pattern.size()) break;
  }
  return longest;
}

// The position of the first occurrence of `pattern` in `text` (0 for the empty
// pattern), which the caller knows to exist; linear in both lengths.
size_t FirstOccurrence(std::u16string_view text, std::u16string_view pattern) {
  if (pattern.empty()) return 0;
  const std::vector<size_t> border = Borders(pattern);
  size_t matched = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    while (matched > 0 && text[i] != pattern[matched]) matched = border[matched];
    if (text[i] == pattern[matched]) ++matched;
    if (matched == pattern.size()) return i + 1 - matched;
  }
  return 0;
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
  if (number.empty()) return {0, 1};
  // The pieces tried are the tails of the number without its last character, longest
  // first: the first one found is the longest tail that occurs in the box. Read both
  // texts backwards and that is the longest head of the reversed number occurring in
  // the reversed box, which one pass of a prefix automaton finds, in time linear in
  // both lengths (trying each piece with a search of its own is quadratic).
  const std::u16string_view kept = number.substr(0, number.size() - 1);
  const std::u16string reversedTail(kept.rbegin(), kept.rend());
  const std::u16string reversedBox(box.rbegin(), box.rend());
  const size_t longest = LongestHeadOccurring(reversedBox, reversedTail);
  const std::u16string_view piece = kept.substr(kept.size() - longest);
  return {FirstOccurrence(box, piece), piece.size() + 1};
}

}  // namespace tracking
