#pragma once
// One HTTP/1.1 request as the stand-in received it: nothing normalised, headers in the
// order and spelling they arrived, the body as raw bytes.
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Request {
  std::string method;
  std::string target;  // as on the request line
  std::string path;    // target before "?"
  std::string query;   // target after "?", without it
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name, compared case-insensitively; empty if absent.
  std::string Header(const std::string& name) const;
  // The value of a query parameter (not decoded); empty if absent.
  std::string QueryValue(const std::string& key) const;
};

// Parses the request line and header block (without the blank line). Returns false
// for a malformed head.
bool ParseHead(const std::string& head, Request& request);

// The request as one line of JSON: method, path, query, headers (in order), body in
// hex and its length.
std::string ToJsonLine(const Request& request);

}  // namespace sim
