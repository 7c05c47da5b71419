// Times 200 sequential GETs of a small page from the stand-in through HttpGet (async
// request, message-pumping wait) against the same requests made with a blocking call
// on the same request object, to show the wait notices completion promptly.
// Usage (stand-in running, PARCELDESK_SERVICE set): bench_http_wait [COUNT]
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dispatch.h"
#include "http_request.h"
#include "sim_client.h"
#include "text_convert.h"

namespace {

double Milliseconds(LARGE_INTEGER start, LARGE_INTEGER end) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

template <typename F>
double Time(int count, F request) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < count; ++i) request();
  QueryPerformanceCounter(&end);
  return Milliseconds(start, end);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  if (FAILED(CoInitialize(nullptr))) return 1;
  const std::u16string url = simclient::SimClient().BaseUrl() + u"/pages/ascii.txt";
  const std::wstring wideUrl = win::Wide(url);

  auto blocking = [&] {
    win::Dispatch request = win::Dispatch::Create(L"MSXML2.XMLHTTP");
    request.Call(L"open", win::Variant::FromText(L"GET"), win::Variant::FromText(wideUrl),
                 win::Variant::FromBool(false));
    request.Call(L"send");
    request.Get(L"responseBody");
  };
  auto pumped = [&] { net::HttpGet(url, u"", u""); };

  // One of each first, so neither pays for loading the request object's libraries.
  blocking();
  pumped();
  const double blockingMs = Time(count, blocking);
  const double pumpedMs = Time(count, pumped);
  std::printf("%d GETs: blocking %.1f ms (%.2f ms each), HttpGet %.1f ms (%.2f ms each), ratio %.2f\n",
              count, blockingMs, blockingMs / count, pumpedMs, pumpedMs / count,
              pumpedMs / blockingMs);
  CoUninitialize();
  return 0;
}
