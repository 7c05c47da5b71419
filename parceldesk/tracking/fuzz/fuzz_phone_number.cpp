// Picking a number out of any text, and finding it again in any box, must end without
// a crash or an out-of-range access; the number is made of the text's own characters
// and the selection starts inside the box.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "phone_number.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  const std::u16string number = tracking::PickPhoneNumber(text);
  if (number.size() > text.size()) std::abort();
  for (char16_t c : number) {
    if (c == u'-' || text.find(c) == std::u16string::npos) std::abort();
  }

  // The number in the box it came from, as the contact card and the telephone box do.
  const std::u16string box = u"电话：" + text;
  if (!number.empty()) {
    const tracking::Selection at = tracking::LocateNumber(box, number);
    if (at.start >= box.size() || at.length == 0 || at.length > number.size()) std::abort();
  }

  // And any text against any box: the first line of the input is the number.
  const size_t split = text.find(u'\n');
  if (split != std::u16string::npos) {
    const std::u16string_view head = std::u16string_view(text).substr(0, split);
    const std::u16string_view rest = std::u16string_view(text).substr(split + 1);
    const tracking::Selection at = tracking::LocateNumber(rest, head);
    if (!rest.empty() && at.start >= rest.size()) std::abort();
  }
  return 0;
}
