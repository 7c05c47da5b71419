/*
 * Classifies search-box text. Blank text or the prompt does nothing and keeps the box as typed.
 * Text with any double-byte character is an outlet search on the trimmed text. Anything else is a
 * tracking number with all spaces removed.
 */
#include "search_text.h"

#include <algorithm>

#include "ansi_codepage.h"

namespace shell {

bool HasDoubleByteChar(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return ansi::IsDoubleByte(c); });
}

std::u16string TrimSpaces(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const size_t last = text.find_last_not_of(u' ');
  return std::u16string(text.substr(first, last - first + 1));
}

std::u16string RemoveSpaces(std::u16string_view text) {
  std::u16string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char16_t c) { return c != u' '; });
  return out;
}

SearchRequest ClassifySearch(std::u16string_view boxText, std::u16string_view prompt) {
  const std::u16string trimmed = TrimSpaces(boxText);
  // Blankness is judged after trimming, yet the untrimmed text is returned, so a box of spaces
  // keeps its spaces.
  if (trimmed.empty() || boxText == prompt) return {SearchKind::kNothing, std::u16string(boxText)};
  if (HasDoubleByteChar(boxText)) return {SearchKind::kOutletSearch, trimmed};
  return {SearchKind::kTracking, RemoveSpaces(boxText)};
}

}  // namespace shell
