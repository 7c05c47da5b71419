#pragma once
// Test-side access to the service stand-in over a plain blocking socket: its address
// (from PARCELDESK_SERVICE), its request log and its fault switches.
#include <string>
#include <utility>
#include <vector>

namespace simclient {

struct LoggedRequest {
  std::string method;
  std::string path;
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Values of every header of that name (case-insensitive), in arrival order.
  std::vector<std::string> HeaderValues(const std::string& name) const;
  // Header names in arrival order.
  std::vector<std::string> HeaderNames() const;
};

class SimClient {
 public:
  // Reads the stand-in's address from PARCELDESK_SERVICE; throws when it is not set.
  SimClient();

  // "http://127.0.0.1:PORT", as a wide string for the request helpers.
  std::u16string BaseUrl() const;
  std::u16string HostPort() const;

  // GET over a fresh connection; returns the body. Throws on socket failure.
  std::string Get(const std::string& target) const;

  std::vector<LoggedRequest> Log() const;
  void Clear() const { Get("/__sim/clear"); }
  void Arm(const std::string& query) const { Get("/__sim/arm?" + query); }
  void Disarm() const { Get("/__sim/disarm"); }

 private:
  std::string host_;
  int port_ = 0;
};

}  // namespace simclient
