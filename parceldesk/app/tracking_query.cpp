// The tracking query on the main form: detect the courier of a waybill number, fetch
// its history into the result box, and offer the other candidate couriers.
#include "app_form.h"

#include "http_request.h"
#include "local_clock.h"
#include "service_address.h"
#include "text_convert.h"
#include "tracking_answer.h"
#include "tracking_request.h"

namespace parceldesk {

void AppForm::GetWUliu(const std::wstring& kuaidistr, const std::wstring& danhaoStr) {
  lastSearch_ = {L"GetWUliu", kuaidistr, danhaoStr, OrderSearchText.Text(), lastSearch_.count + 1};
  const controls::Watch watch = MakeWatch();
  TrackingMode = true;
  List1.SetVisible(false);
  Picture2.SetVisible(false);

  std::wstring company = kuaidistr;
  if (company.empty()) {
    Combo1.Clear();
    Combo1.SetVisible(false);
    RichTextBox2.SetText(L"智能" + danhaoStr);
    const std::u16string answer = net::HttpPost(
        net::ServiceBaseUrl() + tracking::AutoDetectPath(win::U16(danhaoStr), EpochSecondsNow()), u"");
    if (!watch.Alive()) return;
    company = win::Wide(tracking::FirstCompanyCode(answer));
    if (company.empty()) {
      Label4.SetCaption(danhaoStr + L" 无法识别快递的单号");
      RichTextBox2.SetText(L"智能识别快递单号失败,请检查快递单号输入是否有误!");
      LoadGif.SetVisible(false);
      LoadGif.SetGif(false);
      return;
    }
    RichTextBox2.SetText(danhaoStr + L" 快递公司代码:" + company);
    const std::vector<std::u16string> codes = tracking::CompanyCodes(answer);
    Label4.SetCaption(L"单号发现可以匹配多个快递公司,如果没有数据,可以选择其他快递");
    Combo1.Move(Label4.Left() + Label4.Width() + 30, Label4.Top() - 65, Combo1.Width(),
                Combo1.Height());
    if (codes.size() < 2) {
      Label4.SetCaption(L"搜索到" + company + L"快递返回的数据");
    } else {
      for (const std::u16string& code : codes) Combo1.AddItem(win::Wide(code));
      // Selecting raises the pick handler, which queries the first company at once.
      Combo1.SetListIndex(0);
      if (!watch.Alive()) return;
      Combo1.SetVisible(true);
    }
  }

  LoadGif.SetVisible(true);
  LoadGif.SetGif(true);
  const std::u16string host = net::ServiceHost();
  const std::u16string answer =
      net::HttpGet(net::ServiceBaseUrl() +
                       tracking::QueryPath(win::U16(company), win::U16(danhaoStr), EpochSecondsNow()),
                   host, tracking::QueryReferer(host));
  if (!watch.Alive()) return;
  RichTextBox2.SetText(danhaoStr + L" 快递公司代码:" + company + win::Wide(tracking::HistoryText(answer)));
  LoadGif.SetVisible(false);
  LoadGif.SetGif(false);
}

}  // namespace parceldesk
