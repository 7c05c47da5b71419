/*
 * Builds the text of one JSON object piece by piece. Each typed adder writes a comma when the body
 * already holds a member, then the quoted key and a colon, then the value, and returns the builder
 * so calls chain. Str wraps the body in braces, and Object nests one builder's result inside
 * another. Keys are widened one byte to one wide character, so only ASCII keys come out as
 * written.
 */
#include "json_line.h"

#include <cmath>
#include <cstdio>

namespace controls {

std::wstring JsonQuote(std::wstring_view text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default:
        if (c < 0x20) {
          wchar_t escape[8];
          std::swprintf(escape, 8, L"\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + L"\"";
}

void JsonLine::Key(std::string_view key) {
  // The comma goes in only when a member already precedes, so the first key has none.
  if (!body_.empty()) body_ += L",";
  body_ += JsonQuote(std::wstring(key.begin(), key.end())) + L":";
}

JsonLine& JsonLine::Text(std::string_view key, std::wstring_view value) {
  Key(key);
  body_ += JsonQuote(value);
  return *this;
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
  Key(key);
  wchar_t digits[32];
  // %.9g keeps up to nine significant digits, so 0.1 writes 0.1 and 1e20 writes 1e+20; NaN and the
  // infinities, which JSON cannot hold, are written as null.
  if (std::isfinite(value)) {
    std::swprintf(digits, 32, L"%.9g", value);
  } else {
    std::swprintf(digits, 32, L"null");
  }
  body_ += digits;
  return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
  Key(key);
  body_ += value ? L"true" : L"false";
  return *this;
}

JsonLine& JsonLine::Texts(std::string_view key, const std::vector<std::wstring>& values) {
  Key(key);
  body_ += L"[";
  for (size_t i = 0; i < values.size(); ++i) body_ += (i ? L"," : L"") + JsonQuote(values[i]);
  body_ += L"]";
  return *this;
}

JsonLine& JsonLine::Pairs(std::string_view key, const std::vector<std::pair<long, long>>& values) {
  Key(key);
  body_ += L"[";
  for (size_t i = 0; i < values.size(); ++i) {
    // Each pair becomes a two-element array, so {(1,2),(3,4)} gives [[1,2],[3,4]].
    body_ += (i ? L",[" : L"[") + std::to_wstring(values[i].first) + L"," +
             std::to_wstring(values[i].second) + L"]";
  }
  body_ += L"]";
  return *this;
}

JsonLine& JsonLine::Object(std::string_view key, const JsonLine& value) {
  Key(key);
  // The nested builder's Str supplies its own braces, so an empty one writes {}.
  body_ += value.Str();
  return *this;
}

}  // namespace controls
