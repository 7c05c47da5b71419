#include "sim_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace simclient {
namespace {

// Declared static in Get, so Winsock starts on the first request and is cleaned up at program
// exit.
struct WinsockSession {
  WinsockSession() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() { WSACleanup(); }
};

// Closes the socket when it leaves scope, including when connect fails and Get throws.
class TcpSocket {
 public:
  TcpSocket() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {}
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  ~TcpSocket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  SOCKET Get() const { return socket_; }

 private:
  SOCKET socket_;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Two hex digits make one byte, and a trailing odd digit is dropped: "4142" gives "AB". std::stoi
// throws on a pair that is not hexadecimal.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

}  // namespace

std::vector<std::string> LoggedRequest::HeaderValues(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    // Both names are lowered, so "content-length" finds "Content-Length".
    if (Lower(key) == Lower(name)) values.push_back(value);
  }
  return values;
}

std::vector<std::string> LoggedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

SimClient::SimClient() {
  const char* service = std::getenv("PARCELDESK_SERVICE");
  if (!service) throw std::runtime_error("PARCELDESK_SERVICE is not set: start the stand-in");
  const std::string address = service;
  const size_t colon = address.rfind(':');
  host_ = address.substr(0, colon);
  port_ = colon == std::string::npos ? 80 : std::atoi(address.c_str() + colon + 1);
}

std::u16string SimClient::BaseUrl() const { return u"http://" + HostPort(); }

std::u16string SimClient::HostPort() const {
  const std::string text = host_ + ":" + std::to_string(port_);
  return std::u16string(text.begin(), text.end());
}

std::string SimClient::Get(const std::string& target) const {
  static WinsockSession session;
  TcpSocket socket;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port_));
  // inet_addr does no name lookup, so host_ must be a dotted IPv4 address.
  address.sin_addr.s_addr = inet_addr(host_.c_str());
  if (connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the stand-in");
  }
  // Connection: close makes the server end the connection after answering, which is what ends the
  // recv loop below.
  const std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: " + host_ + "\r\nConnection: close\r\n\r\n";
  send(socket.Get(), request.data(), static_cast<int>(request.size()), 0);
  std::string answer;
  char chunk[8192];
  int got;
  while ((got = recv(socket.Get(), chunk, sizeof chunk, 0)) > 0) answer.append(chunk, static_cast<size_t>(got));
  // The body is everything after the first blank line; the status line is not checked, and an
  // answer without a header end gives the empty text.
  const size_t bodyStart = answer.find("\r\n\r\n");
  return bodyStart == std::string::npos ? std::string() : answer.substr(bodyStart + 4);
}

std::vector<LoggedRequest> SimClient::Log() const {
  std::vector<LoggedRequest> log;
  std::istringstream in(Get("/__sim/log"));
  std::string line;
  // Each line is "key value". A "request" line opens a new record, and any line before the first
  // one is skipped.
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "request") {
      log.emplace_back();
    } else if (log.empty()) {
      continue;
    } else if (key == "method") {
      log.back().method = value;
    } else if (key == "path") {
      log.back().path = value;
    } else if (key == "query") {
      log.back().query = value;
    } else if (key == "header") {
      // Split at the first ": " only, so a value may itself contain colons.
      const size_t colon = value.find(": ");
      log.back().headers.emplace_back(value.substr(0, colon),
                                      colon == std::string::npos ? "" : value.substr(colon + 2));
    } else if (key == "body-hex") {
      log.back().body = FromHex(value);
    }
  }
  return log;
}

}  // namespace simclient
