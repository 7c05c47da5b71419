/*
 * Converts between UTF-16 and UTF-8 with the system converters in two passes: the first measures
 * the output, the second fills a buffer of that size.
 */
#include "text_convert.h"

#include <windows.h>

namespace win {

std::string ToUtf8(std::wstring_view text) {
  // Empty input returns early, because a zero length makes the measuring call fail.
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), count, out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int count = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), count, out.data(), size);
  return out;
}

}  // namespace win
