#include "service_routes.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "outlet_routes.h"

namespace sim {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  const auto ext = file.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  if (ext == ".bin") return "application/octet-stream";
  return "text/html";
}

// Fixture pages are served byte for byte, without a charset in the content type, as
// the real service's pages come: the client has to work the charset out itself.
std::optional<Response> Page(const std::string& name, const std::filesystem::path& dataDir) {
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
    return std::nullopt;
  }
  const auto file = dataDir / "pages" / name;
  auto body = ReadFile(file);
  if (!body) return std::nullopt;
  Response response;
  response.contentType = ContentTypeFor(file);
  response.body = std::move(*body);
  return response;
}

// Fixture names are waybill numbers and company codes: anything else cannot name one
// (and must not reach outside the data folder).
bool IsFixtureName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

Response Json(std::string body) {
  Response response;
  response.contentType = "application/json;charset=UTF-8";
  response.body = std::move(body);
  return response;
}

// Courier detection: the companies a number may belong to, most likely first; an
// empty list for a number no company issues.
Response AutoDetect(const Request& request, const std::filesystem::path& dataDir) {
  const std::string number = request.QueryValue("num");
  if (IsFixtureName(number)) {
    if (auto body = ReadFile(dataDir / "autonumber" / (number + ".json"))) return Json(*body);
  }
  return Json("[]");
}

// The tracking history of a number at one company, or the service's refusal.
Response Query(const Request& request, const std::filesystem::path& dataDir) {
  const std::string company = request.QueryValue("type");
  const std::string number = request.QueryValue("postid");
  if (IsFixtureName(company) && IsFixtureName(number)) {
    if (auto body = ReadFile(dataDir / "query" / company / (number + ".json"))) return Json(*body);
  }
  return Json("{\"status\":\"201\",\"message\":\"快递公司参数异常:单号不存在或者已经过期\"}");
}

}  // namespace

std::optional<Response> ServiceAnswer(const Request& request,
                                      const std::filesystem::path& dataDir) {
  if (auto answer = OutletAnswer(request, dataDir)) return answer;
  const std::string pagePrefix = "/pages/";
  if (request.path == "/autonumber/auto") return AutoDetect(request, dataDir);
  if (request.path == "/query") return Query(request, dataDir);
  if (request.path.rfind(pagePrefix, 0) == 0) {
    return Page(request.path.substr(pagePrefix.size()), dataDir);
  }
  return std::nullopt;
}

}  // namespace sim
