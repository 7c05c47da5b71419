#pragma once
// Conversions between the core's UTF-16 text (char16_t) and Win32's (wchar_t), which
// hold the same code units on Windows, and UTF-8 for logs and exception texts.
#include <string>
#include <string_view>

namespace win {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string U16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace win
