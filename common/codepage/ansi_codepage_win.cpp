// Windows build: the system's own ANSI code page.
#include <windows.h>

#include "ansi_codepage.h"

namespace ansi {

std::string FromUtf16(std::u16string_view text) {
  if (text.empty()) return {};
  auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int count = static_cast<int>(text.size());
  int size = WideCharToMultiByte(CP_ACP, 0, wide, count, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, count, out.data(), size, nullptr, nullptr);
  return out;
}

namespace {

std::u16string Decode(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int count = static_cast<int>(bytes.size());
  int size = MultiByteToWideChar(codePage, 0, bytes.data(), count, nullptr, 0);
  std::u16string out(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), count, reinterpret_cast<wchar_t*>(out.data()),
                      size);
  return out;
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes) { return Decode(CP_ACP, bytes); }

std::u16string Gb2312ToUtf16(std::string_view bytes) { return Decode(936, bytes); }

bool IsDoubleByte(char16_t c) {
  return FromUtf16(std::u16string_view(&c, 1)).size() == 2;
}

unsigned CodePage() { return GetACP(); }

}  // namespace ansi
