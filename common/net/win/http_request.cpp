#include "http_request.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "answer_limits.h"
#include "charset.h"
#include "com_error.h"
#include "dispatch.h"
#include "live_counts.h"
#include "message_pump.h"
#include "outstanding_work.h"
#include "text_convert.h"
#include "utf8.h"

namespace net {
namespace {

using win::Dispatch;
using win::Variant;

constexpr DWORD kGetLimitMs = 30'000;
constexpr DWORD kPostLimitMs = 60'000;
// Completion normally wakes the wait through a message; this bounds a wait on a
// platform that completes without posting one.
constexpr DWORD kLongestSleepMs = 50;
constexpr long kDone = 4;

// A request object of ours, counted while alive (the ones given up on included).
struct Request : Dispatch {
  explicit Request(Dispatch object) : Dispatch(std::move(object)) {}
  live::Counted<live::Kind::kRequest> counted;
};

// Tests shorten the limits with PARCELDESK_TIME_LIMIT_MS.
DWORD LimitMs(DWORD normal) {
  if (const char* configured = std::getenv("PARCELDESK_TIME_LIMIT_MS")) {
    const long value = std::strtol(configured, nullptr, 10);
    if (value > 0) return static_cast<DWORD>(value);
  }
  return normal;
}

Variant Text(std::u16string_view text) { return Variant::FromText(win::Wide(text)); }

// Waits for the request to complete while dispatching messages. False when the limit
// passed first, or when the application is quitting.
bool WaitForCompletion(Dispatch& request, DWORD limitMs) {
  const win::OutstandingWorkScope outstanding;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (request.Get(L"readyState").AsLong() == kDone) return true;
    if (!win::PumpPendingMessages()) return false;
    if (request.Get(L"readyState").AsLong() == kDone) return true;
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed > limitMs) return false;
    win::WaitForMessage(static_cast<DWORD>(std::min<ULONGLONG>(limitMs - elapsed + 1, kLongestSleepMs)));
  }
}

// The answer decoded. A request that completed without a body (a reset connection),
// whose body the request object cannot hand over or whose body is larger than
// kMostAnswerBytes gives the empty text. The bytes are
// decoded in place: an answer of tens of megabytes must not be copied once more in a
// 32-bit address space.
std::u16string ResponseText(Dispatch& request) {
  Variant body;
  try {
    body = request.Get(L"responseBody");
  } catch (const win::ComError&) {
    return {};
  }
  if (body.Type() != (VT_ARRAY | VT_UI1)) return {};
  SAFEARRAY* array = body.Get()->parray;
  LONG low = 0, high = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &low)) || FAILED(SafeArrayGetUBound(array, 1, &high)) ||
      high < low) {
    return {};
  }
  // An answer beyond any real one would cost the host's address space; it counts as a
  // failed request and the caller shows its own hint.
  if (static_cast<unsigned long>(high - low) >= kMostAnswerBytes) return {};
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return {};
  std::u16string text;
  try {
    text = BytesToText(std::string_view(static_cast<const char*>(data),
                                        static_cast<size_t>(high - low + 1)));
  } catch (const std::bad_alloc&) {
    text.clear();
  }
  SafeArrayUnaccessData(array);
  return text;
}

// Requests that ran out of time, kept until their answers arrive. The request object
// pools connections: one given up on (even aborted) may go back to the pool while the
// server still owes its answer, and a later request sent on it reads that late answer
// as its own. Kept alive, the request reads its late answer itself and only then hands
// the connection back clean. Never destroyed at exit: COM may be gone by then.
std::vector<Request>& AbandonedRequests() {
  static auto* requests = new std::vector<Request>;
  return *requests;
}

// How many given-up requests are kept at most; beyond that the oldest is aborted.
constexpr size_t kMostAbandoned = 8;

void Abort(Dispatch& request) {
  try {
    request.Call(L"abort");
  } catch (const win::ComError&) {
    // Nothing more can be done for a request that cannot be aborted.
  }
}

// Releases the given-up requests whose late answers have arrived.
void ReleaseAnsweredRequests() {
  auto& requests = AbandonedRequests();
  std::erase_if(requests, [](Dispatch& request) {
    try {
      return request.Get(L"readyState").AsLong() == kDone;
    } catch (const win::ComError&) {
      return true;
    }
  });
}

std::u16string Abandon(Request& request, std::u16string_view failureText) {
  ReleaseAnsweredRequests();
  auto& requests = AbandonedRequests();
  if (requests.size() >= kMostAbandoned) {
    Abort(requests.front());
    requests.erase(requests.begin());
  }
  requests.push_back(std::move(request));
  return std::u16string(failureText);
}}  // namespace

std::u16string HttpGet(std::u16string_view url, std::u16string_view host,
                       std::u16string_view referer) {
  ReleaseAnsweredRequests();
  Request request(Dispatch::Create(L"MSXML2.XMLHTTP"));
  request.Call(L"open", Variant::FromText(L"GET"), Text(url), Variant::FromBool(true));
  if (!host.empty() && !referer.empty()) {
    const std::pair<std::u16string_view, std::u16string_view> headers[] = {
        {u"Host", host},
        {u"Connection", u"keep-alive"},
        {u"Accept", u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {u"User-Agent",
         u"Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.17 (KHTML, like Gecko) "
         u"Chrome/24.0.1312.57 Safari/537.17"},
        {u"Referer", referer},
    };
    for (const auto& [name, value] : headers) {
      request.Call(L"setRequestHeader", Text(name), Text(value));
    }
  }
  request.Call(L"send");
  if (!WaitForCompletion(request, LimitMs(kGetLimitMs))) return Abandon(request, kGetTimedOut);
  return ResponseText(request);
}

std::u16string HttpPost(std::u16string_view url, std::u16string_view body) {
  ReleaseAnsweredRequests();
  Request request(Dispatch::Create(L"Microsoft.XMLHTTP"));
  request.Call(L"open", Variant::FromText(L"post"), Text(url), Variant::FromBool(true));
  // The request object sends the body as UTF-8, so its length is counted in those bytes.
  const std::string bytes = utf8::FromUtf16(body);
  request.Call(L"setRequestHeader", Variant::FromText(L"Content-Length"),
               Variant::FromText(std::to_wstring(bytes.size())));
  request.Call(L"setRequestHeader", Variant::FromText(L"CONTENT-TYPE"),
               Variant::FromText(L"application/x-www-form-urlencoded"));
  request.Call(L"send", Text(body));
  if (!WaitForCompletion(request, LimitMs(kPostLimitMs))) return Abandon(request, kPostTimedOut);
  std::u16string text = ResponseText(request);
  if (text.find(u"Service Unavailable") != std::u16string::npos) return kServerBusy;
  return text;
}

}  // namespace net
