// Picks in the company list and the outlet list. Both lists also carry the candidate
// couriers of a tracking query: while tracking results are on show, a pick queries
// that courier for the number in the search box.
#include "app_form.h"

#include <new>
#include <string>

#include "com_error.h"
#include "company_list.h"
#include "contact_card.h"
#include "detail_page.h"
#include "http_request.h"
#include "phone_number.h"
#include "service_address.h"
#include "text_convert.h"

namespace parceldesk {
namespace {

// Sample inputs of the test button: an address in the municipality form and a
// twelve-digit waybill number.
constexpr wchar_t kSampleAddress[] = L"上海 上海市 浦东新区 张杨路1号";
constexpr wchar_t kSampleWaybill[] = L"310123456789";

// The error numbers the card's message boxes show: a missing outlet record (as for an
// index out of range), memory running out, and any other failure.
constexpr long kNoSuchRecord = 9;
constexpr long kOutOfMemory = 7;
constexpr long kOtherFailure = 5;

void ShowErrorNumber(HWND owner, const std::wstring& prefix, long number) {
  const std::wstring text = prefix + std::to_wstring(number);
  MessageBoxW(owner, text.c_str(), nullptr, MB_OK);
}

// The number of the failure being handled (call inside a catch block).
long CurrentErrorNumber() {
  try {
    throw;
  } catch (const win::ComError& error) {
    return static_cast<long>(error.Code());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (...) {
    return kOtherFailure;
  }
}

// A candidate courier picked while tracking results are on show: an empty code (an
// answer may offer one) names no courier, so it is treated as no pick at all rather
// than as a request to detect the courier again.
bool PickedCourier(long index, const std::wstring& code) { return index >= 0 && !code.empty(); }

}  // namespace

void AppForm::Combo1_Click() {
  const long index = Combo1.ListIndex();
  if (TrackingMode) {
    const std::wstring code = index >= 0 ? Combo1.List(index) : std::wstring();
    if (PickedCourier(index, code)) GetWUliu(code, OrderSearchText.Text());
    return;
  }
  std::vector<outlets::Company> companies;
  for (long i = 0; i < List2.ListCount(); ++i) {
    companies.push_back({win::U16(Combo1.List(i)), win::U16(List2.List(i))});
  }
  // Nothing picked, or an id that is not a number: keep the current company.
  const std::optional<int32_t> picked = outlets::PickedCompanyId(companies, index);
  if (!picked) return;
  SelectedCompanyId = *picked;
  SearchWuliu();
}

void AppForm::List1_Click() {
  // Any failure ends the handler with a message box of its number.
  const controls::Watch watch = MakeWatch();
  try {
    ShowContactCard();
  } catch (...) {
    const long number = CurrentErrorNumber();
    if (watch.Alive()) ShowErrorNumber(Hwnd(), L"", number);
  }
}

void AppForm::ShowContactCard() {
  const long index = List1.ListIndex();
  if (TrackingMode) {
    const std::wstring code = index >= 0 ? List1.List(index) : std::wstring();
    if (PickedCourier(index, code)) GetWUliu(code, OrderSearchText.Text());
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= Outlets.size()) {
    ShowErrorNumber(Hwnd(), L"", kNoSuchRecord);
    return;
  }
  const controls::Watch watch = MakeWatch();
  const outlets::OutletRecord& outlet = Outlets[static_cast<size_t>(index)];
  const outlets::ContactCard card = outlets::ContactCardFor(outlet);
  const std::u16string number = tracking::PickPhoneNumber(outlet.tel);
  Label1.SetCaption(win::Wide(card.name));
  Label2.SetCaption(win::Wide(card.region));
  Label3.SetCaption(win::Wide(card.address));
  Text4.SetText(win::Wide(card.telephone));
  RichTextBox1.SetText(win::Wide(card.areas));
  ShowPhoneQrCode(L"TEL:" + win::Wide(number));
  if (number.empty() || !watch.Alive()) return;
  const tracking::Selection found = tracking::LocateNumber(win::U16(Text4.Text()), number);
  Text4.SetSelection(static_cast<long>(found.start), static_cast<long>(found.length));
  SetFocus(Text4.Hwnd());
}

void AppForm::List1_DblClick() {
  if (TrackingMode) return;
  // Any failure hides the busy animation and ends the handler with a message box of
  // "错误" and its number.
  const controls::Watch watch = MakeWatch();
  try {
    const long index = List1.ListIndex();
    if (index < 0 || static_cast<size_t>(index) >= Outlets.size()) {
      ShowErrorNumber(Hwnd(), L"错误", kNoSuchRecord);
      return;
    }
    ShowBusy(true);
    const std::u16string page = net::HttpGet(
        net::ServiceBaseUrl() + outlets::DetailPagePath(Outlets[static_cast<size_t>(index)].id), u"", u"");
    if (!watch.Alive()) return;
    ShowBusy(false);
    RichTextBox2.SetText(win::Wide(outlets::DetailText(page)));
  } catch (...) {
    const long number = CurrentErrorNumber();
    if (!watch.Alive()) return;
    ShowBusy(false);
    ShowErrorNumber(Hwnd(), L"错误", number);
  }
}

void AppForm::Command1_MouseUp(int button) {
  OrderSearchText.SetText(button == 1 ? kSampleAddress : kSampleWaybill);
}

}  // namespace parceldesk
