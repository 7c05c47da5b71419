#pragma once
// The texts of the QR phone card: its five option lists (entries, tool tips and
// initial selections) and its two warning messages. The form copies them as they are.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qrcard {

// The option lists in the order of the form's cmb1 elements.
enum OptionList : int {
  VersionList = 0,  // 0 automatic, 1..40 that version
  LevelList,        // 0..3: L, M, Q, H
  MaskList,         // 0 automatic, 1..8 masks 0..7
  EncodingList,     // how the text becomes bytes: EncodingAnsi, EncodingUtf8, EncodingFromFile
  SymbolCountList,  // 0 as many as needed, 1..16 that many
  OptionListCount
};

inline constexpr int EncodingAnsi = 0;
inline constexpr int EncodingUtf8 = 1;
inline constexpr int EncodingFromFile = 2;

struct OptionListTexts {
  std::wstring ToolTip;
  std::vector<std::wstring> Entries;
  int InitialIndex = 0;
};

// The five lists, indexed by OptionList.
const std::array<OptionListTexts, OptionListCount>& OptionLists();

// Shown as a warning message box when both the version and the symbol count are left
// to the encoder.
inline constexpr std::wstring_view BadArgumentMessage = L"Bad argument";
// Shown as a warning message box when the text does not fit the chosen options.
inline constexpr std::wstring_view FailedToCreateMessage = L"Failed to create barcode";

}  // namespace qrcard
