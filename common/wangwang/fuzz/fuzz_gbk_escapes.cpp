// Decodes random UTF-16 text: the only failure allowed is the type mismatch for bad
// escape digits; a decoded text is never longer than its input, and text without "%"
// comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gbk_escapes.h"
#include "sdk_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  try {
    const std::u16string decoded = wangwang::DecodeGbkEscapes(text);
    if (decoded.size() > text.size()) std::abort();
    if (text.find(u'%') == std::u16string::npos && decoded != text) std::abort();
  } catch (const wangwang::TypeMismatchError&) {
  }
  return 0;
}
