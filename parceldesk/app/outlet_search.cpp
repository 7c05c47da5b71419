// The outlet search on the main form: the address in the search box goes to the
// courier-information service, which answers with the companies serving the area and,
// once one is picked, that company's outlets.
#include "app_form.h"

#include "address_query.h"
#include "http_request.h"
#include "local_clock.h"
#include "request_answer.h"
#include "search_outcome.h"
#include "service_address.h"
#include "text_convert.h"

namespace parceldesk {
namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kRed = 255;

}  // namespace

void AppForm::SearchWuliu() {
  lastSearch_ = {L"SearchWuliu", L"", L"", OrderSearchText.Text(), lastSearch_.count + 1};
  const controls::Watch watch = MakeWatch();
  Form_Resize();
  if (!List1.Visible()) {
    List1.SetVisible(true);
    Picture2.SetVisible(true);
    RichTextBox2.SetVisible(true);
  }
  RichTextBox2.SetText(L"");
  TrackingMode = false;
  Combo1.SetVisible(false);
  Label4.SetForeColor(kBlack);

  const outlets::AddressQuery query = outlets::SplitAddress(win::U16(OrderSearchText.Text()));
  if (!query.IsSearchable()) {
    Label4.SetCaption(win::Wide(outlets::kAddressRuleMessage));
    Label4.SetForeColor(kRed);
    return;
  }

  ShowBusy(true);
  const int32_t companyId = SelectedCompanyId;
  // A request that fails in any way is skipped: the animation goes and the empty
  // answer shows as no companies or no outlets.
  const std::u16string answer = AnswerOrNothing([&] {
    return net::HttpPost(net::ServiceBaseUrl() + outlets::kSearchPath,
                         outlets::SearchBody(query, companyId, EpochSecondsNow()));
  });
  if (!watch.Alive()) return;
  ShowBusy(false);

  outlets::SearchOutcome outcome = outlets::ReadSearchAnswer(answer, companyId);
  Combo1.Clear();
  List2.Clear();
  std::vector<std::wstring> companyNames, ids;
  companyNames.reserve(outcome.companies.size());
  ids.reserve(outcome.companies.size());
  for (const outlets::Company& company : outcome.companies) {
    companyNames.push_back(win::Wide(company.name));
    ids.push_back(win::Wide(company.id));
  }
  Combo1.AddItems(companyNames);
  List2.AddItems(ids);
  Label4.SetCaption(win::Wide(outcome.tip));
  Label4.SetForeColor(kBlack);
  if (outcome.ClearsOutletList()) List1.Clear();
  if (outcome.ReplacesOutlets()) {
    RichTextBox2.SetText(win::Wide(outcome.resultText));
    Outlets = std::move(outcome.outlets);
    std::vector<std::wstring> names;
    names.reserve(Outlets.size());
    for (const outlets::OutletRecord& outlet : Outlets) names.push_back(win::Wide(outlet.name));
    List1.AddItems(names);
  }
  if (outcome.PlacesCompaniesAfterTip()) {
    const outlets::TwipsPosition at = outlets::CompanyListPosition(
        static_cast<int>(Label4.Left()), static_cast<int>(Label4.Top()), static_cast<int>(Label4.Width()));
    Combo1.Move(static_cast<float>(at.left), static_cast<float>(at.top), Combo1.Width(), Combo1.Height());
  }
  Combo1.SetVisible(outcome.ShowsCompanies());
}

}  // namespace parceldesk
