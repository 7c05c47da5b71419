#pragma once
#include <string>
#include <string_view>

namespace net {

// Percent-encodes a value for a query string or a form body. ASCII passes unchanged
// (the space included) except "&", "=", "+", "%" and "#", which would split or change
// parameters; every other character becomes the UTF-8 bytes of its code point as
// upper-case escapes. A lone surrogate is encoded as U+FFFD.
std::u16string UrlEncode(std::u16string_view value);

// Percent-encodes a value placed into a URL by itself (a path or query item): every
// character but ASCII letters, digits, "-", "_", "." and "~" becomes the upper-case
// escapes of its UTF-8 bytes, so no typed "#", "&" or "?" can cut or change the URL.
std::u16string PercentEncodeComponent(std::u16string_view value);

}  // namespace net
