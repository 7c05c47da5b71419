// The request helpers against the service stand-in, through the platform's own request
// objects: what the server receives, how answers decode, and every failure text.
#include "http_request.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "charset.h"
#include "com_error.h"
#include "sim_client.h"
#include "utf8.h"
#include "window.h"

namespace {

using simclient::LoggedRequest;
using simclient::SimClient;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;
using ::testing::IsEmpty;

constexpr char kAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.17 (KHTML, like Gecko) Chrome/24.0.1312.57 "
    "Safari/537.17";

std::string Utf8(const std::u16string& text) { return utf8::FromUtf16(text); }
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

class HttpRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    sim_.Disarm();
    sim_.Clear();
    // Generous, so a slow machine still sees the answer; the time-out tests shorten it.
    SetLimit("20000");
  }
  void TearDown() override {
    sim_.Disarm();
    SetLimit("");
    CoUninitialize();
  }

  static void SetLimit(const char* ms) { _putenv_s("PARCELDESK_TIME_LIMIT_MS", ms); }

  std::u16string Url(const std::string& target) const { return sim_.BaseUrl() + U16(target); }

  LoggedRequest OnlyRequest() const {
    const auto log = sim_.Log();
    EXPECT_EQ(log.size(), 1u);
    return log.empty() ? LoggedRequest{} : log.back();
  }

  SimClient sim_;
};

// Positions of the named headers in arrival order.
std::vector<std::string> Arrived(const LoggedRequest& request, std::vector<std::string> wanted) {
  std::vector<std::string> order;
  for (const auto& name : request.HeaderNames()) {
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) order.push_back(name);
  }
  return order;
}

TEST_F(HttpRequest, GetWithHostAndRefererSendsTheBrowserHeaders) {
  const std::u16string text =
      net::HttpGet(Url("/pages/utf8.html?num=1"), u"courier.example", u"http://ref.example/a");
  EXPECT_NE(text.find(u"上海市浦东新区"), std::u16string::npos);

  const LoggedRequest request = OnlyRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/pages/utf8.html");
  EXPECT_EQ(request.query, "num=1");
  EXPECT_THAT(request.body, IsEmpty());
  EXPECT_THAT(request.HeaderValues("Host"), ElementsAre("courier.example"));
  EXPECT_THAT(request.HeaderValues("Accept"), ElementsAre(kAccept));
  EXPECT_THAT(request.HeaderValues("User-Agent"), ElementsAre(kUserAgent));
  EXPECT_THAT(request.HeaderValues("Referer"), ElementsAre("http://ref.example/a"));
  ASSERT_EQ(request.HeaderValues("Connection").size(), 1u);
  EXPECT_EQ(Lower(request.HeaderValues("Connection")[0]), "keep-alive");
  // The request object places Host and Connection itself; the headers it passes
  // through keep the order they were set in (Wine's object writes them last first).
  EXPECT_THAT(Arrived(request, {"Accept", "User-Agent", "Referer"}),
              AnyOf(ElementsAre("Accept", "User-Agent", "Referer"),
                    ElementsAre("Referer", "User-Agent", "Accept")));
}

TEST_F(HttpRequest, GetWithoutHostOrRefererSendsNoneOfTheBrowserHeaders) {
  for (const auto& [host, referer] :
       {std::pair<std::u16string, std::u16string>{u"courier.example", u""}, {u"", u"http://r/"}}) {
    sim_.Clear();
    net::HttpGet(Url("/pages/ascii.txt"), host, referer);
    const LoggedRequest request = OnlyRequest();
    EXPECT_THAT(request.HeaderValues("Referer"), IsEmpty());
    EXPECT_THAT(request.HeaderValues("Accept"), ::testing::Not(::testing::Contains(kAccept)));
    EXPECT_THAT(request.HeaderValues("User-Agent"), ::testing::Not(::testing::Contains(kUserAgent)));
    EXPECT_THAT(request.HeaderValues("Host"), ElementsAre(Utf8(sim_.HostPort())));
  }
}

