// The tracking query on the main form: detect the courier of a waybill number, fetch
// its history into the result box, and offer the other candidate couriers.
#include "app_form.h"

#include "http_request.h"
#include "local_clock.h"
#include "request_answer.h"
#include "service_address.h"
#include "text_convert.h"
#include "tracking_answer.h"
#include "tracking_request.h"

namespace parceldesk {
namespace {

// A detection may start another from inside itself (the pick of the first candidate,
// or Enter pressed while it waits), but that one starts no further: an answer that
// makes every pick detect again must not recurse until the stack runs out.
constexpr int kDeepestDetection = 2;

// Counts a detection in progress for its lifetime.
class DetectionScope {
 public:
  explicit DetectionScope(int& depth) : depth_(depth) { ++depth_; }
  ~DetectionScope() { --depth_; }
  DetectionScope(const DetectionScope&) = delete;
  DetectionScope& operator=(const DetectionScope&) = delete;

 private:
  int& depth_;
};

// Hides the busy animation when the query ends, however it ends, unless the host
// unloaded the form meanwhile.
class BusyEnds {
 public:
  BusyEnds(AppForm& form, controls::Watch watch) : form_(form), watch_(std::move(watch)) {}
  ~BusyEnds() {
    if (watch_.Alive()) form_.ShowBusy(false);
  }
  BusyEnds(const BusyEnds&) = delete;
  BusyEnds& operator=(const BusyEnds&) = delete;

 private:
  AppForm& form_;
  controls::Watch watch_;
};

}  // namespace

void AppForm::GetWUliu(const std::wstring& kuaidistr, const std::wstring& danhaoStr) {
  if (kuaidistr.empty() && detecting_ >= kDeepestDetection) return;
  lastSearch_ = {L"GetWUliu", kuaidistr, danhaoStr, OrderSearchText.Text(), lastSearch_.count + 1};
  const controls::Watch watch = MakeWatch();
  const BusyEnds busy(*this, watch);
  TrackingMode = true;
  List1.SetVisible(false);
  Picture2.SetVisible(false);

  std::wstring company = kuaidistr;
  if (company.empty()) {
    const DetectionScope detection(detecting_);
    Combo1.Clear();
    Combo1.SetVisible(false);
    RichTextBox2.SetText(L"智能" + danhaoStr);
    const std::u16string answer = AnswerOrNothing([&] {
      return net::HttpPost(
          net::ServiceBaseUrl() + tracking::AutoDetectPath(win::U16(danhaoStr), EpochSecondsNow()), u"");
    });
    if (!watch.Alive()) return;
    company = win::Wide(tracking::FirstCompanyCode(answer));
    if (company.empty()) {
      Label4.SetCaption(danhaoStr + L" 无法识别快递的单号");
      RichTextBox2.SetText(L"智能识别快递单号失败,请检查快递单号输入是否有误!");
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
      std::vector<std::wstring> entries;
      entries.reserve(codes.size());
      for (const std::u16string& code : codes) entries.push_back(win::Wide(code));
      Combo1.AddItems(entries);
      // Selecting raises the pick handler, which queries the first company at once.
      Combo1.SetListIndex(0);
      if (!watch.Alive()) return;
      Combo1.SetVisible(true);
    }
  }

  ShowBusy(true);
  const std::u16string host = net::ServiceHost();
  const std::u16string answer = AnswerOrNothing([&] {
    return net::HttpGet(net::ServiceBaseUrl() +
                            tracking::QueryPath(win::U16(company), win::U16(danhaoStr), EpochSecondsNow()),
                        host, tracking::QueryReferer(host));
  });
  if (!watch.Alive()) return;
  RichTextBox2.SetText(danhaoStr + L" 快递公司代码:" + company + win::Wide(tracking::HistoryText(answer)));
}

}  // namespace parceldesk
