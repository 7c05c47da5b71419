// Detects and decodes random answer bytes; text decoded as UTF-8 must encode back to
// the same bytes whenever the bytes are valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charset.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool isUtf8 = net::IsUtf8(bytes);
  const std::u16string text = net::BytesToText(bytes);
  if (size > 3 && text.empty()) std::abort();
  if (isUtf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") != 0 &&
      text.find(u'\uFFFD') == std::u16string::npos && utf8::FromUtf16(text) != bytes) {
    std::abort();
  }
  return 0;
}