TEST_F(HttpRequest, PostSendsTheUtf8BodyAndItsLengthInBytes) {
  const std::u16string body = u"area=上海 A%26B&key=1";
  const std::u16string text = net::HttpPost(Url("/pages/ascii.txt"), body);
  EXPECT_EQ(text, u"{\"status\":\"200\",\"message\":\"ok\"}");

  const LoggedRequest request = OnlyRequest();
  EXPECT_EQ(Lower(request.method), "post");
  EXPECT_EQ(request.path, "/pages/ascii.txt");
  EXPECT_EQ(request.body, "area=\xE4\xB8\x8A\xE6\xB5\xB7 A%26B&key=1");
  EXPECT_THAT(request.HeaderValues("Content-Length"), ElementsAre("23"));
  EXPECT_THAT(request.HeaderValues("Content-Type"), ElementsAre("application/x-www-form-urlencoded"));
  EXPECT_THAT(request.HeaderValues("Referer"), IsEmpty());
}

TEST_F(HttpRequest, PostWithAnEmptyBody) {
  net::HttpPost(Url("/pages/ascii.txt"), u"");
  const LoggedRequest request = OnlyRequest();
  EXPECT_THAT(request.body, IsEmpty());
  EXPECT_THAT(request.HeaderValues("Content-Length"), ElementsAre("0"));
}

TEST_F(HttpRequest, AnswersDecodeByTheirBytes) {
  const std::u16string page =
      u"<html><head><title>快递网点</title></head><body><p>上海市浦东新区 已签收 Service "
      u"OK</p></body></html>\n";
  struct Case {
    const char* target;
    std::u16string text;
  } cases[] = {
      {"/pages/utf8.html", page},
      {"/pages/utf8-bom.html", page},
      {"/pages/gb2312.html",
       u"<html><head><title>快递网点 GB2312</title></head><body><p>上海市浦东新区 已签收 Service "
       u"OK</p></body></html>\n"},
      {"/pages/utf8-4byte.html", u"<p>\U00020000 字 \U0001F600</p>\n"},
      {"/pages/empty.txt", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::HttpGet(Url(c.target), u"", u""), c.text) << c.target;
    EXPECT_EQ(net::HttpPost(Url(c.target), u""), c.text) << c.target;
  }
}

TEST_F(HttpRequest, BinaryAnswerArrivesByteForByte) {
  std::string bytes;
  for (int i = 0; i < 1024; ++i) bytes.push_back(static_cast<char>(i % 256));
  EXPECT_EQ(net::HttpGet(Url("/pages/binary.bin"), u"", u""), net::BytesToText(bytes));
}

TEST_F(HttpRequest, StatusCodesAreNotChecked) {
  EXPECT_EQ(net::HttpGet(Url("/pages/ascii.txt?sim_mode=error500"), u"", u""), u"internal error");
  EXPECT_EQ(net::HttpGet(Url("/missing"), u"", u""), u"no such path: /missing");
  EXPECT_EQ(net::HttpPost(Url("/missing"), u"a=1"), u"no such path: /missing");
}

TEST_F(HttpRequest, ServiceUnavailableOnlyTurnsPostIntoTheBusyText) {
  const std::u16string get = net::HttpGet(Url("/pages/ascii.txt?sim_mode=unavailable"), u"", u"");
  EXPECT_NE(get.find(u"Service Unavailable"), std::u16string::npos);
  EXPECT_EQ(net::HttpPost(Url("/pages/ascii.txt?sim_mode=unavailable"), u"a=1"), net::kServerBusy);
  // Anywhere in a successful answer counts too.
  EXPECT_EQ(net::HttpPost(Url("/pages/unavailable-in-body.html"), u"a=1"), net::kServerBusy);
}

