#include "service_address.h"

#include <algorithm>
#include <cstdlib>

namespace net {
namespace {

constexpr char16_t kBuiltInHost[] = u"www.kuaidi100.com";

// The longest host name DNS carries, and the longest label within it.
constexpr size_t kMaxHostLength = 253;
constexpr size_t kMaxLabelLength = 63;

// The address from the user's settings; one per process, like the host it configures.
std::u16string& ConfiguredAddress() {
  static std::u16string address;
  return address;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsAsciiLetterOrDigit(char16_t c) {
  return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Dot-separated labels of letters, digits and inner hyphens.
bool IsHostName(std::u16string_view host) {
  if (host.empty() || host.size() > kMaxHostLength) return false;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find(u'.', start);
    const std::u16string_view label = host.substr(start, dot == std::u16string_view::npos ? host.npos : dot - start);
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (label.front() == u'-' || label.back() == u'-') return false;
    for (char16_t c : label) {
      if (!IsAsciiLetterOrDigit(c) && c != u'-') return false;
    }
    if (dot == std::u16string_view::npos) break;
    start = dot + 1;
  }
  // A name whose last label is all digits would be read as a (bad) IPv4 address.
  const size_t lastDot = host.rfind(u'.');
  const std::u16string_view last = lastDot == std::u16string_view::npos ? host : host.substr(lastDot + 1);
  return !std::all_of(last.begin(), last.end(), IsAsciiDigit);
}

// Four decimal parts of 0 to 255, without leading zeros.
bool IsIpv4Address(std::u16string_view host) {
  int parts = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find(u'.', start);
    const std::u16string_view part = host.substr(start, dot == std::u16string_view::npos ? host.npos : dot - start);
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == u'0')) return false;
    int value = 0;
    for (char16_t c : part) {
      if (!IsAsciiDigit(c)) return false;
      value = value * 10 + (c - u'0');
    }
    if (value > 255) return false;
    ++parts;
    if (dot == std::u16string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

bool IsPort(std::u16string_view port) {
  if (port.empty() || port.size() > 5 || port.front() == u'0') return false;
  long value = 0;
  for (char16_t c : port) {
    if (!IsAsciiDigit(c)) return false;
    value = value * 10 + (c - u'0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::u16string ValidServiceAddress(std::u16string_view text) {
  const size_t colon = text.find(u':');
  const std::u16string_view host = text.substr(0, colon);
  if (colon != std::u16string_view::npos && !IsPort(text.substr(colon + 1))) return {};
  if (!IsIpv4Address(host) && !IsHostName(host)) return {};
  return std::u16string(text);
}

void SetConfiguredServiceAddress(std::u16string_view text) { ConfiguredAddress() = ValidServiceAddress(text); }

std::u16string ServiceHost() {
  const char* configured = std::getenv("PARCELDESK_SERVICE");
  if (configured == nullptr || *configured == '\0') {
    return ConfiguredAddress().empty() ? std::u16string(kBuiltInHost) : ConfiguredAddress();
  }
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
