#pragma once
// An outlet's detail page: where it is and the text shown from it.
#include <string>
#include <string_view>

namespace outlets {

// Pages with this sentence take orders by telephone and carry their text in another
// block than the ordinary outlet card.
inline constexpr char16_t kTelephoneOrderSentence[] = u"请电话联系快递网点下单";

// "/network/networkDt" + id + ".htm". The id comes from a service answer: every
// character but an ASCII letter or digit is percent-encoded (its UTF-8 bytes), so no
// id can reach another path or add a query.
std::u16string DetailPagePath(std::u16string_view outletId);

// The cleaned text of a page: the telephone-order text when the page holds the
// telephone-order sentence, the outlet-card text otherwise (also for a failure text
// returned in place of a page).
std::u16string DetailText(std::u16string_view page);

// The outlet-card block without tags, spaces, tabs and the site's boilerplate; "&nbsp;"
// becomes a space, so the only spaces left are those the page wrote as entities.
std::u16string OutletCardText(std::u16string_view page);

// The telephone-order block cleaned alike, the site's request to mention it replaced
// by ours and the rating line dropped.
std::u16string TelephoneOrderText(std::u16string_view page);

}  // namespace outlets
