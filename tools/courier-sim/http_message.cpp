/*
 * Parses the head of an HTTP/1.1 request into a Request, answers header and query lookups on it,
 * and writes it as one JSON line for the log file. ParseHead fills the fields and the header list.
 * The reader fills the body afterwards, and the server logs the finished Request through
 * ToJsonLine. Nothing is normalised: names, values and body bytes keep the form they arrived in.
 */
#include "http_message.h"

#include <cctype>

namespace sim {
namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values,
    // which the C library does not accept.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string Trim(const std::string& s) {
  // Only spaces and tabs are stripped, so a value of all blanks becomes empty.
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

void AppendJsonString(std::string& out, const std::string& s) {
  static const char* kHex = "0123456789abcdef";
  out.push_back('"');
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c >= 0x7F) {
      // Non-ASCII bytes are escaped one by one so the log stays valid whatever the
      // client sent.
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

}  // namespace

std::string Request::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

std::string Request::QueryValue(const std::string& key) const {
  size_t pos = 0;
  // The bound is <= so that an empty query, or a final empty segment after a trailing "&", is
  // still looked at once before pos runs past the end.
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(pos, amp - pos);
    const size_t eq = pair.find('=');
    // A pair without "=" matches on its whole text and yields an empty value. With query
    // "a=1&b=%E4", key "b" gives "%E4", still undecoded.
    if (pair.substr(0, eq) == key) return eq == std::string::npos ? "" : pair.substr(eq + 1);
    pos = amp + 1;
  }
  return {};
}

bool ParseHead(const std::string& head, Request& request) {
  size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const size_t s1 = requestLine.find(' ');
  // The target lies between the first and the last space, so "GET /a b HTTP/1.1" gives target "/a
  // b". A line with a single space has s1 == s2 and is rejected.
  const size_t s2 = requestLine.rfind(' ');
  if (s1 == std::string::npos || s2 == s1) return false;
  request.method = requestLine.substr(0, s1);
  request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  request.version = requestLine.substr(s2 + 1);
  const size_t q = request.target.find('?');
  request.path = request.target.substr(0, q);
  request.query = q == std::string::npos ? "" : request.target.substr(q + 1);
  // With no "\r\n" at all, lineEnd is npos and the head is only the request line, which has no
  // headers.
  while (lineEnd != std::string::npos) {
    const size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos
                                                                             : lineEnd - start);
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    // Any non-empty header line without a colon fails the whole head. The name keeps its spacing,
    // and only the value is trimmed.
    if (colon == std::string::npos) return false;
    request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }
  return true;
}

std::string ToJsonLine(const Request& request) {
  static const char* kHex = "0123456789abcdef";
  std::string out = "{\"method\":";
  AppendJsonString(out, request.method);
  out += ",\"path\":";
  AppendJsonString(out, request.path);
  out += ",\"query\":";
  AppendJsonString(out, request.query);
  out += ",\"headers\":[";
  for (size_t i = 0; i < request.headers.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back('[');
    AppendJsonString(out, request.headers[i].first);
    out.push_back(',');
    AppendJsonString(out, request.headers[i].second);
    out.push_back(']');
  }
  out += "],\"bodyLength\":" + std::to_string(request.body.size()) + ",\"bodyHex\":\"";
  // Body bytes go out as hex, so any binary body stays valid JSON: bytes E4 B8 8A 21 give
  // "e4b88a21".
  for (unsigned char c : request.body) {
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  out += "\"}";
  return out;
}

}  // namespace sim
