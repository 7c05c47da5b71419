// Splits the input into text, start and end marker and checks the result is a
// substring of the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text_between.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string all(size / 2, u'\0');
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const size_t a = all.empty() ? 0 : all[0] % (all.size() + 1);
  const size_t b = all.size() < 2 ? 0 : all[1] % (all.size() + 1);
  const std::u16string_view view(all);
  const auto start = view.substr(0, std::min(a, b) / 4);
  const auto end = view.substr(std::min(a, b), (std::max(a, b) - std::min(a, b)) / 4);
  const auto text = view.substr(std::max(a, b));
  const std::u16string found = net::TextBetween(text, start, end);
  if (!found.empty() && text.find(found) == std::u16string_view::npos) std::abort();
  return 0;
}
