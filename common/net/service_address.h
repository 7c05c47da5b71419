#pragma once
// Where the courier-information service is reached.
#include <string>

namespace net {

// The service's host as used in URLs: PARCELDESK_SERVICE ("host" or "host:port") when
// set and not empty, otherwise the built-in host name.
std::u16string ServiceHost();

// "http://" followed by ServiceHost().
std::u16string ServiceBaseUrl();

}  // namespace net
