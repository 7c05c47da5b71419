// The stand-in itself: what it logs and how it misbehaves, checked over real loopback
// sockets.
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "address_query.h"
#include "charset.h"
#include "contact_card.h"
#include "detail_page.h"
#include "outlet_routes.h"
#include "search_outcome.h"
#include "utf8.h"

namespace {

// Each test gets a fresh server on a free loopback port, so the log and any armed fault start
// empty.
class SimServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ignoring SIGPIPE stops the test process from being killed when it writes to a socket the
    // server has reset.
    std::signal(SIGPIPE, SIG_IGN);
    port_ = server_.Listen(0);
    thread_ = std::thread([this] { server_.Run(); });
  }
  void TearDown() override {
    // Stop closes the listener so the blocked accept fails and Run returns, which lets join
    // finish.
    server_.Stop();
    thread_.join();
  }

  // Sends raw bytes and returns everything the server answers until it closes, or
  // nullopt-like marker "<reset>" when the connection was reset.
  std::string Exchange(const std::string& raw) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(send(fd, raw.data(), raw.size(), 0), static_cast<ssize_t>(raw.size()));
    std::string answer;
    char chunk[4096];
    ssize_t got;
    while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, static_cast<size_t>(got));
    // A reset makes recv return -1, while an orderly close returns 0. The marker tells the two
    // apart for the fault tests.
    if (got < 0) answer += "<reset>";
    close(fd);
    return answer;
  }

  std::string Get(const std::string& target) {
    return Exchange("GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }

  // A form POST as the request object sends it.
  std::string Post(const std::string& target, const std::string& body) {
    // The lowercase method and the uppercase header name check that the server keeps both as sent.
    return Exchange("post " + target + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                    std::to_string(body.size()) +
                    "\r\nCONTENT-TYPE: application/x-www-form-urlencoded\r\nConnection: close\r\n\r\n" +
                    body);
  }

  // The empty log path means no log file is written; the log is read back through /__sim/log.
  sim::Server server_{COURIER_SIM_DATA_DIR, ""};
  int port_ = 0;
  std::thread thread_;
};

TEST_F(SimServer, LogsMethodPathQueryHeadersInOrderAndBodyBytes) {
  Exchange(
      "post /pages/ascii.txt?a=1&b=%E4 HTTP/1.1\r\nZeta: 1\r\nCONTENT-TYPE: x\r\n"
      "Content-Length: 4\r\nAlpha: 2\r\nConnection: close\r\n\r\n\xE4\xB8\x8A!");
  const std::string log = Get("/__sim/log");
  // Everything after the blank line of the log answer is compared, which covers header order and
  // spelling and the body as hex.
  EXPECT_EQ(log.substr(log.find("\r\n\r\n") + 4),
            "request 0\nmethod post\npath /pages/ascii.txt\nquery a=1&b=%E4\n"
            "header Zeta: 1\nheader CONTENT-TYPE: x\nheader Content-Length: 4\n"
            "header Alpha: 2\nheader Connection: close\nbody-length 4\nbody-hex e4b88a21\nend\n");
}

TEST_F(SimServer, ServesFixtureBytesUnchanged) {
  const std::string answer = Get("/pages/gb2312.html");
  EXPECT_NE(answer.find("200 OK"), std::string::npos);
  EXPECT_NE(answer.find("\xBF\xEC\xB5\xDD"), std::string::npos);  // 快递 in GB2312
  // A path that climbs out of the fixture folder must not be served.
  EXPECT_NE(Get("/pages/../server.cpp").find("404"), std::string::npos);
}

TEST_F(SimServer, FaultModes) {
  EXPECT_NE(Get("/pages/ascii.txt?sim_mode=unavailable").find("Service Unavailable"),
            std::string::npos);
  EXPECT_NE(Get("/pages/ascii.txt?sim_mode=reset").find("<reset>"), std::string::npos);

  const std::string truncated = Get("/pages/utf8.html?sim_mode=truncate");
  const std::string body = truncated.substr(truncated.find("\r\n\r\n") + 4);
  const size_t promised = std::stoul(truncated.substr(truncated.find("Content-Length: ") + 16));
  // The server promises the full body in Content-Length and then sends half of it, rounded down.
  EXPECT_EQ(body.size(), promised / 2);

  const std::string big = Get("/pages/ascii.txt?sim_mode=oversize&sim_bytes=300000");
  // Only the bytes after the head are counted, and they must match sim_bytes exactly.
  EXPECT_EQ(big.size() - (big.find("\r\n\r\n") + 4), 300000u);
}

// A late answer comes after the delay on the connection it was asked on, also when the
// client sent its next request meanwhile, and that next request is answered after it.
TEST_F(SimServer, LateAnswerComesOnTheSameConnectionBeforeTheNextOne) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // This request has no Connection: close, so the connection is kept after the late answer and the
  // second request is served on it.
  const std::string first = "GET /pages/utf8.html?sim_mode=late&sim_delay=1000 HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string next = "GET /pages/ascii.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(send(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
  // The next request goes out while the first is held, as a client that gave up sends it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(send(fd, next.data(), next.size(), 0), static_cast<ssize_t>(next.size()));
  std::string answer;
  char chunk[4096];
  ssize_t got;
  while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, static_cast<size_t>(got));
  close(fd);
  const size_t late = answer.find("<html>");
  const size_t own = answer.find("{\"status\":\"200\"");
  ASSERT_NE(late, std::string::npos) << answer;
  ASSERT_NE(own, std::string::npos) << answer;
  // The late answer must come first, before the answer to the request that followed it.
  EXPECT_LT(late, own);
}

TEST_F(SimServer, ArmedFaultAppliesToTheNextRequestsOnly) {
  // times=1 lets exactly one request take the fault, after which the count is 0 and the next
  // request is answered normally.
  Get("/__sim/arm?mode=unavailable&times=1");
  EXPECT_NE(Get("/pages/ascii.txt").find("503"), std::string::npos);
  EXPECT_NE(Get("/pages/ascii.txt").find("200 OK"), std::string::npos);
}

TEST_F(SimServer, ArmedFaultCanBeLimitedToOnePath) {
  // Without times the fault stays armed for its path until disarm.
  Get("/__sim/arm?mode=unavailable&path=/pages/utf8.html");
  EXPECT_NE(Get("/pages/ascii.txt").find("200 OK"), std::string::npos);
  EXPECT_NE(Get("/pages/utf8.html").find("503"), std::string::npos);
  Get("/__sim/disarm");
  EXPECT_NE(Get("/pages/utf8.html").find("200 OK"), std::string::npos);
}

TEST_F(SimServer, KeepsTheConnectionForSeveralRequests) {
  // Both requests go out in one send, so the second one sits in the buffer left over after reading
  // the first.
  const std::string answer = Exchange(
      "GET /pages/ascii.txt HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /pages/ascii.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  size_t count = 0;
  for (size_t p = 0; (p = answer.find("HTTP/1.1 200", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 2u);
}

}  // namespace

namespace {

// The body is everything after the first blank line of the answer.
std::string Body(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

// Each target's answer body must start with the given text, as answered from the tracking
// fixtures.
TEST_F(SimServer, TrackingPaths) {
  struct Case {
    std::string target;
    std::string bodyStart;
  } cases[] = {
      {"/autonumber/auto?num=3101234567890&1797096954", "[{\"comCode\":\"yunda\",\"id\":\"\""},
      {"/autonumber/auto?num=75312345678901&1", "[{\"comCode\":\"zhongtong\""},
      {"/autonumber/auto?num=0000&1", "[]"},
      {"/autonumber/auto?num=..%2F..%2Fserver&1", "[]"},
      {"/query?type=yunda&postid=3101234567890&id=4&time=1", "{\"message\":\"ok\",\"nu\":\"3101234567890\""},
      {"/query?type=yunda&postid=0000&id=4", "{\"status\":\"201\",\"message\":\""},
      {"/query?type=nobody&postid=3101234567890", "{\"status\":\"201\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Body(Get(c.target)).substr(0, c.bodyStart.size()), c.bodyStart) << c.target;
  }
}

}  // namespace

namespace {

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  // Matches do not overlap, because the search resumes after the end of each one.
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++count;
  return count;
}

constexpr char kShanghai[] = "area=%E4%B8%8A%E6%B5%B7%E5%B8%82-%E6%B5%A6%E4%B8%9C%E6%96%B0%E5%8C%BA";
constexpr char kZhangyang1[] = "%E5%BC%A0%E6%9D%A8%E8%B7%AF1%E5%8F%B7";  // 张杨路1号

std::string SearchBody(const std::string& area, const std::string& company,
                       const std::string& keyword) {
  return "method=searchnetwork&" + area + "&company=" + company + "&keyword=" + keyword +
         "&offset=0&size=500&1797096954";
}

TEST_F(SimServer, OutletSearchByAreaCompanyAndKeyword) {
  struct Case {
    std::string body;
    // Companies are counted by their "count" fields and outlets by their "address" fields.
    size_t companies, outlets;
  } cases[] = {
      {SearchBody(kShanghai, "", kZhangyang1), 3, 0},
      {SearchBody(kShanghai, "1101", kZhangyang1), 3, 3},
      {SearchBody(kShanghai, "1101", ""), 3, 4},
      {SearchBody(kShanghai, "1101", "%E4%B8%8D%E5%AD%98%E5%9C%A8%E8%B7%AF"), 3, 0},  // 不存在路
      {SearchBody(kShanghai, "1103", kZhangyang1), 3, 0},
      {SearchBody(kShanghai, "1199", kZhangyang1), 3, 1},  // no longer offered, still listed
      // 浙江省-杭州市, keyword "西湖区 文三路1号" with its space as typed.
      {SearchBody("area=%E6%B5%99%E6%B1%9F%E7%9C%81-%E6%9D%AD%E5%B7%9E%E5%B8%82", "2201",
                  "%E8%A5%BF%E6%B9%96%E5%8C%BA %E6%96%87%E4%B8%89%E8%B7%AF1%E5%8F%B7"),
       2, 2},
      // 北京市-朝阳区: no company serves it here.
      {SearchBody("area=%E5%8C%97%E4%BA%AC%E5%B8%82-%E6%9C%9D%E9%98%B3%E5%8C%BA", "", ""), 0, 0},
      // 广东省-深圳市: 520 outlets, the first 500 answered.
      {SearchBody("area=%E5%B9%BF%E4%B8%9C%E7%9C%81-%E6%B7%B1%E5%9C%B3%E5%B8%82", "3301", ""), 1, 500},
      {"method=other&" + std::string(kShanghai), 0, 0},
  };
  for (const auto& c : cases) {
    const std::string answer = Post("/network/www/searchapi.do", c.body);
    EXPECT_NE(answer.find("200 OK"), std::string::npos) << c.body;
    const std::string body = Body(answer);
    EXPECT_EQ(Occurrences(body, "\"count\""), c.companies) << c.body;
    EXPECT_EQ(Occurrences(body, "\"address\""), c.outlets) << c.body;
  }
  const std::string big = Body(Post("/network/www/searchapi.do",
                                    SearchBody("area=%E5%B9%BF%E4%B8%9C%E7%9C%81-%E6%B7%B1%E5%9C%B3%E5%B8%82",
                                               "3301", "")));
  EXPECT_NE(big.find("\"total\":520}"), std::string::npos);
}

TEST_F(SimServer, OutletAnswersAreShapedForMarkerSearch) {
  const std::string body = Body(Post("/network/www/searchapi.do", SearchBody(kShanghai, "1101", "")));
  // rfind with position 0 checks that the body starts with this text.
  EXPECT_EQ(body.rfind("{\"companyList\":[{\"count\":4,\"companyId\":1101,\"companyName\":\"申通快递\",", 0), 0u);
  // Every outlet starts with its address; areas carry markup; one outlet has no phone.
  EXPECT_NE(body.find("\"netList\":[{\"address\":\"上海市浦东新区张杨路500号"), std::string::npos);
  EXPECT_EQ(Occurrences(body, "{\"address\""), 4u);
  EXPECT_NE(body.find("\"workArea\":\"<p>张杨路1号至500号，<br/>"), std::string::npos);
  EXPECT_NE(body.find("\"tel\":\"\","), std::string::npos);
  EXPECT_NE(body.find("\"tel\":\"021-58301234 13812345678\""), std::string::npos);
}

TEST_F(SimServer, OutletDetailPages) {
  struct Case {
    std::string target;
    std::string status;
    std::string bytes;  // found in the body as served
  } cases[] = {
      {"/network/networkDt310115001.htm", "200 OK", "<div class=\"kd-info\">"},
      {"/network/networkDt310115001.htm", "200 OK", "\xC9\xEA\xCD\xA8"},  // 申通 in GB2312
      {"/network/networkDt310115002.htm", "200 OK", "请电话联系快递网点下单"},
      {"/network/networkDt310115003.htm", "200 OK", "<div class=\"kd-info\">"},
      {"/network/networkDt310115004.htm", "200 OK", "<div class=\"tel_tian\">"},
      {"/network/networkDt999.htm", "404 Not Found", "页面不存在"},
      {"/network/networkDt..%2F..%2Fserver.htm", "404 Not Found", "页面不存在"},
      {"/network/networkDt.htm", "404 Not Found", "页面不存在"},
  };
  for (const auto& c : cases) {
    const std::string answer = Get(c.target);
    EXPECT_NE(answer.find(c.status), std::string::npos) << c.target;
    EXPECT_NE(Body(answer).find(c.bytes), std::string::npos) << c.target;
  }
}

TEST(FormDecode, PercentEscapesAndPlus) {
  EXPECT_EQ(sim::FormDecode("%E4%B8%8A%e6%b5%b7-a+b%2B%"), "上海-a b+%");
  // "G" is not a hex digit and the final "%" has nothing after it, so the whole text comes back
  // unchanged.
  EXPECT_EQ(sim::FormDecode("%4G%"), "%4G%");
}

}  // namespace

namespace {

// The portable outlet core against the stand-in: what the form will see.
TEST_F(SimServer, OutletCoreReadsTheStandInsAnswers) {
  const auto search = [this](std::u16string_view address, int32_t company) {
    const auto query = outlets::SplitAddress(address);
    const std::string answer = Post(utf8::FromUtf16(outlets::kSearchPath),
                                    utf8::FromUtf16(outlets::SearchBody(query, company, 1797096954)));
    return outlets::ReadSearchAnswer(net::BytesToText(Body(answer)), company);
  };
  const auto choose = search(u"上海 上海市 浦东新区 张杨路1号", 0);
  EXPECT_EQ(choose.stage, outlets::SearchStage::kChooseCompany);
  ASSERT_EQ(choose.companies.size(), 3u);
  EXPECT_EQ(choose.companies[0].name, u"申通快递");
  // The id of the first company offered is used for the follow-up search, as a user picking it
  // would.
  const int32_t picked = outlets::CompanyIdValue(choose.companies[0].id).value();

  const auto found = search(u"上海 上海市 浦东新区 张杨路1号", picked);
  EXPECT_EQ(found.tip, u"申通快递 中查询到了3条符合条件的快递分公司。您还可以选择其他快递");
  ASSERT_EQ(found.outlets.size(), 3u);
  EXPECT_EQ(found.outlets[0].name, u"申通快递浦东张杨路分部");
  EXPECT_EQ(found.outlets[0].workArea, u"张杨路1号至500号，浦东南路1000号至1500号，崂山路全段");
  EXPECT_EQ(found.outlets[0].refuseArea, u"陆家嘴金融区写字楼（需自取）");
  EXPECT_EQ(found.outlets[1].tel, u"");
  // The outlet with an empty tel still gets a telephone label with nothing after it.
  EXPECT_EQ(outlets::ContactCardFor(found.outlets[1]).telephone, u"电话：");

  // Company 1199 is no longer offered, yet it still has one matching outlet, so the tip names no
  // company before the count.
  EXPECT_EQ(search(u"上海 上海市 浦东新区 张杨路1号", 1199).tip.substr(0, 7), u" 中查询到了1");
  EXPECT_EQ(search(u"上海 上海市 浦东新区 张杨路1号", 1103).stage, outlets::SearchStage::kNoOutlets);
  EXPECT_EQ(search(u"北京市 朝阳区 建国路88号", 0).stage, outlets::SearchStage::kNoCompanies);
  EXPECT_EQ(search(u"广东省 深圳市", 3301).outlets.size(), 500u);

  struct Page {
    std::u16string_view id;
    std::u16string_view start;  // the cleaned text begins so
  } pages[] = {
      {u"310115001", u"\r\n申通快递浦东张杨路分部\r\n所属公司：申通快递"},  // GB2312 card
      {u"310115002", u"\r\n该网点暂不支持在线下单，请电话联系快递网点下单李师傅 13512345678\r\n"},
      {u"310115003", u"\r\n申通快递金桥分部\r\n所属公司：申通快递"},  // UTF-8 card
      {u"310115004", u"\r\n该网点暂不支持在线下单，请电话联系快递网点下单赵师傅 13912345678\r\n"},
  };
  for (const auto& page : pages) {
    // The detail page bytes are served unchanged, so the client's own charset handling has to find
    // the encoding of each card.
    const std::u16string text =
        outlets::DetailText(net::BytesToText(Body(Get(utf8::FromUtf16(outlets::DetailPagePath(page.id))))));
    EXPECT_EQ(text.substr(0, page.start.size()), page.start) << utf8::FromUtf16(text);
  }
}

}  // namespace
