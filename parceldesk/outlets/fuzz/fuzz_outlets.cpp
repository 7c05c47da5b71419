// Any answer, page or address must be read without a crash or an out-of-range access.
#include <cstddef>
#include <cstdint>
#include <string>

#include "address_query.h"
#include "contact_card.h"
#include "detail_page.h"
#include "search_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  for (const int32_t company : {0, 1101}) {
    for (const auto& outlet : outlets::ReadSearchAnswer(text, company).outlets) {
      outlets::ContactCardFor(outlet);
      outlets::DetailPagePath(outlet.id);
    }
  }
  outlets::DetailText(text);
  outlets::SearchBody(outlets::SplitAddress(text), 1101, 1);
  return 0;
}
