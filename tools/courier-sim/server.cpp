/*
 * Runs a loopback HTTP/1.1 server. Listen binds, and Run accepts connections and gives each one a
 * detached thread running Serve. Serve reads requests one after another, carrying pipelined bytes
 * in a buffer between them. It sends paths under /__sim/ to Control; other requests pass through
 * Record, TakeFault and Answer. The fault's delay and mode then decide how, or whether, the answer
 * is written. The request log, the armed fault, its path and its remaining count are shared by
 * every connection thread and are touched only under mutex_. Listen must come before Run, and Stop
 * closes the listener so that accept fails and Run returns.
 */
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "service_routes.h"

namespace sim {
namespace {

// A head larger than this, or a body declared larger than kMaxBody, ends the connection without an
// answer.
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 16 * 1024 * 1024;

// A connected socket, closed once.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int Fd() const { return fd_; }

  bool SendAll(const char* data, size_t size) const {
    while (size > 0) {
      // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on this send. A return of 0 is
      // treated as failure so the loop cannot spin.
      const ssize_t sent = send(fd_, data, size, MSG_NOSIGNAL);
      if (sent <= 0) {
        if (sent < 0 && errno == EINTR) continue;
        return false;
      }
      data += sent;
      size -= static_cast<size_t>(sent);
    }
    return true;
  }
  bool SendAll(const std::string& s) const { return SendAll(s.data(), s.size()); }

  // Waits `ms` while the client stays silent; false as soon as it sends or closes.
  // Bytes it sent are kept in `buffer`.
  bool WaitQuietly(int ms, std::string& buffer) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // The deadline passed with the client silent: the caller may go on and answer.
      if (left.count() <= 0) return true;
      pollfd watch{fd_, POLLIN, 0};
      const int ready = poll(&watch, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      // A poll error other than EINTR also returns false, so the caller drops the connection.
      if (ready <= 0) return ready == 0;
      char chunk[4096];
      const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
      if (got > 0) buffer.append(chunk, static_cast<size_t>(got));
      return false;
    }
  }

  // Closing with a zero linger time sends a reset instead of an orderly close.
  void Reset() {
    linger option{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &option, sizeof option);
    close(fd_);
    // Setting fd_ to -1 keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads one request from the connection; `buffer` carries bytes that arrived beyond
// the previous request. Returns false when the peer closed or sent garbage.
bool ReadRequest(const Socket& socket, std::string& buffer, Request& request) {
  size_t headEnd;
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    // The size is checked before each read, so a head with no blank line stops after about
    // kMaxHead plus one chunk.
    if (buffer.size() > kMaxHead) return false;
    char chunk[8192];
    const ssize_t got = recv(socket.Fd(), chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(got));
  }
  if (!ParseHead(buffer.substr(0, headEnd), request)) return false;
  // Only the head and its blank line are removed; bytes after them are the body, or the start of a
  // pipelined request.
  buffer.erase(0, headEnd + 4);
  const std::string lengthText = request.Header("Content-Length");
  size_t length = 0;
  if (!lengthText.empty()) {
    try {
      // stoul throws on text that does not start with a number, and such a request ends the
      // connection.
      length = std::stoul(lengthText);
    } catch (const std::exception&) {
      return false;
    }
  }
  if (length > kMaxBody) return false;
  while (buffer.size() < length) {
    char chunk[8192];
    const ssize_t got = recv(socket.Fd(), chunk, sizeof chunk, 0);
    if (got <= 0) break;  // keep what came: the log shows what the client really sent
    buffer.append(chunk, static_cast<size_t>(got));
  }
  // substr clamps to what arrived, so a client that closes early is logged with the shorter body
  // it actually sent.
  request.body = buffer.substr(0, length);
  // Whatever lies beyond this body stays in the buffer for the next ReadRequest call on the
  // connection.
  buffer.erase(0, std::min(length, buffer.size()));
  return true;
}

std::string Head(const Response& response, size_t contentLength, bool keepAlive) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                     "\r\nContent-Type: " + response.contentType +
                     "\r\nContent-Length: " + std::to_string(contentLength) +
                     "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
  return head;
}

// Unknown names map to kNone, which cancels an armed fault when a request gives its own sim_mode.
Fault::Mode ModeFromName(const std::string& name) {
  if (name == "unavailable") return Fault::Mode::kUnavailable;
  if (name == "reset") return Fault::Mode::kReset;
  if (name == "stall") return Fault::Mode::kStall;
  if (name == "late") return Fault::Mode::kLate;
  if (name == "truncate") return Fault::Mode::kTruncate;
  if (name == "oversize") return Fault::Mode::kOversize;
  if (name == "error500") return Fault::Mode::kServerError;
  return Fault::Mode::kNone;
}

