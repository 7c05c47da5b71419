/*
 * Reads the companies from a search answer, one per "count" key, keeping each name and id as text
 * cut to a displayable length. It also turns id text into a 32-bit value, and uses that value to
 * find the company for a list pick or for a given id.
 */
#include "company_list.h"

#include "answer_limits.h"
#include "answer_pieces.h"
#include "text_between.h"

namespace outlets {

std::vector<Company> CompanyList(std::u16string_view answer) {
  std::vector<Company> companies;
  for (const auto piece : PiecesAfter(answer, u"count", net::kMostListEntries)) {
    companies.push_back({Shown(net::TextBetween(piece, u"companyName\":\"", u"\",\"")),
                         Shown(net::TextBetween(piece, u"companyId\":", u",\""))});
  }
  return companies;
}

std::optional<int32_t> CompanyIdValue(std::u16string_view idText) {
  const size_t first = idText.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::nullopt;
  idText = idText.substr(first, idText.find_last_not_of(u' ') - first + 1);
  // Trimming left at least one character, so front() is valid.
  const bool negative = idText.front() == u'-';
  if (negative || idText.front() == u'+') idText.remove_prefix(1);
  if (idText.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char16_t c : idText) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // The bound allows 2147483648, the magnitude of INT32_MIN, and stops a long digit run before
    // it can overflow. For "-2147483648" the bound passes and negation fits; "2147483648" passes
    // here but fails the range check below.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int32_t> PickedCompanyId(const std::vector<Company>& companies, int index) {
  // An index of -1 (nothing selected) or one past the list gives nothing.
  if (index < 0 || static_cast<size_t>(index) >= companies.size()) return std::nullopt;
  return CompanyIdValue(companies[static_cast<size_t>(index)].id);
}

std::u16string CompanyNameFor(const std::vector<Company>& companies, int32_t companyId) {
  for (const auto& company : companies) {
    // An id that does not parse gives nullopt, which never equals `companyId`, so such companies
    // are skipped.
    if (CompanyIdValue(company.id) == companyId) return company.name;
  }
  return {};
}

}  // namespace outlets
