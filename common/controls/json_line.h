#pragma once
// Builds one JSON object on one line, the form in which controls describe themselves.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace controls {

class JsonLine {
 public:
  JsonLine& Text(std::string_view key, std::wstring_view value);
  JsonLine& Number(std::string_view key, double value);
  JsonLine& Bool(std::string_view key, bool value);
  JsonLine& Texts(std::string_view key, const std::vector<std::wstring>& values);
  JsonLine& Pairs(std::string_view key, const std::vector<std::pair<long, long>>& values);
  JsonLine& Object(std::string_view key, const JsonLine& value);
  std::wstring Str() const { return L"{" + body_ + L"}"; }

 private:
  void Key(std::string_view key);
  std::wstring body_;
};

// The text as a JSON string literal, quotes included.
std::wstring JsonQuote(std::wstring_view text);

}  // namespace controls
