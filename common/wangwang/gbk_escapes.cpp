#include "gbk_escapes.h"

#include "ansi_codepage.h"
#include "sdk_error.h"

namespace wangwang {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  throw TypeMismatchError();
}

// The byte whose two hexadecimal digits start at `at`.
unsigned HexByte(std::u16string_view text, size_t at) {
  if (at + 2 > text.size()) throw TypeMismatchError();
  return static_cast<unsigned>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
}

// The GBK character of a lead and trail byte, decoded with code page 936 whatever the
// system's code page is, so every machine reads the same name.
char16_t GbkPair(unsigned lead, unsigned trail) {
  const bool isPair = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
  if (!isPair) return u'\uFFFD';
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::u16string decoded = ansi::Gb2312ToUtf16(std::string_view(bytes, 2));
  return decoded.size() == 1 ? decoded[0] : u'\uFFFD';
}

}  // namespace

std::u16string DecodeGbkEscapes(std::u16string_view text) {
  if (text.find(u'%') == std::u16string_view::npos) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'%') {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const unsigned lead = HexByte(text, i + 1);
    if (lead < 0x80) {
      out.push_back(static_cast<char16_t>(lead));
      i += 3;
      continue;
    }
    if (i + 6 > text.size()) {
      // No complete second escape: nothing to pair the lead byte with.
      out.append(text.substr(i));
      break;
    }
    out.push_back(GbkPair(lead, HexByte(text, i + 4)));
    i += 6;
  }
  return out;
}

}  // namespace wangwang
