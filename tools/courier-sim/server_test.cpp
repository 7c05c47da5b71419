// The stand-in itself: what it logs and how it misbehaves, checked over real loopback
// sockets.
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <gtest/gtest.h>

namespace {

class SimServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    port_ = server_.Listen(0);
    thread_ = std::thread([this] { server_.Run(); });
  }
  void TearDown() override {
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
    if (got < 0) answer += "<reset>";
    close(fd);
    return answer;
  }

  std::string Get(const std::string& target) {
    return Exchange("GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }

  sim::Server server_{COURIER_SIM_DATA_DIR, ""};
  int port_ = 0;
  std::thread thread_;
};

TEST_F(SimServer, LogsMethodPathQueryHeadersInOrderAndBodyBytes) {
  Exchange(
      "post /pages/ascii.txt?a=1&b=%E4 HTTP/1.1\r\nZeta: 1\r\nCONTENT-TYPE: x\r\n"
      "Content-Length: 4\r\nAlpha: 2\r\nConnection: close\r\n\r\n\xE4\xB8\x8A!");
  const std::string log = Get("/__sim/log");
  EXPECT_EQ(log.substr(log.find("\r\n\r\n") + 4),
            "request 0\nmethod post\npath /pages/ascii.txt\nquery a=1&b=%E4\n"
            "header Zeta: 1\nheader CONTENT-TYPE: x\nheader Content-Length: 4\n"
            "header Alpha: 2\nheader Connection: close\nbody-length 4\nbody-hex e4b88a21\nend\n");
}

TEST_F(SimServer, ServesFixtureBytesUnchanged) {
  const std::string answer = Get("/pages/gb2312.html");
  EXPECT_NE(answer.find("200 OK"), std::string::npos);
  EXPECT_NE(answer.find("\xBF\xEC\xB5\xDD"), std::string::npos);  // 快递 in GB2312
  EXPECT_NE(Get("/pages/../server.cpp").find("404"), std::string::npos);
}

TEST_F(SimServer, FaultModes) {
  EXPECT_NE(Get("/pages/ascii.txt?sim_mode=unavailable").find("Service Unavailable"),
            std::string::npos);
  EXPECT_NE(Get("/pages/ascii.txt?sim_mode=reset").find("<reset>"), std::string::npos);

  const std::string truncated = Get("/pages/utf8.html?sim_mode=truncate");
  const std::string body = truncated.substr(truncated.find("\r\n\r\n") + 4);
  const size_t promised = std::stoul(truncated.substr(truncated.find("Content-Length: ") + 16));
  EXPECT_EQ(body.size(), promised / 2);

  const std::string big = Get("/pages/ascii.txt?sim_mode=oversize&sim_bytes=300000");
  EXPECT_EQ(big.size() - (big.find("\r\n\r\n") + 4), 300000u);
}

TEST_F(SimServer, ArmedFaultAppliesToTheNextRequestsOnly) {
  Get("/__sim/arm?mode=unavailable&times=1");
  EXPECT_NE(Get("/pages/ascii.txt").find("503"), std::string::npos);
  EXPECT_NE(Get("/pages/ascii.txt").find("200 OK"), std::string::npos);
}

TEST_F(SimServer, KeepsTheConnectionForSeveralRequests) {
  const std::string answer = Exchange(
      "GET /pages/ascii.txt HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /pages/ascii.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  size_t count = 0;
  for (size_t p = 0; (p = answer.find("HTTP/1.1 200", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 2u);
}

}  // namespace

namespace {

std::string Body(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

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
