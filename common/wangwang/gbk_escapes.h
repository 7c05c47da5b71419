#pragma once
#include <string>
#include <string_view>

namespace wangwang {

// Turns the percent escapes of GBK text (as chat-page addresses carry account names)
// back into characters:
//  - "%XY" below 0x80 becomes the character with that code;
//  - "%XY" of 0x80 or more is the lead byte of a pair: the trail byte's two digits
//    stand three and four places after the "%" (the character between them is taken
//    as the second escape's "%" and not examined); the pair becomes its GBK character,
//    or U+FFFD when it is not one;
//  - a lead-byte escape without room for the second escape is kept as it stands,
//    with the rest of the text;
//  - "+" stays "+"; text without "%" comes back unchanged.
// Escape digits that are not hexadecimal (or missing) throw TypeMismatchError.
std::u16string DecodeGbkEscapes(std::u16string_view text);

}  // namespace wangwang
