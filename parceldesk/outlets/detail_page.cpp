/*
 * Builds the path of an outlet's detail page and turns a fetched page into display text.
 * DetailText chooses one of two recipes by looking for the telephone-order sentence anywhere in
 * the page. Each recipe cuts one block with TextBetween, strips its tags, then runs an ordered
 * list of literal replacements through Clean. DetailPagePath walks the id code point by code
 * point, keeping ASCII letters and digits and percent-encoding the UTF-8 bytes of everything else.
 */
#include "detail_page.h"

#include <utility>

#include "strip_tags.h"
#include "text_between.h"
#include "utf8.h"

namespace outlets {
namespace {

using Replacement = std::pair<std::u16string_view, std::u16string_view>;

// Builds the result in a new string and resumes the search after each match, so text written by
// `to` is never searched again: "aaaa" with "aa"→"a" gives "aa", not "a".
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  std::u16string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::u16string::npos; start = at + from.size()) {
    out.append(text, start, at - start);
    out.append(to);
  }
  out.append(text, start);
  text = std::move(out);
}

// Runs each replacement over the whole text, in the order given.
template <size_t N>
std::u16string Clean(std::u16string text, const Replacement (&steps)[N]) {
  for (const auto& [from, to] : steps) ReplaceAll(text, from, to);
  return text;
}

bool IsAsciiAlphanumeric(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Reads one code point at `i` and moves `i` past it, then writes each UTF-8 byte as %XY in
// upper-case hex. For example, "/" becomes %2F and 网 becomes %E7%BD%91.
void AppendEncoded(std::u16string& out, std::u16string_view text, size_t& i) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  char bytes[4];
  const size_t count = utf8::EncodeCodePoint(utf8::NextCodePoint(text, i), bytes);
  for (size_t k = 0; k < count; ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    out += {u'%', kHex[byte >> 4], kHex[byte & 0x0F]};
  }
}

}  // namespace

std::u16string DetailPagePath(std::u16string_view outletId) {
  std::u16string path = u"/network/networkDt";
  size_t i = 0;
  // `i` advances either here by one kept character or inside AppendEncoded by a whole code point.
  while (i < outletId.size()) {
    if (IsAsciiAlphanumeric(outletId[i])) {
      path += outletId[i++];
    } else {
      AppendEncoded(path, outletId, i);
    }
  }
  return path + u".htm";
}

// The sentence is searched in the whole page, not in a block. A failure text without it goes to
// OutletCardText, which finds no kd-info block and gives empty text.
std::u16string DetailText(std::u16string_view page) {
  return page.find(kTelephoneOrderSentence) != std::u16string_view::npos ? TelephoneOrderText(page)
                                                                         : OutletCardText(page);
}

// Order matters: ASCII spaces go before "&nbsp;" becomes a space, so only entity spaces survive.
// "&nbsp;" is replaced before "&nbsp" so no ";" is left behind, and the triple CR LF goes last,
// after the earlier removals have joined lines.
std::u16string OutletCardText(std::u16string_view page) {
  static constexpr Replacement kSteps[] = {
      {u" ", u""},
      {u"\t", u""},
      {u"-->", u""},
      {u"&nbsp;", u" "},
      {u"认领网点", u""},
      {u"&nbsp", u" "},
      {u"[网点数据有更新，我要提交]", u""},
      {u"联系时，请一定说明是在快递100看到的信息，谢谢！", u""},
      {u"本站更新：", u"数据更新时间："},
      {u"\r\n\r\n\r\n", u""},
  };
  return Clean(StripTags(net::TextBetween(page, u"<div class=\"kd-info\">", u"</div>")), kSteps);
}

// Spaces are removed before the rating line is matched, which is why its pattern is written
// without the spaces the page puts between the ratings.
std::u16string TelephoneOrderText(std::u16string_view page) {
  static constexpr Replacement kSteps[] = {
      {u" ", u""},
      {u"\t", u""},
      {u"&nbsp;", u" "},
      {u"&nbsp", u" "},
      {u"-->", u""},
      {u"认领网点", u""},
      {u"[网点数据有更新，我要提交]", u""},
      {u"请告知我：您是从快递100找到我的，谢谢！",
       u"Lanvo提示您:如联系快递员请告知是通过快递100网站找到的。"},
      {u"好评+1分中评0分差评-1分", u""},
      {u"未反馈时默认为好评", u""},
      {u"\r\n\r\n", u""},
  };
  // The block ends where the shrapnel01 div begins. StripTags then gets no part of that div's tag.
  return Clean(StripTags(net::TextBetween(page, u"<div class=\"tel_tian\">", u"<div class=\"shrapnel01\"")),
               kSteps);
}

}  // namespace outlets
