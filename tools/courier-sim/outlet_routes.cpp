#include "outlet_routes.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr char kDetailPrefix[] = "/network/networkDt";
constexpr char kDetailSuffix[] = ".htm";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The decoded value of `key` in an "a=1&b=2" text; empty if absent.
std::string FormValue(const std::string& form, const std::string& key) {
  size_t pos = 0;
  while (pos <= form.size()) {
    size_t amp = form.find('&', pos);
    if (amp == std::string::npos) amp = form.size();
    const std::string pair = form.substr(pos, amp - pos);
    const size_t eq = pair.find('=');
    if (eq != std::string::npos && pair.substr(0, eq) == key) return FormDecode(pair.substr(eq + 1));
    pos = amp + 1;
  }
  return {};
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

bool IsDigits(const std::string& text, size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (unsigned char c : text) {
    if (!std::isdigit(c)) return false;
  }
  return true;
}

// The fixture folder of an area ("上海市-浦东新区"), listed in data/outlets/areas.txt.
std::optional<fs::path> AreaFolder(const fs::path& outletsDir, const std::string& area) {
  for (const auto& line : ReadLines(outletsDir / "areas.txt")) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && line.substr(0, tab) == area) return outletsDir / line.substr(tab + 1);
  }
  return std::nullopt;
}

// One of `count` made-up outlets of a big city district, as the service writes them.
std::string GeneratedOutlet(int companyId, int i) {
  const std::string n = std::to_string(i + 1);
  const std::string serial = std::to_string(100000 + i);
  return "{\"address\":\"广东省深圳市福田区深南大道" + n + "号\",\"id\":44030" + serial +
         ",\"name\":\"顺丰速运深圳福田第" + n + "营业点\",\"tel\":\"0755-8" + serial + " 139" +
         std::to_string(10000000 + i) + "\",\"url\":\"/network/networkDt44030" + serial +
         ".htm\",\"xzqFullName\":\"广东,深圳市,福田区\",\"workArea\":\"<p>深南大道" + n + "号至" +
         std::to_string(i + 11) + "号，<br/>福华路全段</p>\",\"refuseArea\":\"<p>华强北电子市场<font "
         "color=\\\"red\\\">(大件)</font></p>\",\"companyId\":" + std::to_string(companyId) +
         ",\"updateTime\":\"2026-11-30\"}";
}

// One outlet of a hostile answer: as few bytes as the form reads, so that a hundred
// thousand of them still make an answer the client accepts; the telephone text is
// `telLength` characters long.
std::string CompactOutlet(int i, size_t telLength) {
  const std::string n = std::to_string(i + 1);
  std::string tel = "0755-" + std::string(telLength > 5 ? telLength - 5 : 0, '8');
  tel.resize(telLength, '8');
  return "{\"address\":\"A" + n + "\",\"id\":" + n + ",\"name\":\"N" + n + "\",\"tel\":\"" + tel + "\",\"z\":0}";
}

// What "<id>.generated" asks for: its first line the number of outlets; further lines
// "compact" (minimal outlets, and the search's "size" is ignored, as a hostile server
// would) and "tel N" (compact outlets whose telephone text has N characters).
struct GeneratedSpec {
  int count = 0;
  bool compact = false;
  size_t telLength = 11;
};

std::optional<GeneratedSpec> ReadGeneratedSpec(const fs::path& file) {
  const auto lines = ReadLines(file);
  if (lines.empty() || !IsDigits(lines[0], 6)) return std::nullopt;
  GeneratedSpec recipe;
  recipe.count = std::stoi(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == "compact") recipe.compact = true;
    if (lines[i].rfind("tel ", 0) == 0 && IsDigits(lines[i].substr(4), 8)) {
      recipe.compact = true;
      recipe.telLength = std::stoul(lines[i].substr(4));
    }
  }
  return recipe;
}

// A company's outlets in the area: one JSON object per line of "<id>.jsonl", or as
// many made-up ones as "<id>.generated" says. `unbounded` tells that the list must be
// sent whole, whatever size the client asked for.
std::vector<std::string> CompanyOutlets(const fs::path& folder, const std::string& company,
                                        bool& unbounded) {
  unbounded = false;
  if (!IsDigits(company, 9)) return {};
  if (auto lines = ReadLines(folder / (company + ".jsonl")); !lines.empty()) return lines;
  const auto recipe = ReadGeneratedSpec(folder / (company + ".generated"));
  if (!recipe) return {};
  unbounded = recipe->compact;
  std::vector<std::string> outlets;
  outlets.reserve(static_cast<size_t>(recipe->count));
  for (int i = 0; i < recipe->count; ++i) {
    outlets.push_back(recipe->compact ? CompactOutlet(i, recipe->telLength)
                                    : GeneratedOutlet(std::stoi(company), i));
  }
  return outlets;
}

