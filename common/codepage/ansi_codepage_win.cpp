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

// Characters of the private use area: the platform's table gives them to byte pairs
// (and the byte 0xFF) that GBK leaves unassigned. They decode as invalid, as in the
// native build.
bool IsPrivateUse(char16_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Decodes strictly; false on any invalid or unassigned sequence.
bool DecodeStrictly(UINT codePage, std::string_view bytes, std::u16string& out) {
  const int count = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), count, nullptr, 0);
  if (size <= 0) return false;
  out.assign(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), count,
                      reinterpret_cast<wchar_t*>(out.data()), size);
  for (char16_t c : out) {
    if (IsPrivateUse(c)) return false;
  }
  return true;
}

// Left to itself the platform turns a bad sequence into "?" or a private character and
// may swallow the byte after a lone lead byte (a line break, say). Here each byte that
// starts no character becomes U+FFFD and decoding goes on with the next byte.
std::u16string Decode(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  std::u16string out;
  if (DecodeStrictly(codePage, bytes, out)) return out;
  out.clear();
  std::u16string one;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
    } else if (DecodeStrictly(codePage, bytes.substr(i, 1), one) && one.size() == 1) {
      out += one;
      ++i;
    } else if (i + 1 < bytes.size() && DecodeStrictly(codePage, bytes.substr(i, 2), one) &&
               one.size() == 1) {
      out += one;
      i += 2;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
    }
  }
  return out;
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes) { return Decode(CP_ACP, bytes); }

std::u16string Gb2312ToUtf16(std::string_view bytes) { return Decode(kGbkCodePage, bytes); }

bool IsDoubleByte(char16_t c) {
  return FromUtf16(std::u16string_view(&c, 1)).size() == 2;
}

unsigned CodePage() { return GetACP(); }

}  // namespace ansi
