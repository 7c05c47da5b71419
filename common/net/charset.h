#pragma once
// Decoding of service answers: UTF-8 when the bytes look like UTF-8, otherwise the
// Chinese national character set (GB2312, read through the GBK code page).
#include <string>
#include <string_view>

namespace net {

// True for answers of at least three bytes that start with a UTF-8 byte-order mark,
// or that hold at least one non-ASCII byte and whose non-ASCII bytes all form two-,
// three- or four-byte UTF-8 sequences. Pure ASCII answers False (GB2312 decodes it
// to the same text). Overlong forms are not checked.
bool IsUtf8(std::string_view bytes);

// The answer as text, in the character set IsUtf8 chooses. A UTF-8 byte-order mark
// is dropped.
std::u16string BytesToText(std::string_view bytes);

}  // namespace net
