// Encodes random UTF-16 text and checks the result is plain ASCII without any of the
// characters that would split a form body, and that it decodes back to the UTF-8 of
// the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "url_encode.h"
#include "utf8.h"

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const std::u16string encoded = net::UrlEncode(text);
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    if (c >= 0x80 || c == u'&' || c == u'=' || c == u'+' || c == u'#') std::abort();
    if (c == u'%') {
      if (i + 2 >= encoded.size()) std::abort();
      decoded.push_back(static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2])));
      i += 2;
    } else {
      decoded.push_back(static_cast<char>(c));
    }
  }
  if (decoded != utf8::FromUtf16(text)) std::abort();
  return 0;
}