// Values present in the query replace the matching fields, and absent ones leave them as they are.
// atoi and atoll give 0 for text that is not a number.
void ApplyOverrides(const Request& request, const std::string& prefix, Fault& fault) {
  if (auto mode = request.QueryValue(prefix + "mode"); !mode.empty()) fault.mode = ModeFromName(mode);
  if (auto delay = request.QueryValue(prefix + "delay"); !delay.empty()) {
    fault.delayMs = std::atoi(delay.c_str());
  }
  if (auto bytes = request.QueryValue(prefix + "bytes"); !bytes.empty()) {
    fault.bytes = std::atoll(bytes.c_str());
  }
}

Response Text(int status, const std::string& reason, std::string body) {
  Response response;
  response.status = status;
  response.reason = reason;
  response.contentType = "text/plain";
  response.body = std::move(body);
  return response;
}

}  // namespace

Server::Server(std::filesystem::path dataDir, std::filesystem::path logFile)
    : dataDir_(std::move(dataDir)), logFile_(std::move(logFile)) {}

Server::~Server() { Stop(); }

int Server::Listen(int port) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("socket: " + std::string(std::strerror(errno)));
  const int yes = 1;
  // SO_REUSEADDR lets a fixed port be bound again at once after an earlier run.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Only the loopback address is bound, so nothing off the machine can connect.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                             std::strerror(errno));
  }
  socklen_t size = sizeof address;
  // With port 0 the kernel chooses the port, and only getsockname reveals which one it chose.
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

void Server::Run() {
  while (!stopping_) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) {
      if (errno == EINTR) continue;
      // Any other accept error, including the one Stop causes by closing the listener, ends the
      // loop.
      break;
    }
    const int yes = 1;
    // TCP_NODELAY makes each SendAll leave at once, so a half body or a head goes out before the
    // close or reset that follows.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::thread([this, client] { Serve(client); }).detach();
  }
}

void Server::Stop() {
  // exchange makes Stop act only once, whether it is called explicitly or from the destructor.
  if (listener_ >= 0 && !stopping_.exchange(true)) {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
  }
}

void Server::Serve(int fd) {
  Socket socket(fd);
  std::string buffer;
  for (;;) {
    Request request;
    if (!ReadRequest(socket, buffer, request)) return;
    // Control requests are not logged and get no fault, so reading the log or arming never changes
    // what is logged or armed.
    const bool control = request.path.rfind("/__sim/", 0) == 0;
    Fault fault;
    Response response;
    if (control) {
      response = Control(request);
    } else {
      Record(request);
      fault = TakeFault(request);
      response = Answer(request, fault);
    }
    // kLate sleeps without watching the socket. A next request that arrives in the meantime stays
    // in the kernel and is read after this answer is sent.
    if (fault.mode == Fault::Mode::kLate) {
      std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    } else if (fault.delayMs > 0 && !socket.WaitQuietly(fault.delayMs, buffer)) {
      // The client gave up on this request (it closed, or sent its next request on the
      // same connection): drop the connection rather than let the late answer be read
      // as the answer to that next request.
      return;
    }

    // The Connection value is compared as written. HTTP/1.0 requests never keep the connection.
    const bool keepAlive = request.Header("Connection") != "close" && request.version == "HTTP/1.1";
    switch (fault.mode) {
      case Fault::Mode::kStall:
        // The delay has already passed above, so returning closes the socket through its
        // destructor with nothing sent.
        return;  // held for the delay, then closed without an answer
      case Fault::Mode::kReset:
        socket.Reset();
        return;
      case Fault::Mode::kTruncate: {
        // Promise the whole body, send half of it, then close.
        socket.SendAll(Head(response, response.body.size(), false));
        // Half is rounded down: a 7-byte body promises 7 and sends 3.
        socket.SendAll(response.body.data(), response.body.size() / 2);
        return;
      }
      case Fault::Mode::kOversize: {
        // The answer's body is not sent; only its status and type appear, followed by bytes of
        // 'x'. With bytes=300000, four 64 KiB blocks (262144 bytes) go out, then the last 37856.
        const size_t total = static_cast<size_t>(std::max(0LL, fault.bytes));
        if (!socket.SendAll(Head(response, total, false))) return;
        std::string block(64 * 1024, 'x');
        for (size_t sent = 0; sent < total; sent += block.size()) {
          if (!socket.SendAll(block.data(), std::min(block.size(), total - sent))) return;
        }
        return;
      }
      default:
        if (!socket.SendAll(Head(response, response.body.size(), keepAlive) + response.body)) return;
        if (!keepAlive) return;
    }
  }
}