TEST_F(HttpRequest, ARequestObjectThatCannotOpenIsTheCallersError) {
  EXPECT_THROW(net::HttpGet(u"", u"", u""), win::ComError);
  EXPECT_THROW(net::HttpPost(u"", u""), win::ComError);
}

// A window whose message handler runs another request: posted before a slow request
// starts, it must be handled while that request waits.
struct NestedProbe {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
      auto* self = reinterpret_cast<NestedProbe*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      self->handled = true;
      self->nestedAnswer = net::HttpGet(self->nestedUrl, u"", u"");
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  bool handled = false;
  std::u16string nestedUrl;
  std::u16string nestedAnswer;
};

TEST_F(HttpRequest, MessagesPostedDuringTheWaitAreHandledBeforeItReturns) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = NestedProbe::Proc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"NestedProbe";
  RegisterClassW(&windowClass);
  const win::Window window(
      CreateWindowW(L"NestedProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window);
  NestedProbe probe;
  probe.nestedUrl = Url("/pages/utf8-4byte.html");
  SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&probe));

  PostMessageW(window.get(), WM_APP, 0, 0);
  const std::u16string outer = net::HttpGet(Url("/pages/ascii.txt?sim_delay=300"), u"", u"");

  // The nested request ran to its answer inside the outer wait; both reached the
  // stand-in, in whichever order the request objects sent them.
  EXPECT_TRUE(probe.handled);
  EXPECT_EQ(probe.nestedAnswer, u"<p>\U00020000 字 \U0001F600</p>\n");
  EXPECT_EQ(outer, u"{\"status\":\"200\",\"message\":\"ok\"}");
  std::vector<std::string> received;
  for (const auto& request : sim_.Log()) received.push_back(request.path + "?" + request.query);
  EXPECT_THAT(received, ::testing::UnorderedElementsAre("/pages/ascii.txt?sim_delay=300",
                                                         "/pages/utf8-4byte.html?"));
}

// Answers that leave their connection closed, reset or still waiting. The request object
// pools connections per process and may hand a later request a broken one, so each of
// these runs in a process of its own (see CMakeLists.txt).
class HttpFault : public HttpRequest {};

TEST_F(HttpFault, LargeAnswerArrivesWhole) {
  SetLimit("20000");
  const std::u16string text =
      net::HttpGet(Url("/pages/ascii.txt?sim_mode=oversize&sim_bytes=8388608"), u"", u"");
  ASSERT_EQ(text.size(), 8u << 20);
  EXPECT_EQ(text.find_first_not_of(u'x'), std::u16string::npos);
}

TEST_F(HttpFault, SlowAnswersGiveTheTimeoutTexts) {
  SetLimit("1500");
  EXPECT_EQ(net::HttpGet(Url("/pages/ascii.txt?sim_mode=stall&sim_delay=4000"), u"", u""),
            net::kGetTimedOut);
  EXPECT_EQ(net::HttpPost(Url("/pages/ascii.txt?sim_mode=stall&sim_delay=4000"), u"a=1"),
            net::kPostTimedOut);
  // The late answers must not be taken for the answers to the next requests.
  EXPECT_EQ(net::HttpGet(Url("/pages/empty.txt"), u"", u""), u"");
  EXPECT_EQ(net::HttpPost(Url("/pages/empty.txt"), u"a=1"), u"");
}

// A request that ran out of time is given up for good: its answer, sent later on the
// same connection, is never read as the answer to the next request.
TEST_F(HttpFault, LateAnswersAreNotTakenForTheNextAnswers) {
  SetLimit("1000");
  EXPECT_EQ(net::HttpGet(Url("/pages/utf8.html?sim_mode=late&sim_delay=2500"), u"", u""),
            net::kGetTimedOut);
  EXPECT_EQ(net::HttpPost(Url("/pages/gb2312.html?sim_mode=late&sim_delay=2500"), u"a=1"),
            net::kPostTimedOut);
  // Let the late answers arrive before the next requests go out.
  Sleep(3000);
  SetLimit("20000");
  EXPECT_EQ(net::HttpGet(Url("/pages/empty.txt"), u"", u""), u"");
  EXPECT_EQ(net::HttpPost(Url("/pages/ascii.txt"), u"a=1"), u"{\"status\":\"200\",\"message\":\"ok\"}");
  EXPECT_EQ(net::HttpGet(Url("/pages/utf8-4byte.html"), u"", u""), u"<p>\U00020000 字 \U0001F600</p>\n");
}

