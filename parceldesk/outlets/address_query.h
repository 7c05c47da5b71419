#pragma once
// Turning a typed delivery address into the outlet-search request.
#include <cstdint>
#include <string>
#include <string_view>

namespace outlets {

// The service path the search is posted to.
inline constexpr char16_t kSearchPath[] = u"/network/www/searchapi.do";

// The tip (shown in red) for an address that does not yield both area parts.
inline constexpr char16_t kAddressRuleMessage[] =
    u"您查询的地址不符合规则,请通过订单详情中复制快递地址查询。";

// Area and keyword of an address typed as the marketplace's order details show it:
// parts separated by single ASCII spaces, province (or municipality short name and full
// name) first, then city, district and street.
struct AddressQuery {
  std::u16string area1;
  std::u16string area2;
  std::u16string keyword;

  // Both area parts are present: only then is the search sent.
  bool IsSearchable() const { return !area1.empty() && !area2.empty(); }
};

// Splits `address` (ASCII spaces trimmed first) at every single ASCII space. For one of
// the four municipalities (first part exactly "北京", "天津", "上海" or "重庆") the area
// is the second and third part and the keyword what follows the third; otherwise the
// area is the first and second part and the keyword what follows the second (so it
// starts with the district). The keyword is the text after the first occurrence of that
// part, ASCII spaces trimmed; missing parts stay empty.
AddressQuery SplitAddress(std::u16string_view address);

// The form body of the search:
// "method=searchnetwork&area=A1-A2&company=ID&keyword=K&offset=0&size=500&SECONDS",
// area parts and keyword percent-encoded, the company empty while `companyId` is 0.
std::u16string SearchBody(const AddressQuery& query, int32_t companyId, int64_t epochSeconds);

}  // namespace outlets
