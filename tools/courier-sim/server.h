#pragma once
// The courier-information service stand-in: a loopback HTTP/1.1 server that answers
// from fixture files, misbehaves on request and remembers every request it served.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "http_message.h"

namespace sim {

struct Response {
  int status = 200;
  std::string reason = "OK";
  std::string contentType = "text/html";
  std::string body;
};

// How the next answer misbehaves. A request's own "sim_mode", "sim_delay" and
// "sim_bytes" query values override what /__sim/arm set.
//
// A delay alone answers late, unless the client gives up first (closes, or sends its
// next request on the connection): then the connection is dropped unanswered. "stall"
// holds the request for the delay and then closes the connection without answering:
// use it for answers that never come in time. "late" holds the request for the delay
// whatever the client does, then answers on the same connection and keeps serving it:
// a client that gave up without closing reads that late answer where it expects the
// answer to its next request.
struct Fault {
  enum class Mode { kNone, kUnavailable, kReset, kTruncate, kOversize, kServerError, kStall, kLate };
  Mode mode = Mode::kNone;
  int delayMs = 0;
  long long bytes = 64LL << 20;  // size of an oversized body
};

class Server {
 public:
  Server(std::filesystem::path dataDir, std::filesystem::path logFile);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and returns the port bound.
  int Listen(int port);
  // Accepts connections until Stop(); each connection runs on its own thread.
  void Run();
  void Stop();

 private:
  void Serve(int socket);
  Response Answer(const Request& request, Fault& fault);
  Response Control(const Request& request);
  std::string LogText(size_t from) const;
  void Record(const Request& request);
  Fault TakeFault(const Request& request);

  std::filesystem::path dataDir_;
  std::filesystem::path logFile_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  std::vector<Request> log_;
  Fault armed_;
  std::string armedPath_;  // empty: every path
  int armedTimes_ = 0;     // < 0: until disarmed
};

}  // namespace sim
