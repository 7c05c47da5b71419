#pragma once
// Cutting one dialable telephone number out of a piece of outlet text.
#include <string>
#include <string_view>

namespace tracking {

// One number from `text`, or empty: double-byte characters (Chinese labels, full-width
// punctuation) and dashes are dropped and spaces trimmed; a text starting with "0" is a
// landline (the part before the last space or "/", or the whole text when short, or
// its area code and number), one starting with "1" a mobile number (eleven characters).
std::u16string PickPhoneNumber(std::u16string_view text);

struct Selection {
  size_t start;
  size_t length;
};

// Where `number` stands in `box` though its separators were removed: the longest piece
// of `number` (without its last character, then without its first as well, and so on)
// found in `box`, extended by one character. When no piece is found the first
// character is selected.
Selection LocateNumber(std::u16string_view box, std::u16string_view number);

}  // namespace tracking
