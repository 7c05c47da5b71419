// Any typed address must split and turn into a search body without a crash or an
// out-of-range access; the parts come from the address and the body keeps its shape.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "address_query.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string address =
      utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

  const outlets::AddressQuery query = outlets::SplitAddress(address);
  // The keyword is the end of the address itself.
  const std::u16string_view trimmed = std::u16string_view(address).substr(0, address.find_last_not_of(u' ') + 1);
  if (trimmed.size() < query.keyword.size() ||
      trimmed.substr(trimmed.size() - query.keyword.size()) != query.keyword) {
    std::abort();
  }
  // Areas are single parts; the keyword is trimmed.
  if (query.area1.find(u' ') != std::u16string::npos || query.area2.find(u' ') != std::u16string::npos) {
    std::abort();
  }
  if (!query.keyword.empty() && (query.keyword.front() == u' ' || query.keyword.back() == u' ')) {
    std::abort();
  }

  const std::u16string body = outlets::SearchBody(query, 1101, 1797096954);
  if (body.rfind(u"method=searchnetwork&area=", 0) != 0 || body.find(u"&offset=0&size=500&1797096954") ==
                                                              std::u16string::npos) {
    std::abort();
  }
  return 0;
}
