#include "url_encode.h"

#include "utf8.h"

namespace net {
namespace {

void AppendEscape(std::u16string& out, unsigned char byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out.push_back(u'%');
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

bool IsReservedAscii(char16_t c) {
  return c == u'&' || c == u'=' || c == u'+' || c == u'%' || c == u'#';
}

}  // namespace

std::u16string UrlEncode(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() * 3);
  size_t i = 0;
  while (i < value.size()) {
    const char16_t c = value[i];
    if (c < 0x80) {
      if (IsReservedAscii(c)) {
        AppendEscape(out, static_cast<unsigned char>(c));
      } else {
        out.push_back(c);
      }
      ++i;
      continue;
    }
    const char32_t cp = utf8::NextCodePoint(value, i);
    char bytes[4];
    const size_t count = utf8::EncodeCodePoint(cp, bytes);
    for (size_t k = 0; k < count; ++k) AppendEscape(out, static_cast<unsigned char>(bytes[k]));
  }
  return out;
}

}  // namespace net