Response Server::Answer(const Request& request, Fault& fault) {
  switch (fault.mode) {
    case Fault::Mode::kUnavailable: {
      Response response;
      response.status = 503;
      response.reason = "Service Unavailable";
      response.body =
          "<html><head><title>503 Service Unavailable</title></head>"
          "<body><h1>Service Unavailable</h1></body></html>";
      return response;
    }
    case Fault::Mode::kServerError:
      return Text(500, "Internal Server Error", "internal error");
    default:
      break;
  }
  if (auto answer = ServiceAnswer(request, dataDir_)) {
    // A body of 0 or 1 bytes would give nothing to send by halves, so it becomes 256 bytes and 128
    // of them are sent.
    if (fault.mode == Fault::Mode::kTruncate && answer->body.size() < 2) {
      answer->body = std::string(256, 'x');
    }
    return *answer;
  }
  return Text(404, "Not Found", "no such path: " + request.path);
}

Fault Server::TakeFault(const Request& request) {
  Fault fault;
  {
    std::lock_guard lock(mutex_);
    // armedTimes_ is 0 when nothing is armed, above 0 for a counted number of uses, and below 0
    // for use until disarmed. An empty armedPath_ matches every path.
    if (armedTimes_ != 0 && (armedPath_.empty() || armedPath_ == request.path)) {
      fault = armed_;
      if (armedTimes_ > 0) --armedTimes_;
    }
  }
  // The request's own sim_ values are applied after the armed fault, so they win, and they apply
  // even when nothing is armed.
  ApplyOverrides(request, "sim_", fault);
  return fault;
}

Response Server::Control(const Request& request) {
  const std::string command = request.path.substr(std::strlen("/__sim/"));
  if (command == "log") {
    const std::string from = request.QueryValue("from");
    // This runs before the lock_guard below, because LogText takes mutex_ itself and std::mutex
    // cannot be locked twice by one thread.
    return Text(200, "OK", LogText(from.empty() ? 0 : std::stoul(from)));
  }
  std::lock_guard lock(mutex_);
  if (command == "clear") {
    log_.clear();
    return Text(200, "OK", "cleared\n");
  }
  if (command == "arm") {
    armed_ = Fault{};
    // Arming starts from a default Fault, so values from an earlier arm do not carry over.
    ApplyOverrides(request, "", armed_);
    armedPath_ = request.QueryValue("path");
    const std::string times = request.QueryValue("times");
    // Without times the fault stays armed until disarm. An explicit times=0 leaves it inert.
    armedTimes_ = times.empty() ? -1 : std::atoi(times.c_str());
    return Text(200, "OK", "armed\n");
  }
  if (command == "disarm") {
    armed_ = Fault{};
    armedPath_.clear();
    armedTimes_ = 0;
    return Text(200, "OK", "disarmed\n");
  }
  return Text(404, "Not Found", "unknown control command: " + command + "\n");
}

// The log in a line format that is easy to read in any language: one block per request.
std::string Server::LogText(size_t from) const {
  static const char* kHex = "0123456789abcdef";
  std::lock_guard lock(mutex_);
  std::string out;
  // Passing from skips requests already read, so a test can read only what it caused. A from at or
  // past the end gives empty text.
  for (size_t i = from; i < log_.size(); ++i) {
    const Request& r = log_[i];
    out += "request " + std::to_string(i) + "\n";
    out += "method " + r.method + "\n";
    out += "path " + r.path + "\n";
    out += "query " + r.query + "\n";
    for (const auto& [name, value] : r.headers) out += "header " + name + ": " + value + "\n";
    out += "body-length " + std::to_string(r.body.size()) + "\n";
    out += "body-hex ";
    for (unsigned char c : r.body) {
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
    out += "\nend\n";
  }
  return out;
}

void Server::Record(const Request& request) {
  std::lock_guard lock(mutex_);
  log_.push_back(request);
  if (!logFile_.empty()) {
    // The file is opened for appending on every request while the lock is held, so lines from
    // concurrent connections never interleave.
    std::ofstream out(logFile_, std::ios::app | std::ios::binary);
    out << ToJsonLine(request) << '\n';
  }
}

}  // namespace sim