// A WM_QUIT that arrives while a request waits (the host is closing) ends the wait at
// once with the failure text, and stays in the queue for the host's own loop.
TEST_F(HttpFault, QuitDuringAWaitEndsItAndIsPostedAgain) {
  struct Case {
    std::u16string (*request)(const std::u16string&);
    std::u16string failure;
    int exitCode;
  } cases[] = {
      {[](const std::u16string& url) { return net::HttpGet(url, u"", u""); }, net::kGetTimedOut, 7},
      {[](const std::u16string& url) { return net::HttpPost(url, u"a=1"); }, net::kPostTimedOut, 8},
  };
  for (const auto& c : cases) {
    PostQuitMessage(c.exitCode);
    // The limit stays long: only the quit can end this wait before the answer comes.
    EXPECT_EQ(c.request(Url("/pages/ascii.txt?sim_delay=3000")), c.failure);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.exitCode;
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(c.exitCode));
  }
}

TEST_F(HttpFault, BrokenConnectionsGiveAFailureTextOrThePartialAnswer) {
  // A reset may end in the time-out text, so this part waits only briefly.
  SetLimit("2000");
  const auto reset = net::HttpGet(Url("/pages/ascii.txt?sim_mode=reset"), u"", u"");
  EXPECT_THAT(reset, AnyOf(Eq(u""), Eq(net::kGetTimedOut)));
  const auto resetPost = net::HttpPost(Url("/pages/ascii.txt?sim_mode=reset"), u"a=1");
  EXPECT_THAT(resetPost, AnyOf(Eq(u""), Eq(net::kPostTimedOut)));

  SetLimit("20000");

  const auto truncated = net::HttpGet(Url("/pages/utf8.html?sim_mode=truncate"), u"", u"");
  EXPECT_FALSE(truncated.empty());
  EXPECT_EQ(truncated.substr(0, 6), u"<html>");
  EXPECT_NE(truncated, net::kGetTimedOut);
}

// One byte past the limit and the answer counts as a failed request: the caller sees
// the empty text and shows its own hint.
TEST_F(HttpFault, OversizedAnswerArrivesAsNothing) {
  SetLimit("20000");
  EXPECT_EQ(net::HttpGet(Url("/pages/ascii.txt?sim_mode=oversize&sim_bytes=8388609"), u"", u""), u"");
  EXPECT_EQ(net::HttpPost(Url("/pages/ascii.txt?sim_mode=oversize&sim_bytes=8388609"), u"a=1"), u"");
}

// Wine's request object gathers a body in time that grows with the square of its size,
// inside a single dispatched message: 64 MB takes about 40 s on an idle machine and has
// been seen to stall far longer on a loaded one, so this runs only when asked for with
// PD_HTTP_HUGE=1. The answer may come whole, run out of time or come empty (the object
// could not hand it over in a 32-bit process), but never cut or corrupted.
TEST_F(HttpFault, HugeAnswerArrivesWholeOrNotAtAll) {
  if (!std::getenv("PD_HTTP_HUGE")) GTEST_SKIP() << "set PD_HTTP_HUGE=1 to run";
  const std::u16string huge =
      net::HttpGet(Url("/pages/ascii.txt?sim_mode=oversize&sim_bytes=67108864"), u"", u"");
  if (huge != net::kGetTimedOut && !huge.empty()) {
    ASSERT_EQ(huge.size(), 64u << 20);
    EXPECT_EQ(huge.find_first_not_of(u'x'), std::u16string::npos);
  }
}

}  // namespace
