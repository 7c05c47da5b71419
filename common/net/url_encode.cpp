/*
 * Two percent-encoders share the escape helpers. UrlEncode escapes only five reserved ASCII
 * characters and encodes everything from 0x80 up. PercentEncodeComponent keeps only unreserved
 * characters. Anything else goes through NextCodePoint and EncodeCodePoint, so a surrogate pair
 * becomes one four-byte sequence.
 */
#include "url_encode.h"

#include "utf8.h"

namespace net {
namespace {

void AppendEscape(std::u16string& out, unsigned char byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out.push_back(u'%');
  // The high nibble comes first and then the low one, so byte 0xE4 gives "%E4".
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

bool IsReservedAscii(char16_t c) {
  return c == u'&' || c == u'=' || c == u'+' || c == u'%' || c == u'#';
}

bool IsUnreserved(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_' || c == u'.' || c == u'~';
}

// Appends the escapes of the UTF-8 form of the code point at `i` and moves past it.
void AppendEncodedCodePoint(std::u16string& out, std::u16string_view value, size_t& i) {
  const char32_t cp = utf8::NextCodePoint(value, i);
  char bytes[4];
  const size_t count = utf8::EncodeCodePoint(cp, bytes);
  for (size_t k = 0; k < count; ++k) AppendEscape(out, static_cast<unsigned char>(bytes[k]));
}

}  // namespace

std::u16string UrlEncode(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() * 3);
  size_t i = 0;
  while (i < value.size()) {
    const char16_t c = value[i];
    // A unit below 0x80 is a single UTF-8 byte, so it is either escaped or copied as it is; space
    // and control characters are copied.
    if (c < 0x80) {
      if (IsReservedAscii(c)) {
        AppendEscape(out, static_cast<unsigned char>(c));
      } else {
        out.push_back(c);
      }
      ++i;
      continue;
    }
    // AppendEncodedCodePoint advances i by one or two units itself, which is why there is no ++i
    // on this path.
    AppendEncodedCodePoint(out, value, i);
  }
  return out;
}

std::u16string PercentEncodeComponent(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() * 3);
  size_t i = 0;
  while (i < value.size()) {
    // Unreserved characters are all ASCII, so the else branch handles ASCII punctuation (one
    // escape) and non-ASCII text alike.
    if (IsUnreserved(value[i])) {
      out.push_back(value[i++]);
    } else {
      AppendEncodedCodePoint(out, value, i);
    }
  }
  return out;
}

}  // namespace net
