#include "service_address.h"

#include <cstdlib>

namespace net {
namespace {

constexpr char16_t kBuiltInHost[] = u"www.kuaidi100.com";

}  // namespace

std::u16string ServiceHost() {
  const char* configured = std::getenv("PARCELDESK_SERVICE");
  if (configured == nullptr || *configured == '\0') return kBuiltInHost;
  // Host names and ports are ASCII; anything else cannot name a host and is dropped.
  std::u16string host;
  for (const char* p = configured; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c > 0x20 && c < 0x7F && c != '/') host.push_back(c);
  }
  return host.empty() ? std::u16string(kBuiltInHost) : host;
}

std::u16string ServiceBaseUrl() { return u"http://" + ServiceHost(); }

}  // namespace net
