#pragma once
// What a search answer means for the form: the two-stage company choice (companies
// first, then the outlets of the picked company) and the texts to show.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "company_list.h"
#include "outlet_record.h"

namespace outlets {

enum class SearchStage {
  kNoCompanies,    // no company picked yet and none offered
  kChooseCompany,  // no company picked yet: the user is asked to pick one
  kNoOutlets,      // a company is picked and the answer lists no outlet
  kOutletsFound,   // a company is picked and its outlets are listed
};

struct SearchOutcome {
  SearchStage stage = SearchStage::kNoCompanies;
  std::vector<Company> companies;     // the company list and its ids, always refilled
  std::u16string tip;                 // the tip line, in black
  std::u16string resultText;          // the result box (cleared by the search)
  std::vector<OutletRecord> outlets;  // the new outlet records when found
  live::Counted<live::Kind::kAnswer> counted{};  // answers read and not yet let go

  // The company list is shown (it stays hidden only while nothing can be picked).
  bool ShowsCompanies() const { return stage != SearchStage::kNoCompanies; }
  // The company list moves right after the tip, which then ends with an invitation.
  bool PlacesCompaniesAfterTip() const {
    return stage == SearchStage::kChooseCompany || stage == SearchStage::kOutletsFound;
  }
  // The outlet-name list is emptied (and refilled from `outlets` when found).
  bool ClearsOutletList() const {
    return stage == SearchStage::kNoOutlets || stage == SearchStage::kOutletsFound;
  }
  // The outlet records are replaced by `outlets`; otherwise they keep what they held.
  bool ReplacesOutlets() const { return stage == SearchStage::kOutletsFound; }
};

// Reads an answer (or the failure text the request returned in its place) for a search
// made with `companyId` (0: no company picked yet).
SearchOutcome ReadSearchAnswer(std::u16string_view answer, int32_t companyId);

// Where the company list goes after the tip line, in twips: 30 right of its end and 65
// above its top, so the list's text lines up with the tip's.
struct TwipsPosition {
  int left;
  int top;
};
TwipsPosition CompanyListPosition(int tipLeft, int tipTop, int tipWidth);

}  // namespace outlets
