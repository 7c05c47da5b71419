#include "tracking_answer.h"

#include <algorithm>

#include "text_between.h"

namespace tracking {
namespace {

// The pieces of `text` between occurrences of `separator`; the first piece is what
// precedes the first occurrence.
std::vector<std::u16string_view> Split(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::u16string_view::npos;
       start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::u16string FirstCompanyCode(std::u16string_view answer) {
  return net::TextBetween(answer, u"comCode\":\"", u"\",\"");
}

std::vector<std::u16string> CompanyCodes(std::u16string_view answer) {
  const auto parts = Split(answer, u"comCode");
  std::vector<std::u16string> codes;
  for (size_t i = 1; i < parts.size(); ++i) codes.push_back(net::TextBetween(parts[i], u"\":\"", u"\",\""));
  return codes;
}

std::u16string HistoryText(std::u16string_view answer) {
  if (net::TextBetween(answer, u"message\":\"", u"\",\"") != u"ok") {
    return u"\r\n返回错误数据:状态" + net::TextBetween(answer, u"\"status\":\"", u"\",\"") +
           u",详情:" + net::TextBetween(answer, u"message\":\"", u"\"}");
  }
  const std::u16string items = net::TextBetween(answer, u"[", u"");
  const auto parts = Split(items, u"{\"");
  std::u16string lines;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::u16string context = net::TextBetween(parts[i], u"context\":\"", u"\",\"");
    context.erase(std::remove(context.begin(), context.end(), u' '), context.end());
    lines += u"\r\n" + net::TextBetween(parts[i], u"time\":\"", u"\",\"") + u"  " + context;
  }
  return lines;
}

}  // namespace tracking
