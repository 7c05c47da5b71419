#pragma once
// The courier companies of a search answer and the company the user picked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlets {

// One company offered for the searched area: its name for the company list and its id
// as the answer writes it (kept as text, index-parallel to the names).
struct Company {
  std::u16string name;
  std::u16string id;
};

// The companies of an answer in answer order: one per "count" key, each with the
// "companyName" and "companyId" values that follow it. A failure text in place of an
// answer has none.
std::vector<Company> CompanyList(std::u16string_view answer);

// The whole-number value of a company id text: optional ASCII spaces around an optional
// sign and decimal digits that fit 32 bits. Anything else is not a company id.
std::optional<int32_t> CompanyIdValue(std::u16string_view idText);

// The company id to search for after a pick in the company list (`index` as the list
// reports it, -1 when nothing is selected); nothing when no company is selected or its
// id is not a whole number, and the pick is then ignored.
std::optional<int32_t> PickedCompanyId(const std::vector<Company>& companies, int index);

// The name of the first company whose id has the value `companyId`; empty when the
// answer no longer offers that company.
std::u16string CompanyNameFor(const std::vector<Company>& companies, int32_t companyId);

}  // namespace outlets
