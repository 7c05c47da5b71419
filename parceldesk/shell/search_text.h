#pragma once
// Text routines of the main form's search box: what counts as an address, how a
// waybill number is cleaned, and tag stripping for service answers.
#include <string>
#include <string_view>

namespace shell {

// True when some character takes two bytes in the ANSI code page (its code read as a
// signed 16-bit value is negative): on a Chinese system, any Chinese character or
// full-width mark. A character the code page lacks counts as "?", not double-byte.
bool HasDoubleByteChar(std::u16string_view text);

// The text without leading and trailing ASCII spaces (other blanks stay).
std::u16string TrimSpaces(std::u16string_view text);

// The text without any ASCII space.
std::u16string RemoveSpaces(std::u16string_view text);

// What Enter in the search box starts.
enum class SearchKind { kNothing, kOutletSearch, kTracking };

struct SearchRequest {
  SearchKind kind = SearchKind::kNothing;
  // The text the box holds afterwards and the search runs on.
  std::u16string text;
};

// The dispatch of Enter on the box's text; the prompt still on show counts as no input.
SearchRequest ClassifySearch(std::u16string_view boxText, std::u16string_view prompt);

}  // namespace shell
