/*
 * Turns a search answer into what the form shows. The company list is always read, while outlets
 * are read only once a company is picked. The stage and the tip come from which of the two lists
 * is empty.
 */
#include "search_outcome.h"

#include <string>

namespace outlets {
namespace {

std::u16string Decimal(size_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

SearchOutcome ReadSearchAnswer(std::u16string_view answer, int32_t companyId) {
  SearchOutcome outcome;
  outcome.companies = CompanyList(answer);
  // Zero means no pick yet; outlets in the answer are not read at this stage.
  if (companyId == 0) {
    if (outcome.companies.empty()) {
      outcome.stage = SearchStage::kNoCompanies;
      outcome.tip = u"没有符合查询条件的快递分公司。";
    } else {
      outcome.stage = SearchStage::kChooseCompany;
      outcome.tip = u"选择一个您要查询的快递公司";
    }
    return outcome;
  }
  outcome.outlets = Outlets(answer);
  if (outcome.outlets.empty()) {
    outcome.stage = SearchStage::kNoOutlets;
    outcome.tip = u"没有符合查询条件的快递分公司。您还可以选择其他快递";
    return outcome;
  }
  outcome.stage = SearchStage::kOutletsFound;
  // The name is empty when the answer no longer offers `companyId`, so the tip then starts with
  // the space.
  outcome.tip = CompanyNameFor(outcome.companies, companyId) + u" 中查询到了" +
                Decimal(outcome.outlets.size()) + u"条符合条件的快递分公司。您还可以选择其他快递";
  outcome.resultText = u"双击上方快递公司列表可以加载更加详细的派送信息";
  return outcome;
}

// Example: a tip at left 1000, top 500, width 2000 gives (3030, 435).
TwipsPosition CompanyListPosition(int tipLeft, int tipTop, int tipWidth) {
  return {tipLeft + tipWidth + 30, tipTop - 65};
}

}  // namespace outlets
