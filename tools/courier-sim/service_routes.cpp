#include "service_routes.h"

#include <fstream>
#include <iterator>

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

}  // namespace

std::optional<Response> ServiceAnswer(const Request& request,
                                      const std::filesystem::path& dataDir) {
  const std::string pagePrefix = "/pages/";
  if (request.path.rfind(pagePrefix, 0) == 0) {
    return Page(request.path.substr(pagePrefix.size()), dataDir);
  }
  return std::nullopt;
}

}  // namespace sim
