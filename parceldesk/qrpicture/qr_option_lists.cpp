/*
 * Holds the fixed texts of the five option lists. OptionLists builds them once, on first use, with
 * Numbered generating the numeric entries.
 */
#include "qr_option_lists.h"

namespace qrcard {

namespace {

// first, then the numbers from..to.
std::vector<std::wstring> Numbered(std::wstring first, int from, int to) {
  std::vector<std::wstring> entries{std::move(first)};
  // Numbered(L"Automatic", 1, 40) gives 41 entries, with entry n holding the text of n.
  for (int n = from; n <= to; ++n) entries.push_back(std::to_wstring(n));
  return entries;
}

}  // namespace

const std::array<OptionListTexts, OptionListCount>& OptionLists() {
  static const std::array<OptionListTexts, OptionListCount> lists{{
      {L"Version", Numbered(L"Automatic", 1, 40), 0},
      {L"Error correction level", {L"L - 7%", L"M - 15%", L"Q - 25%", L"H - 30%"}, 1},
      {L"Mask type", Numbered(L"Automatic", 0, 7), 0},
      {L"Text encoding", {L"ANSI", L"UTF-8", L"From file"}, EncodingUtf8},
      {L"Structured append", Numbered(L"Auto", 1, 16), 1},
  }};
  return lists;
}

}  // namespace qrcard
