#pragma once
// Where the courier-information service is reached.
#include <string>
#include <string_view>

namespace net {

// The service's host as used in URLs: PARCELDESK_SERVICE ("host" or "host:port") when
// set and not empty, else the address from the user's settings when it is a valid one,
// otherwise the built-in host name.
std::u16string ServiceHost();

// "http://" followed by ServiceHost().
std::u16string ServiceBaseUrl();

// `text` when it is a service address as a user or an administrator sets it: a host
// name (letters, digits and hyphens in dot-separated labels) or a dotted IPv4 address,
// optionally followed by ":port" with a port from 1 to 65535; empty otherwise.
std::u16string ValidServiceAddress(std::u16string_view text);

// Takes the address from the user's settings (empty: none). An invalid one is ignored,
// so the built-in host is used.
void SetConfiguredServiceAddress(std::u16string_view text);

}  // namespace net