// An outlet matches when it mentions every space-separated term of the keyword.
bool Matches(const std::string& outlet, const std::string& keyword) {
  size_t pos = 0;
  while (pos < keyword.size()) {
    size_t end = keyword.find(' ', pos);
    if (end == std::string::npos) end = keyword.size();
    if (end > pos && outlet.find(keyword.substr(pos, end - pos)) == std::string::npos) return false;
    pos = end + 1;
  }
  return true;
}

std::string Join(const std::vector<std::string>& items, size_t from, size_t count) {
  std::string out;
  for (size_t i = from; i < items.size() && i < from + count; ++i) {
    if (!out.empty()) out += ',';
    out += items[i];
  }
  return out;
}

size_t Number(const std::string& text, size_t fallback) {
  return IsDigits(text, 6) ? std::stoul(text) : fallback;
}

Response Json(std::string body) {
  Response response;
  response.contentType = "application/json;charset=UTF-8";
  response.body = std::move(body);
  return response;
}

// The search: the companies serving the area, and with a company the outlets of it
// that match the keyword, from "offset" on, at most "size" of them.
Response Search(const Request& request, const fs::path& outletsDir) {
  const std::string& form = request.method == "GET" ? request.query : request.body;
  if (FormValue(form, "method") != "searchnetwork") {
    return Json("{\"status\":\"400\",\"message\":\"参数错误\"}");
  }
  const auto folder = AreaFolder(outletsDir, FormValue(form, "area"));
  std::vector<std::string> companies, outlets;
  bool unbounded = false;
  if (folder) {
    companies = ReadLines(*folder / "companies.jsonl");
    const std::string keyword = FormValue(form, "keyword");
    for (auto& outlet : CompanyOutlets(*folder, FormValue(form, "company"), unbounded)) {
      if (unbounded || Matches(outlet, keyword)) outlets.push_back(std::move(outlet));
    }
  }
  const size_t offset = unbounded ? 0 : Number(FormValue(form, "offset"), 0);
  const size_t size = unbounded ? outlets.size() : Number(FormValue(form, "size"), 20);
  return Json("{\"companyList\":[" + Join(companies, 0, companies.size()) + "],\"netList\":[" +
              Join(outlets, offset, size) + "],\"total\":" + std::to_string(outlets.size()) + "}");
}

// Detail pages are served byte for byte without a charset, as the service serves them;
// an id that is not plain letters and digits names no page.
Response Detail(const std::string& id, const fs::path& outletsDir) {
  bool plain = !id.empty() && id.size() <= 32;
  for (unsigned char c : id) plain = plain && std::isalnum(c);
  if (plain) {
    std::ifstream in(outletsDir / "detail" / (id + kDetailSuffix), std::ios::binary);
    if (in) {
      Response response;
      response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return response;
    }
  }
  Response response;
  response.status = 404;
  response.reason = "Not Found";
  response.contentType = "text/html;charset=UTF-8";
  response.body = "<html><head><title>404</title></head><body>页面不存在</body></html>";
  return response;
}

}  // namespace

std::string FormDecode(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '+') {
      out += ' ';
    } else if (value[i] == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
               HexValue(value[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

std::optional<Response> OutletAnswer(const Request& request, const fs::path& dataDir) {
  const fs::path outletsDir = dataDir / "outlets";
  if (request.path == "/network/www/searchapi.do") return Search(request, outletsDir);
  const std::string& path = request.path;
  const size_t prefix = sizeof kDetailPrefix - 1, suffix = sizeof kDetailSuffix - 1;
  if (path.size() >= prefix + suffix && path.compare(0, prefix, kDetailPrefix) == 0 &&
      path.compare(path.size() - suffix, suffix, kDetailSuffix) == 0) {
    return Detail(path.substr(prefix, path.size() - prefix - suffix), outletsDir);
  }
  return std::nullopt;
}

}  // namespace sim
