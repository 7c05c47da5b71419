// Detection and query answers of any shape must be read without a crash, an
// out-of-range access or a result that did not come from the answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tracking_answer.h"
#include "utf8.h"

namespace {

size_t Occurrences(std::u16string_view text, std::u16string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::u16string_view::npos; at = text.find(word, at + word.size())) {
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string answer =
      utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  const std::u16string first = tracking::FirstCompanyCode(answer);
  if (answer.find(first) == std::u16string::npos) std::abort();

  // One code (possibly empty) per "comCode" key, each cut from the answer.
  const auto codes = tracking::CompanyCodes(answer);
  if (codes.size() != Occurrences(answer, u"comCode")) std::abort();
  for (const auto& code : codes) {
    if (answer.find(code) == std::u16string::npos) std::abort();
  }

  // Either history lines or the error line, always starting a new line.
  const std::u16string history = tracking::HistoryText(answer);
  if (!history.empty() && history.rfind(u"\r\n", 0) != 0) std::abort();
  return 0;
}
