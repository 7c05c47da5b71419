#include "tracking_answer.h"

#include <algorithm>

#include "answer_limits.h"
#include "text_between.h"

namespace tracking {
namespace {

// Calls `each` with every piece of `text` that follows an occurrence of `separator`
// (running to the next one), in order, while it returns true. Pieces are visited, not
// collected: an answer of megabytes may hold millions of them.
template <class Each>
void ForEachPieceAfter(std::u16string_view text, std::u16string_view separator, Each each) {
  size_t at = text.find(separator);
  while (at != std::u16string_view::npos) {
    const size_t begin = at + separator.size();
    at = text.find(separator, begin);
    if (!each(text.substr(begin, at == std::u16string_view::npos ? at : at - begin))) return;
  }
}

std::u16string Shown(std::u16string_view value) {
  return std::u16string(net::CutAtCharacter(value, net::kMostValueChars));
}

}  // namespace

std::u16string FirstCompanyCode(std::u16string_view answer) {
  return Shown(net::TextBetween(answer, u"comCode\":\"", u"\",\""));
}

std::vector<std::u16string> CompanyCodes(std::u16string_view answer) {
  std::vector<std::u16string> codes;
  ForEachPieceAfter(answer, u"comCode", [&codes](std::u16string_view part) {
    codes.push_back(Shown(net::TextBetween(part, u"\":\"", u"\",\"")));
    return codes.size() < net::kMostListEntries;
  });
  return codes;
}

std::u16string HistoryText(std::u16string_view answer) {
  if (net::TextBetween(answer, u"message\":\"", u"\",\"") != u"ok") {
    return u"\r\n返回错误数据:状态" + net::TextBetween(answer, u"\"status\":\"", u"\",\"") +
           u",详情:" + net::TextBetween(answer, u"message\":\"", u"\"}");
  }
  const std::u16string items = net::TextBetween(answer, u"[", u"");
  std::u16string lines;
  size_t count = 0;
  ForEachPieceAfter(items, u"{\"", [&lines, &count](std::u16string_view item) {
    std::u16string context = net::TextBetween(item, u"context\":\"", u"\",\"");
    context.erase(std::remove(context.begin(), context.end(), u' '), context.end());
    lines += u"\r\n";
    lines += net::TextBetween(item, u"time\":\"", u"\",\"");
    lines += u"  ";
    lines += context;
    return ++count < net::kMostListEntries;
  });
  return lines;
}

}  // namespace tracking
