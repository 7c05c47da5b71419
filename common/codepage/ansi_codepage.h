#pragma once
// The system ANSI code page (GBK, code page 936, on the target systems). Window texts,
// class names and message texts cross the Windows "A" functions in it. Both builds
// convert byte for byte alike: Windows with the platform's conversion functions, the
// native build with iconv's "CP936".
#include <string>
#include <string_view>

namespace ansi {

// The number of the GBK code page.
constexpr unsigned kGbkCodePage = 936;

// UTF-16 to ANSI bytes; a character the code page lacks becomes "?".
std::string FromUtf16(std::u16string_view text);

// ANSI bytes to UTF-16; an invalid byte sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view bytes);

// True when the character takes two bytes in the ANSI code page.
bool IsDoubleByte(char16_t c);

// The code page's number (936 on the target systems).
unsigned CodePage();

// GB2312 (read through its superset GBK, code page 936) to UTF-16, whatever the
// system's ANSI code page is; an invalid byte sequence becomes U+FFFD.
std::u16string Gb2312ToUtf16(std::string_view bytes);

}  // namespace ansi
