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

// A history of about `bytes` bytes whose every item is made of tracking keywords: the
// answer "<number>.generated" asks for with its line "keywords BYTES".
std::string KeywordHistory(const std::string& number, size_t bytes) {
  const std::string context = "到达离开已签收人是正在派件到达离开已签收人是正在派件";
  const std::string item = "{\"time\":\"2026-12-01 10:00:00\",\"context\":\"" + context + "\",\"x\":\"\"},";
  std::string body = "{\"message\":\"ok\",\"nu\":\"" + number + "\",\"status\":\"200\",\"data\":[";
  body.reserve(bytes + item.size() + 16);
  while (body.size() + item.size() < bytes) body += item;
  return body + "{}]}";
}

std::optional<std::string> GeneratedHistory(const std::filesystem::path& file, const std::string& number) {
  const auto recipe = ReadFile(file);
  const std::string key = "keywords ";
  if (!recipe || recipe->rfind(key, 0) != 0) return std::nullopt;
  const std::string size = recipe->substr(key.size(), recipe->find_first_of("\r\n") - key.size());
  if (size.empty() || size.size() > 9 || size.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return KeywordHistory(number, std::stoul(size));
}

// The tracking history of a number at one company, or the service's refusal.
Response Query(const Request& request, const std::filesystem::path& dataDir) {
  const std::string company = request.QueryValue("type");
  const std::string number = request.QueryValue("postid");
  if (IsFixtureName(company) && IsFixtureName(number)) {
    const auto folder = dataDir / "query" / company;
    if (auto body = ReadFile(folder / (number + ".json"))) return Json(*body);
    if (auto body = GeneratedHistory(folder / (number + ".generated"), number)) return Json(*body);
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
