#pragma once
// The QR phone card without its form: encodes "TEL:" and a number with the options
// chosen in the five option lists and says what the form shows — the pictures for
// Image1 and the symbol numbers for cmb2, a warning, or no image at all.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com_ptr.h"
#include "qr_code.h"
#include "qr_option_lists.h"

namespace qrcard {

// Each option list's selected index, -1 for none (a list's ListIndex), by OptionList.
using OptionSelection = std::array<long, OptionListCount>;

// The lists' initial selections.
OptionSelection InitialSelection();

// Image1's width and height while it shows a code.
inline constexpr int ImageSideTwips = 1456;

struct PhoneQrCode {
  // False when there is no number to encode: hide Image1 and change nothing else.
  bool ShowImage = false;
  // A warning to show first in a message box (exclamation icon, OK button, default
  // title); empty when there is none.
  std::wstring_view Warning;
  // The new QrPictures (QrPictureCount is their number): at least one when ShowImage.
  // When no code could be made for this text the only entry is empty and Image1 shows
  // nothing, so a code made for an earlier number never stays on show.
  std::vector<win::ComPtr<IPicture>> Pictures;
  // The new entries of cmb2, "1" to the number of pictures; the first one is selected
  // and its picture goes into Image1.
  std::vector<std::wstring> SymbolNumbers;
};

// text is "TEL:" followed by the number. fileData is what the "From file" encoding
// encodes. The encoder is the form's; its Shift JIS kanji mode must stay off, because
// the bytes here are UTF-8 or the ANSI code page.
PhoneQrCode MakePhoneQrCode(clsQRCode& encoder, std::wstring_view text,
                            const OptionSelection& selection,
                            std::span<const std::uint8_t> fileData = {});

}  // namespace qrcard
