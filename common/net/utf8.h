#pragma once
// UTF-8 and UTF-16 code-point helpers shared by the encoder and the decoder.
#include <string>
#include <string_view>

namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Reads the code point at `i` of UTF-16 text and advances `i` past it; a lone
// surrogate reads as U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& i);

// Writes the UTF-8 form of `cp` (at most 4 bytes); returns the byte count.
size_t EncodeCodePoint(char32_t cp, char out[4]);

// Appends `cp` to UTF-16 text, as a surrogate pair above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t cp);

// UTF-8 bytes to UTF-16; each invalid, overlong or truncated sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view bytes);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

}  // namespace utf8
