#include "address_query.h"

#include <array>
#include <vector>

#include "url_encode.h"

namespace outlets {
namespace {

constexpr std::array<std::u16string_view, 4> kMunicipalities = {u"北京", u"天津", u"上海", u"重庆"};

std::u16string_view TrimSpaces(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// Parts between single ASCII spaces; two spaces in a row give an empty part.
std::vector<std::u16string_view> SplitAtSpaces(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(u' ', start)) != std::u16string_view::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Position of the first occurrence of a non-empty `word` in `text` (the text's size when
// there is none). A plain search takes time in the square of the length on texts such as
// long runs of one letter; this one (Knuth, Morris and Pratt) stays linear.
size_t FindFirst(std::u16string_view text, std::u16string_view word) {
  // border[k]: length of the longest proper border of the first k + 1 characters of word.
  std::vector<size_t> border(word.size(), 0);
  for (size_t k = 1, b = 0; k < word.size(); ++k) {
    while (b > 0 && word[k] != word[b]) b = border[b - 1];
    if (word[k] == word[b]) ++b;
    border[k] = b;
  }
  for (size_t i = 0, matched = 0; i < text.size(); ++i) {
    while (matched > 0 && text[i] != word[matched]) matched = border[matched - 1];
    if (text[i] == word[matched]) ++matched;
    if (matched == word.size()) return i + 1 - word.size();
  }
  return text.size();
}

// What follows the first occurrence of `part` in `text`, trimmed; empty when `part` is.
std::u16string KeywordAfter(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return {};
  return std::u16string(TrimSpaces(text.substr(FindFirst(text, part) + part.size())));
}

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

AddressQuery SplitAddress(std::u16string_view address) {
  const std::u16string_view text = TrimSpaces(address);
  if (text.empty()) return {};
  const auto parts = SplitAtSpaces(text);
  const auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::u16string_view(); };
  bool municipality = false;
  for (const auto name : kMunicipalities) municipality = municipality || parts[0] == name;
  const size_t first = municipality ? 1 : 0;
  return {std::u16string(part(first)), std::u16string(part(first + 1)),
          KeywordAfter(text, part(first + 1))};
}

std::u16string SearchBody(const AddressQuery& query, int32_t companyId, int64_t epochSeconds) {
  std::u16string body = u"method=searchnetwork&area=";
  body += net::UrlEncode(query.area1);
  body += u'-';
  body += net::UrlEncode(query.area2);
  body += u"&company=";
  if (companyId != 0) body += Decimal(companyId);
  body += u"&keyword=";
  body += net::UrlEncode(query.keyword);
  body += u"&offset=0&size=500&";
  body += Decimal(epochSeconds);
  return body;
}

}  // namespace outlets
