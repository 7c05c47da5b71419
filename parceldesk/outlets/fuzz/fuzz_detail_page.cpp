// Any detail page, and any outlet id, must be cleaned and turned into a path without a
// crash or an out-of-range access; the path never leaves the detail-page folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "detail_page.h"
#include "utf8.h"

namespace {

bool IsPathCharacter(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'%';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string page =
      utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  // The recipes take tags and spaces out: no "<" of a tag survives with its ">" after it.
  for (const std::u16string& text :
       {outlets::DetailText(page), outlets::OutletCardText(page), outlets::TelephoneOrderText(page)}) {
    const size_t open = text.find(u'<');
    if (open != std::u16string::npos && text.find(u'>', open) != std::u16string::npos) std::abort();
  }

  // An id is whatever the answer carried; the path holds only letters, digits and escapes.
  const std::u16string_view id = std::u16string_view(page).substr(0, 256);
  const std::u16string path = outlets::DetailPagePath(id);
  constexpr std::u16string_view kFolder = u"/network/networkDt", kTail = u".htm";
  if (path.rfind(kFolder, 0) != 0 || path.size() < kFolder.size() + kTail.size() ||
      path.compare(path.size() - kTail.size(), kTail.size(), kTail) != 0) {
    std::abort();
  }
  for (size_t i = kFolder.size(); i < path.size() - kTail.size(); ++i) {
    if (!IsPathCharacter(path[i])) std::abort();
  }
  return 0;
}
