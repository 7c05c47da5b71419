#pragma once
// HTTP GET and POST over the platform's request object. Both open the request
// asynchronously and wait for it while dispatching window messages, so the form stays
// responsive and user input or host calls may run nested inside a request: after the
// call returns, the caller must check that its form still lives.
#include <string>
#include <string_view>

namespace net {

inline constexpr char16_t kGetTimedOut[] = u"请求超时";
inline constexpr char16_t kPostTimedOut[] = u"错误:60秒超时";
inline constexpr char16_t kServerBusy[] = u"服务器太忙,请稍等1分钟后重试。";

// GETs `url` and returns the decoded answer whatever its status, or kGetTimedOut after
// 30 seconds. An answer larger than net::kMostAnswerBytes gives the empty text. When host and referer are both given, browser-like headers (Host,
// Connection, Accept, User-Agent, Referer) are sent in that order; otherwise none.
// Throws win::ComError when the request object cannot be created or opened.
std::u16string HttpGet(std::u16string_view url, std::u16string_view host,
                       std::u16string_view referer);

// POSTs a form body (sent as UTF-8) and returns the decoded answer, kServerBusy when
// the answer mentions "Service Unavailable", or kPostTimedOut after 60 seconds. An
// answer larger than net::kMostAnswerBytes gives the empty text.
// Throws win::ComError when the request object cannot be created or opened.
std::u16string HttpPost(std::u16string_view url, std::u16string_view body);

}  // namespace net
